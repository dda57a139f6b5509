// A coupler's program of the installed BMI (pointvesk::bmi): built against
// the installed headers and libraries only (tests/capi/installed-api-test).
//
// usage: installed_bmi NORMAL.ini NORMAL.dayout
//
// Run in the folder of a case the pointvesk program has already run (the
// normal INI file wrote its daily binary file NORMAL.dayout). Checks that
// - the first output variables are the INI file's daily outputs, and the
//   end time is the run's days;
// - each of them after the first update, and after UpdateUntil the end,
//   equals the binary file's value of that day once made a float;
// - Initialize with a missing INI file throws an error naming it.
// Prints one line per failure; exits with 1 after any.
#include <pointvesk_bmi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const std::string& what)
{
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

// The binary file's values: little-endian IEEE single precision, as this
// machine reads them.
std::vector<float> read_floats(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> v(bytes.size() / sizeof(float));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

// The variables' values of day `day` (from 0) against the file's row.
void check_day(pointvesk::Bmi& bmi, const std::vector<std::string>& names, std::size_t n,
               const std::vector<float>& file, std::size_t day)
{
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0;
        bmi.GetValue(names[i], &x);
        const float want = file.at(day * n + i);
        check(static_cast<float>(x) == want, names[i] + " of day " + std::to_string(day) + " is " +
                                                 std::to_string(x) + ", the file's " + std::to_string(want));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NORMAL.ini NORMAL.dayout\n", argv[0]);
        return 2;
    }
    const std::vector<float> file = read_floats(argv[2]);
    try {
        pointvesk::Bmi bmi;
        bmi.Initialize(argv[1]);
        const std::vector<std::string> names = bmi.GetOutputVarNames();
        const double end = bmi.GetEndTime();
        const auto days = static_cast<std::size_t>(end);
        // The deciduous example's normal run: ten daily outputs, eleven years.
        const std::size_t n = 10;
        check(names.size() >= n && names[3] == "daily_gpp", "the INI file's daily outputs come first");
        check(end == 4015 && file.size() == days * n, "4015 days of ten outputs, the binary file's");
        if (failures) return 1;
        bmi.Update();
        check(bmi.GetCurrentTime() == 1, "one day after the first update");
        check_day(bmi, names, n, file, 0);
        bmi.UpdateUntil(end);
        check(bmi.GetCurrentTime() == end, "UpdateUntil the end time ends there");
        check_day(bmi, names, n, file, days - 1);
        bmi.Finalize();
    } catch (const std::exception& e) {
        check(false, std::string("unexpected error: ") + e.what());
    }

    std::string error;
    try {
        pointvesk::Bmi missing;
        missing.Initialize("no_such_case.ini");
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    check(error.find("no_such_case.ini") != std::string::npos, "a missing INI file is named: " + error);
    if (failures) return 1;
    std::printf("installed BMI: every check passed (%zu days of %zu outputs)\n", file.size() / 10, std::size_t{10});
    return 0;
}
