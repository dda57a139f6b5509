// The accelerated spinup: a warm-up, semi-analytic steady states of the
// slow pools, and a tail of the day step (see the header), year by year as
// the run driver steps the spinup phase.
#include "run/spinup_accelerated.h"

#include <algorithm>
#include <cmath>

#include "base/message.h"
#include "run/simulate_day.h"
#include "run/spinup_vesk.h"

namespace {

// Share of the way to the steady state each solution goes: the whole way
// overshoots (the nitrogen the new debris and soil hold back from the plants
// answers a cycle later), a part of it converges.
constexpr double RELAX = 0.7;
constexpr double JUMP_CONVERGED = 0.005;  // largest relative change of a slow pool that ends the solutions [-]
constexpr int MAX_TAIL_CYCLES = 20;    // met cycles of the tail at most
constexpr double STEADY_TOLERANCE = 0.005;  // trend of the mean soil carbon [kgC m-2 yr-1], as the standard spinup's
// Largest factor of the ecosystem's nitrogen in one solution: its losses
// over a window just after a solution answer the pools moved, so a larger
// step swings (tried: 2 moved two cases further from the state of
// thousands of years).
constexpr double N_STEP_LIMIT = 1.5;

// The ecosystem's cumulative nitrogen inputs and losses [kgN m-2].
double n_inputs(const nstate_struct& n)
{
    return n.nfix_src + n.ndep_src;
}
double n_losses(const nstate_struct& n)
{
    return n.nleached_snk + n.nvol_snk + n.fire_snk + n.ndiffused_snk;
}



void add_day(const driver_struct* d, cycle_sums* s)
{
    const cstate_struct& c = d->cs;
    const cflux_struct& f = d->cf;
    if (s->days == s->days_total / 2) {
        // The second half of the window: the first answers the pools the
        // last solution moved (their nitrogen mineralised and lost at once).
        s->n_input_start = n_inputs(d->ns);
        s->n_loss_start = n_losses(d->ns);
    }
    ++s->days;
    s->deadstem.content += c.deadstemc;
    s->deadstem.input += f.livestemc_to_deadstemc + f.cpool_to_deadstemc + f.deadstemc_transfer_to_deadstemc;
    s->deadstem.loss += f.m_deadstemc_to_cwdc + f.m_deadstemc_to_fire;
    s->deadcroot.content += c.deadcrootc;
    s->deadcroot.input += f.livecrootc_to_deadcrootc + f.cpool_to_deadcrootc + f.deadcrootc_transfer_to_deadcrootc;
    s->deadcroot.loss += f.m_deadcrootc_to_cwdc + f.m_deadcrootc_to_fire;
    s->cwd.content += c.cwdc;
    s->cwd.input += f.m_livestemc_to_cwdc + f.m_deadstemc_to_cwdc + f.m_livecrootc_to_cwdc + f.m_deadcrootc_to_cwdc;
    s->cwd.loss += f.cwdc_to_litr2c + f.cwdc_to_litr3c + f.cwdc_to_litr4c + f.m_cwdc_to_fire;
    s->soil3.content += c.soil3c;
    s->soil3.input += f.litr4c_to_soil3c + f.soil2c_to_soil3c;
    s->soil3.loss += f.soil3_hr + f.soil3c_to_soil4c;
    s->soil4.content += c.soil4c;
    s->soil4.input += f.soil3c_to_soil4c;
    s->soil4.loss += f.soil4_hr;
    s->wood_to_cwd_stem += f.m_deadstemc_to_cwdc;
    s->wood_to_cwd_croot += f.m_deadcrootc_to_cwdc;
    s->soil3_to_soil4 += f.soil3c_to_soil4c;
    s->soilc += d->summary.soilc;
}

// Steady content I / k of a pool with the cycle's mean input I and loss rate
// k = mean loss / mean content; the mean content itself when the pool loses
// nothing (or holds nothing).
double steady_content(const pool_sums& p, double input)
{
    return p.content > 0 && p.loss > 0 ? input * p.content / p.loss : p.content;
}

// A pool and its nitrogen set to the new carbon content at the same C:N;
// returns the relative change of the carbon.
double set_pool(double* c, double* n, double target)
{
    if (!(*c > 0) || !(target >= 0) || !std::isfinite(target)) return 0;
    const double ratio = (*c + RELAX * (target - *c)) / *c;
    *c *= ratio;
    *n *= ratio;
    return std::fabs(ratio - 1);
}

// The slow pools at the steady state of the cycle's fluxes, down the chain:
// the wood, the debris with the wood's mortality at the new wood, the slow
// soil pool, the recalcitrant one with the slow pool's outflow at its new
// content. Returns the largest relative change.
double jump(driver_struct* d, const cycle_sums& s, accelerated_search* st)
{
    cstate_struct& c = d->cs;
    nstate_struct& n = d->ns;
    const double stem = steady_content(s.deadstem, s.deadstem.input);
    const double croot = steady_content(s.deadcroot, s.deadcroot.input);
    const double stem_f = s.deadstem.content > 0 ? stem / s.deadstem.content : 1;
    const double croot_f = s.deadcroot.content > 0 ? croot / s.deadcroot.content : 1;
    const double cwd_in = s.cwd.input + s.wood_to_cwd_stem * (stem_f - 1) + s.wood_to_cwd_croot * (croot_f - 1);
    const double cwd = steady_content(s.cwd, cwd_in);
    const double soil3 = steady_content(s.soil3, s.soil3.input);
    const double soil3_f = s.soil3.content > 0 ? soil3 / s.soil3.content : 1;
    const double soil4 = steady_content(s.soil4, s.soil4.input + s.soil3_to_soil4 * (soil3_f - 1));
    const double days = s.days;
    // The ecosystem's nitrogen at the steady state of its inputs and
    // losses, as a factor of what it holds; the slow pools hold most of it.
    const double input = n_inputs(n) - s.n_input_start, loss = n_losses(n) - s.n_loss_start;
    const double wanted = input > 0 && loss > 0 ? 1 + RELAX * (input / loss - 1) : 1;
    // A trust region for the step (on the logarithmic scale): halved by a
    // step against the last one (the losses answered the last step rather
    // than the content), doubled again, up to the limit, by a second step
    // in a row that it holds back in the same direction.
    const bool flip = (wanted - 1) * (st->n_last - 1) < 0;
    const bool held = wanted > st->n_limit || wanted < 1 / st->n_limit;
    if (flip) st->n_limit = std::sqrt(st->n_limit);
    else if (held && st->n_held) st->n_limit = std::min(st->n_limit * st->n_limit, N_STEP_LIMIT);
    const double n_factor = std::clamp(wanted, 1 / st->n_limit, st->n_limit);
    st->n_held = held && !flip;
    st->n_last = n_factor;
    double moved = 0;
    moved = std::max(moved, set_pool(&c.deadstemc, &n.deadstemn, n_factor * stem / days));
    moved = std::max(moved, set_pool(&c.deadcrootc, &n.deadcrootn, n_factor * croot / days));
    moved = std::max(moved, set_pool(&c.cwdc, &n.cwdn, n_factor * cwd / days));
    moved = std::max(moved, set_pool(&c.soil3c, &n.soil3n, n_factor * soil3 / days));
    moved = std::max(moved, set_pool(&c.soil4c, &n.soil4n, n_factor * soil4 / days));
    // The balance checks follow the stores from here on (the pools were set,
    // not moved by a flux).
    d->first_balance = 1;
    return moved;
}

enum stage { WARMUP = 0, SOLVING = 1, TAIL = 2, DONE = 3 };

// Years of the stage's current window.
int window_years(const accelerated_search* s)
{
    return s->stage == WARMUP ? s->block : s->window;
}

}  // namespace

