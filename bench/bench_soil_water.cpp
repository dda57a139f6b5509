// Cost of one simulated day of soil water movement on a loam profile, under
// each soil water method, for a dry, a rainy and a very wet day. Each
// iteration restores the start-of-day records (a few hundred bytes to copy)
// and runs the day.
#include <benchmark/benchmark.h>

#include "soil/soil.h"
#include "soil_fixture.h"

namespace {

enum DayKind { DRY, RAINY, VERY_WET };

struct DayState {
    control_struct ctrl{};
    siteconst_struct s = soiltest::loam_site();
    epconst_struct epc{};
    epvar_struct epv{};
    wstate_struct ws{};
    wflux_struct wf{};
};

DayState make_day(int shcm, int discretlevel, DayKind kind)
{
    DayState d;
    d.epc.SHCM_flag = shcm;
    d.epc.discretlevel_Richards = discretlevel;
    // Contents of layers 0-6 [m3/m3]; field capacity 0.31, saturation 0.46.
    static const double dry[N_SOILLAYERS] = {0.14, 0.18, 0.22, 0.26, 0.29, 0.30, 0.31};
    static const double moist[N_SOILLAYERS] = {0.30, 0.30, 0.31, 0.31, 0.32, 0.32, 0.31};
    static const double wet[N_SOILLAYERS] = {0.43, 0.42, 0.40, 0.38, 0.36, 0.34, 0.31};
    const double* vwc = kind == DRY ? dry : kind == RAINY ? moist : wet;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        d.epv.vwc[l] = vwc[l];
        d.ws.soilw[l] = vwc[l] * d.s.soillayer_thickness[l] * 1000.;
    }
    d.wf.soilw_evap = kind == DRY ? 2.5 : 0.5;
    d.wf.pot_evap = kind == DRY ? 4.0 : 1.0;
    if (kind == RAINY) d.wf.prcp_to_soilw = 15;
    if (kind == VERY_WET) {
        d.wf.prcp_to_soilw = 80;
        d.ws.pond_water = 10;
    }
    return d;
}

void one_day(benchmark::State& state, int shcm, int discretlevel, DayKind kind)
{
    const DayState start = make_day(shcm, discretlevel, kind);
    DayState d = start;
    for (auto _ : state) {
        d.epv = start.epv;
        d.ws = start.ws;
        d.wf = start.wf;
        int rc = multilayer_hydrolprocess(&d.ctrl, &d.s, &d.epc, &d.epv, &d.ws, &d.wf);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(d.ws.soilw);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(one_day, richards_dry, 0, 0, DRY);
BENCHMARK_CAPTURE(one_day, richards_rainy, 0, 0, RAINY);
BENCHMARK_CAPTURE(one_day, richards_very_wet, 0, 0, VERY_WET);
BENCHMARK_CAPTURE(one_day, richards_finest_very_wet, 0, 3, VERY_WET);
BENCHMARK_CAPTURE(one_day, tipping_dry, 1, 0, DRY);
BENCHMARK_CAPTURE(one_day, tipping_rainy, 1, 0, RAINY);
BENCHMARK_CAPTURE(one_day, tipping_very_wet, 1, 0, VERY_WET);
BENCHMARK_CAPTURE(one_day, tipping_no_diffusion_rainy, 2, 0, RAINY);
