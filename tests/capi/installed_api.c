/* A user's program of the installed library: built against the installed
 * header and library only (tests/capi/installed-api-test).
 *
 * usage: installed_api NORMAL.ini NORMAL.dayout SPINUP.ini RESTART EPC
 *
 * Run in the folder of a case the pointvesk program has already run: the
 * spinup INI file wrote RESTART, the normal INI file started from it and
 * wrote its daily binary file NORMAL.dayout. Checks that
 * - the normal run made in memory collects every daily output of the INI
 *   file, each equal to the value of the binary file once made a float;
 * - a second pv_run gives the same numbers as the first;
 * - pv_step day by day gives the same numbers as pv_run;
 * - pv_get of gl_smax gives the value of the EPC file, and a quarter of it
 *   (pv_set) lowers the GPP;
 * - the spinup run made in memory ends with the record of RESTART;
 * - a missing INI file is an error naming it, and an unknown name too.
 * Prints one line per failure; exits with 1 after any. */
#include <pointvesk.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond, ...)                                              \
    do {                                                              \
        if (!(cond)) {                                                \
            ++failures;                                               \
            fprintf(stderr, "FAILED line %d: %s: ", __LINE__, #cond); \
            fprintf(stderr, __VA_ARGS__);                             \
            fprintf(stderr, "\n");                                    \
        }                                                             \
    } while (0)

static unsigned char* read_file(const char* path, long* size)
{
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char* bytes = malloc(*size > 0 ? (size_t)*size : 1);
    if (bytes && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) {
        free(bytes);
        bytes = NULL;
    }
    fclose(f);
    return bytes;
}

/* Little-endian IEEE single precision, as the binary files hold it. */
static float file_float(const unsigned char* p)
{
    unsigned long u = (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16 |
                      (unsigned long)p[3] << 24;
    unsigned int u32 = (unsigned int)u;
    float x;
    memcpy(&x, &u32, sizeof x);
    return x;
}

/* The value of the EPC file's line whose comment holds `comment`; -1 when
 * there is none. */
static double epc_value(const char* path, const char* comment)
{
    FILE* f = fopen(path, "r");
    char line[512];
    double value = -1;
    while (f && fgets(line, sizeof line, f))
        if (strstr(line, comment)) {
            value = strtod(line, NULL);
            break;
        }
    if (f) fclose(f);
    return value;
}

/* Every collected series of the model, code after code, in one array. */
static double* all_series(pv_model* m, const int* codes, long ncodes, long ndays)
{
    double* v = malloc((size_t)(ncodes * ndays) * sizeof *v);
    char name[16];
    for (long i = 0; v && i < ncodes; ++i) {
        snprintf(name, sizeof name, "%d", codes[i]);
        long got = pv_series(m, name, v + i * ndays, ndays);
        CHECK(got == ndays, "pv_series(%s) gave %ld values for %ld days: %s", name, got, ndays, pv_error(m));
    }
    return v;
}

static double series_sum(pv_model* m, const char* output)
{
    long n = pv_days(m);
    double* v = malloc((size_t)(n > 0 ? n : 1) * sizeof *v);
    double sum = 0;
    if (v && pv_series(m, output, v, n) == n)
        for (long k = 0; k < n; ++k) sum += v[k];
    free(v);
    return sum;
}

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s NORMAL.ini NORMAL.dayout SPINUP.ini RESTART EPC\n", argv[0]);
        return 2;
    }
    const char* normal_ini = argv[1];
    const char* dayout = argv[2];
    const char* spinup_ini = argv[3];
    const char* restart_file = argv[4];
    const char* epc_file = argv[5];

    pv_model* m = pv_open(normal_ini);
    CHECK(m != NULL, "pv_open returned NULL");
    if (!m) return 1;
    CHECK(pv_error(m)[0] == '\0', "%s", pv_error(m));

    /* The collected outputs default to the INI file's daily outputs. */
    int codes[64];
    long ncodes = pv_selection(m, codes, 64);
    CHECK(ncodes > 0 && ncodes <= 64, "%ld collected outputs", ncodes);

    /* 1. The whole run against the binary file. */
    CHECK(pv_run(m) == 0, "%s", pv_error(m));
    CHECK(pv_error(m)[0] == '\0', "pv_error after a run that succeeded: %s", pv_error(m));
    const long ndays = pv_days(m);
    long size = 0;
    unsigned char* file = read_file(dayout, &size);
    CHECK(file != NULL, "cannot read %s", dayout);
    CHECK(size == ndays * ncodes * 4, "%s holds %ld bytes for %ld days of %ld outputs", dayout, size, ndays, ncodes);
    double* first = all_series(m, codes, ncodes, ndays);
    long differ = 0;
    for (long k = 0; file && first && size == ndays * ncodes * 4 && k < ndays; ++k) {
        for (long i = 0; i < ncodes; ++i) {
            const float in_file = file_float(file + 4 * (k * ncodes + i));
            const double in_memory = first[i * ndays + k];
            const float as_float = (float)in_memory;
            if (memcmp(&as_float, &in_file, sizeof as_float) != 0 || in_memory != (double)in_file) {
                if (differ++ < 5)
                    fprintf(stderr, "day %ld, code %d: %.9g in memory, %.9g in the file\n", k, codes[i], in_memory,
                            (double)in_file);
            }
        }
    }
    CHECK(differ == 0, "%ld daily values differ from %s", differ, dayout);

    int year[5000], month[5000], mday[5000];
    CHECK(ndays == 11 * 365 && pv_dates(m, year, month, mday, 5000) == ndays, "%ld days", ndays);
    CHECK(year[0] == 2000 && month[0] == 1 && mday[0] == 1, "first day %d-%d-%d", year[0], month[0], mday[0]);
    CHECK(year[ndays - 1] == 2010 && month[ndays - 1] == 12 && mday[ndays - 1] == 31, "last day %d-%d-%d",
          year[ndays - 1], month[ndays - 1], mday[ndays - 1]);

    /* 2. Again: the same numbers. */
    CHECK(pv_run(m) == 0, "%s", pv_error(m));
    double* second = all_series(m, codes, ncodes, ndays);
    CHECK(first && second && memcmp(first, second, (size_t)(ncodes * ndays) * sizeof *first) == 0,
          "a second pv_run gave other numbers");

    /* 3. Day by day: the same numbers. */
    CHECK(pv_start(m) == 0, "%s", pv_error(m));
    CHECK(pv_days(m) == 0 && !pv_done(m), "%ld days after pv_start", pv_days(m));
    long steps = 0;
    while (!pv_done(m) && steps <= ndays) {
        if (pv_step(m, 1) != 0) {
            CHECK(0, "pv_step failed: %s", pv_error(m));
            break;
        }
        ++steps;
        if (pv_days(m) != steps) {
            CHECK(0, "%ld days collected after %ld steps", pv_days(m), steps);
            break;
        }
    }
    CHECK(steps == ndays, "%ld steps to the end", steps);
    CHECK(pv_step(m, 1) != 0 && strstr(pv_error(m), "ended") != NULL, "a step past the end: %s", pv_error(m));
    double* stepped = all_series(m, codes, ncodes, ndays);
    CHECK(first && stepped && memcmp(first, stepped, (size_t)(ncodes * ndays) * sizeof *first) == 0,
          "pv_step day by day gave other numbers than pv_run");

    /* 4. A quarter of the maximum stomatal conductance (gl_smax) of the EPC
     * file limits the uptake of CO2: the GPP is lower. */
    const double in_epc = epc_value(epc_file, "maximum stomatal conductance");
    double gl_smax = 0;
    CHECK(in_epc > 0 && pv_get(m, "gl_smax", &gl_smax) == 0 && gl_smax == in_epc, "gl_smax %g, %g in %s: %s",
          gl_smax, in_epc, epc_file, pv_error(m));
    const double gpp = series_sum(m, "daily_gpp");
    CHECK(pv_set(m, "gl_smax", in_epc / 4) == 0, "%s", pv_error(m));
    CHECK(pv_run(m) == 0, "%s", pv_error(m));
    const double gpp_low = series_sum(m, "daily_gpp");
    CHECK(gpp > 0 && gpp_low < 0.95 * gpp, "GPP %g with gl_smax %g, %g with a quarter of it", gpp, in_epc, gpp_low);
    CHECK(pv_reset(m) == 0 && pv_run(m) == 0 && series_sum(m, "daily_gpp") == gpp, "after pv_reset");

    /* 5. Errors name what is wrong. */
    CHECK(pv_set(m, "no_such_value", 1.0) != 0 && strstr(pv_error(m), "no_such_value") != NULL, "%s",
          pv_error(m));
    CHECK(pv_series(m, "snoww", first, ndays) == -1, "an output not collected");
    pv_model* missing = pv_open("no_such_case.ini");
    CHECK(missing != NULL && strstr(pv_error(missing), "no_such_case.ini") != NULL, "%s", pv_error(missing));
    CHECK(pv_run(missing) != 0, "a run of a missing case");
    pv_close(missing);
    pv_close(m);

    /* 6. The spinup's end state is the restart file's record. */
    pv_model* s = pv_open(spinup_ini);
    CHECK(s && pv_run(s) == 0, "%s", s ? pv_error(s) : "NULL");
    unsigned char record[PV_RESTART_SIZE];
    long rsize = 0;
    unsigned char* restart = read_file(restart_file, &rsize);
    CHECK(s && pv_get_restart(s, record) == 0, "%s", s ? pv_error(s) : "");
    CHECK(restart && rsize == PV_RESTART_SIZE && memcmp(record, restart, PV_RESTART_SIZE) == 0,
          "the spinup's record differs from %s", restart_file);
    CHECK(s && pv_spinup_years(s) > 0, "spinup years");
    pv_close(s);

    free(file);
    free(first);
    free(second);
    free(stepped);
    free(restart);
    if (failures == 0) printf("installed library: every check passed (%ld days of %ld outputs)\n", ndays, ncodes);
    return failures ? 1 : 0;
}