void accelerated_begin(driver_struct* d, accelerated_search* s)
{
    *s = accelerated_search{};
    const int metyears = d->ctrl.metyears;
    s->block = spinup_block_years(metyears);
    // Windows of whole met cycles, at least ten years (a year or two of
    // weather is too short a mean); the solutions stop within two blocks of
    // years in all with the tail's two windows (a third of the shortest
    // standard spinup, six blocks).
    s->window = metyears * ((10 + metyears - 1) / metyears);
    s->budget = 2 * s->block - 2 * s->window;
    s->previous = NAN;
    s->n_limit = N_STEP_LIMIT;
    d->spinyears = 0;
}

bool accelerated_year_follows(driver_struct* d, accelerated_search* s)
{
    if (!d->ok || s->stage == DONE) return false;
    if (s->year < window_years(s)) return true;
    // A window is over.
    const cycle_sums sums = s->sums;
    s->sums = cycle_sums{};
    s->year = 0;
    if (s->stage == WARMUP) {
        s->stage = SOLVING;
    } else if (s->stage == SOLVING) {
        s->report.last_jump = jump(d, sums, s);
        ++s->report.jumps;
        if (s->report.last_jump < JUMP_CONVERGED || d->spinyears + s->window > s->budget) s->stage = TAIL;
    } else if (s->stage == TAIL && sums.days > 0) {
        // The tail ends when two successive windows agree.
        const double mean = sums.soilc / sums.days;
        if (!std::isnan(s->previous)) {
            s->report.trend = (mean - s->previous) / s->window;
            if (std::fabs(s->report.trend) < STEADY_TOLERANCE) {
                s->report.steady = 1;
                s->stage = DONE;
            }
        }
        s->previous = mean;
        if (++s->tail_windows >= MAX_TAIL_CYCLES) s->stage = DONE;
    }
    const int limit = std::max(d->ctrl.maxspinyears, s->window);
    if (s->stage == DONE || d->spinyears + window_years(s) > limit) s->stage = DONE;
    s->report.years = d->spinyears;
    return s->stage != DONE;
}

void accelerated_year_start(driver_struct* d, accelerated_search* s)
{
    spinup_year_begin(d);
    // The warm-up adds nitrogen as the first block of the standard spinup
    // does, fading from full to none over it.
    d->naddfrac = 1.0 - static_cast<double>(s->year) / window_years(s);
    d->spinup_nadd = s->stage == WARMUP ? 1 : 0;
    ++s->year;
}

void accelerated_day(const driver_struct* d, accelerated_search* s)
{
    s->sums.days_total = window_years(s) * NDAYS_OF_YEAR;
    if (s->stage != WARMUP) add_day(d, &s->sums);
}
