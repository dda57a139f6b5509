// A spinup run as the program makes it, by the standard or the accelerated
// method: reads the INI file, runs, writes the outputs and the restart file
// the INI file names, and prints the spinup years and the seconds of the
// run (see bench/spinup-accelerated).
//
// Usage: spinup_run SPINUP.ini standard|accelerated
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "run/entry.h"
#include "run/spinup_accelerated.h"
#include "run/run_driver.h"

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "standard") != 0 && std::strcmp(argv[2], "accelerated") != 0)) {
        std::fprintf(stderr, "usage: %s SPINUP.ini standard|accelerated\n", argv[0]);
        return 1;
    }
    auto r = std::make_unique<entry_records>();
    r->spinup_mode = std::strcmp(argv[2], "accelerated") == 0 ? SPINUP_ACCELERATED : SPINUP_STANDARD;
    char* args[] = {argv[0], argv[1], nullptr};
    if (int status = entry_read(2, args, r.get())) return status;
    if (!r->veskin.ctrl.spinup) {
        std::fprintf(stderr, "%s is no spinup run\n", argv[1]);
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const int failed = run_driver_finish(&r->driver);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int years = r->veskout.spinup_years;
    const int status = entry_finish(r.get(), failed);
    std::printf("%d %.6f\n", years, s);
    return status;
}
