/*
 * pointvesk.h: the C interface of the pointvesk library (libpointvesk).
 *
 * pointvesk simulates the carbon, nitrogen and water cycles of one
 * terrestrial ecosystem, one day at a time. Through this interface a
 * program in any language opens a case (an INI file, as the pointvesk
 * program reads it), changes values of it by name, runs it in memory, whole
 * or day by day, and reads the daily values of any output and the end state.
 *
 * Conventions
 * - Every function returning int returns 0 on success and non-zero on a
 *   failure; a function returning a count returns -1 on a failure.
 * - pv_error(m) is "" after a call on m that succeeded, otherwise the
 *   model's messages saying why (the errors of the readers name the file,
 *   the line and the value, as the program prints them).
 * - Nothing is printed unless asked (pv_set_verbose), and no file is ever
 *   opened for writing, created or truncated: a run writes no output file.
 *   The files the INI file names are read (the weather, the EPC file, the
 *   yearly data, the input restart file); relative names are taken from
 *   the working directory, as the program takes them.
 * - A value collected in memory, once converted to float, is exactly the
 *   value the program writes to its daily binary file for the same case.
 * - Models are independent: calls on different models may run in different
 *   threads at the same time, clones of one model (pv_clone) too. A model
 *   itself must not be used by two threads at once.
 * - No C++ exception crosses this interface; a model that runs out of
 *   memory reports it through pv_error.
 * - Strings are UTF-8 (in practice ASCII) and NUL-terminated. A string
 *   returned by the library stays valid until the next call on the same
 *   model (or, for the library's own tables, for as long as the library is
 *   loaded).
 *
 * A typical run:
 *
 *     pv_model* m = pv_open("deciduous_forest_normal.ini");
 *     if (pv_error(m)[0]) { fprintf(stderr, "%s", pv_error(m)); }
 *     pv_set(m, "gl_smax", 0.005);
 *     pv_select(m, "daily_gpp,evapotransp");
 *     if (pv_run(m) == 0) {
 *         long n = pv_days(m);
 *         double* gpp = malloc(n * sizeof *gpp);
 *         pv_series(m, "daily_gpp", gpp, n);
 *     }
 *     pv_close(m);
 */
#ifndef POINTVESK_H
#define POINTVESK_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PV_API __attribute__((visibility("default")))
#else
#define PV_API
#endif

/* Bytes of a restart record (the end state of a run, as the restart file holds it). */
#define PV_RESTART_SIZE 1088

/* The phases of a run (bits, for pv_set_phases and pv_phases). A normal run
 * has one phase; a spinup run has its spinup and, with yearly CO2 or N
 * deposition, a transient phase through the simulation years. */
#define PV_PHASE_NORMAL 1
#define PV_PHASE_SPINUP 2
#define PV_PHASE_TRANSIENT 4

typedef struct pv_model pv_model;

/* ---------------------------------------------------------------- library */

/* The library's version, "MAJOR.MINOR". */
PV_API const char* pv_version(void);

/* The description of the finished run of an INI file as JSON, as
 * `pointvesk-export --describe` prints it: its type, years, site, files
 * (absolute names, taken in the INI file's folder) and every binary
 * output's variables in record order with names and units. Copies at most
 * size - 1 bytes and a terminating NUL into text (nothing when text is
 * NULL or size 0). Returns the length of the whole description, or, when
 * the run cannot be described (no such INI file, a failed run, outputs of
 * the wrong size), -1 - the length of the messages saying why, which text
 * then holds. Needs no model; safe in any thread. */
PV_API long pv_describe_run(const char* ini, char* text, long size);

/* The outputs that can be collected: pv_output_count() of them, in code
 * order. pv_output_info fills, for the index-th one (from 0), any of its
 * output code, its name (an identifier, as in exported files: "daily_gpp"),
 * its unit (UDUNITS syntax: "kg m-2 d-1") and a short description; a null
 * pointer skips a field. Returns 0, or 1 for an index out of range. */
PV_API int pv_output_count(void);
PV_API int pv_output_info(int index, int* code, const char** name, const char** unit, const char** description);

/* The model variable of the index-th output, as record.field
 * ("summary.daily_gpp"); NULL for an index out of range. */
PV_API const char* pv_output_field(int index);

/* The output code named by a code ("623"), a name ("daily_gpp") or a
 * record.variable ("summary.daily_gpp"); -1 when it names no output. */
PV_API int pv_output_code(const char* output);

/* The benchmarking aliases, as the exported NetCDF files hold them: the
 * common fluxes and states under the names, units and standard names of
 * the CMIP land tables ("gpp" in kg m-2 s-1 from daily_gpp, ...; the user
 * guide lists them). pv_alias_count() of them; pv_alias_info fills, for the
 * index-th one (from 0), any of its name, unit (UDUNITS syntax), CF
 * standard name ("" when it has none), CMIP direction of a flux ("up",
 * "down" or "") and long name, and whether it is a flux (meaningful for
 * time means only); a null pointer skips a field. Returns 0, or 1 for an
 * index out of range. */
PV_API int pv_alias_count(void);
PV_API int pv_alias_info(int index, const char** name, const char** unit, const char** standard_name,
                         const char** positive, const char** long_name, int* flux);

/* The EPC values that pv_set names: pv_param_count() of them, in the EPC
 * file's order; pv_param_info fills, for the index-th one (from 0, EPC:1
 * being index 0), its name ("gl_smax"), its unit (UDUNITS syntax, "1" for
 * flags and fractions; the element of a mass is in its meaning: a C:N
 * ratio is "kg kg-1") and whether it is an integer. Returns 0, or 1 for an
 * index out of range. */
PV_API int pv_param_count(void);
PV_API int pv_param_info(int index, const char** name, const char** unit, int* integer);

/* The daily weather a stepped run takes (pv_set_day_weather): the met
 * file's columns after the date, pv_weather_count() of them in the file's
 * order: "tmax", "tmin", "tday" [degC], "prcp" [cm d-1], "vpd" [Pa],
 * "swavgfd" [W m-2], "dayl" [s]. pv_weather_info fills any of the name,
 * unit (UDUNITS syntax) and description. Returns 0, or 1 for an index out
 * of range. */
PV_API int pv_weather_count(void);
PV_API int pv_weather_info(int index, const char** name, const char** unit, const char** description);

/* ---------------------------------------------------------------- a case */

/* Opens a case: reads the INI file, the EPC file it names and every input
 * as the program reads them, except the input restart file, which each run
 * reads when it starts (unless pv_set_restart gave a record). Returns NULL
 * only when out of memory. When the case cannot be read, pv_error(m) says
 * why; pv_run then fails the same way unless the cause is mended through
 * the model (pv_set, pv_set_text, pv_set_weather, pv_set_folder). */
PV_API pv_model* pv_open(const char* ini_path);

/* The same with the INI file's text in memory; ini_name names it in
 * messages (the files it names are read as pv_open reads them). */
PV_API pv_model* pv_open_text(const char* ini_name, const char* ini_text);

/* A new model of the same case, which is not read again but shared,
 * read-only, by the two (and by every further clone): each has its own
 * changes, runs and messages, and the clone starts with a copy of m's
 * changes (values set, weather, restart record, folder, selection, phases,
 * spinup method, verbosity), not with its runs. A model and its clones may run in
 * different threads at the same time; this is the cheap way to run one case
 * in many threads. m must not be changed by another thread during the
 * call. pv_error of the clone is that of pv_open of the case. Returns NULL
 * only when out of memory (or m is NULL). */
PV_API pv_model* pv_clone(const pv_model* m);

/* Releases the model and everything it holds. NULL is allowed; the case
 * itself is released with the last model sharing it. */
PV_API void pv_close(pv_model* m);

/* "" when the last call on m succeeded, otherwise its messages. */
PV_API const char* pv_error(const pv_model* m);

/* Every message of the last call on m (warnings and information lines of a
 * run that succeeded, too). */
PV_API const char* pv_messages(const pv_model* m);

/* 0 (the default): quiet; 1: the messages of every later call on m are also
 * written to standard error when the call returns. */
PV_API int pv_set_verbose(pv_model* m, int verbose);

/* What the case is, as it was read (without the changes of pv_set): a text
 * by its key, or NULL for an unknown key or a case whose inputs could not
 * be read. Keys: "title" (the INI file's first line), "ini_file",
 * "met_file", "epc_file", "prefix" (of the output files), "run_type"
 * ("normal" or "spinup") and "met_calendar" (the weather file's leap-year
 * rule from its header lines: "daymet", 29 February kept and 31 December
 * dropped in a leap year, the rule of every imported weather file and the
 * default; or "noleap", 29 February dropped). The text stays valid as long
 * as the model. */
PV_API const char* pv_case_text(const pv_model* m, const char* key);

/* A number of the case by its key, as read: "latitude" [degrees north],
 * "elevation" [m], "longitude" [degrees east] (from the weather file's site
 * line, "site lat .. lon .. elev ..", NaN when it has none), "first_year"
 * (the calendar year of the first simulation year), "years" (the
 * simulation years of a normal run or transient phase) and "met_years"
 * (the years of the weather file). Fails for an unknown key or a case
 * whose inputs could not be read. */
PV_API int pv_case_number(const pv_model* m, const char* key, double* value);

/* ------------------------------------------------- what the runs change */

/* Changes a value of the case for every later run (until pv_reset); the
 * run in progress, if any, is not affected. `name` is an EPC value by its
 * name ("gl_smax") or position ("EPC:52"), or an INI value as SECTION:LINE
 * or SECTION:LINE:TOKEN, LINE counting the value lines of the section from
 * 1 (the line after the keyword line is 1) and TOKEN the values of that
 * line from 1 (SITE:1:3 is the sand content of the third soil layer). An
 * EPC value replaces the one read, before its checks and derived values;
 * an INI value is written into the INI text read by the run (as the
 * shortest decimal that reads back as the same double). Setting a value
 * again replaces the earlier one. */
PV_API int pv_set(pv_model* m, const char* name, double value);

/* The same with the value as text: for INI values that are no number (a
 * file name: "MET_INPUT:1"), or several values of one line when TOKEN is
 * left out ("SITE:1", "20 20 20 15 15 15 15"). */
PV_API int pv_set_text(pv_model* m, const char* name, const char* text);

/* The value in effect for the next run: the one set, or else the one the
 * case holds (an EPC value as the EPC file gives it; an INI value, which
 * must be a number). */
PV_API int pv_get(const pv_model* m, const char* name, double* value);

/* Drops every change: values set, weather, restart record, folder,
 * selection, phases and spinup method; the results of the last run stay. */
PV_API int pv_reset(pv_model* m);

/* Daily weather for later runs in place of the met file (whose name then
 * only names it in messages; the file need not exist). ndays values of
 * each, 365 days a year and no 29 February, in the units of the met file's
 * columns: maximum, minimum and daylight air temperature [degC],
 * precipitation [cm d-1], daylight vapour pressure deficit [Pa], daylight
 * average shortwave flux density [W m-2] and day length [s]. A run takes
 * the first 365 x (years of the weather file) days, with the climate-change
 * scenario and the checks of a met file. ndays = 0 (the pointers may then
 * be NULL) goes back to the met file. The arrays are copied. */
PV_API int pv_set_weather(pv_model* m, long ndays, const double* tmax, const double* tmin, const double* tday,
                          const double* prcp, const double* vpd, const double* swavgfd, const double* dayl);

/* The folder in which later runs look up the yearly files of fixed name
 * (onday_normal.txt, offday_normal.txt, mortality_normal.txt,
 * conductance_normal.txt, groundwater_normal.txt and their spinup and
 * transient twins); NULL or "": the working directory, as the program. */
PV_API int pv_set_folder(pv_model* m, const char* folder);

/* Later runs start from this record (as pv_get_restart gives it, or as a
 * restart file holds it) in place of the INI file's input restart file,
 * whatever the RESTART section's first line says. The record is checked
 * (a value that is no finite number is refused) and copied. */
PV_API int pv_set_restart(pv_model* m, const unsigned char record[PV_RESTART_SIZE]);

/* The outputs later runs collect every day: a comma-separated list of
 * output codes or names ("623,evapotransp"). NULL or "": the INI file's
 * daily outputs (the default). */
PV_API int pv_select(pv_model* m, const char* outputs);

/* The phases whose days later runs collect (PV_PHASE_* bits); 0 (the
 * default): the days the program's daily binary file holds, that is every
 * day of a normal run and the spinup days of a spinup run. */
PV_API int pv_set_phases(pv_model* m, int phases);

/* The spinup methods of pv_set_spinup_mode. */
#define PV_SPINUP_STANDARD 0
#define PV_SPINUP_ACCELERATED 1

/* The method of the spinup of later runs of a spinup INI file:
 * PV_SPINUP_STANDARD (the default, the program's spinup: blocks of the met
 * years until the soil carbon is steady) or PV_SPINUP_ACCELERATED (the
 * quicker method of the ensemble tool's --spinup-mode accelerated: about a
 * third of the years or fewer, the slow pools and the ecosystem's
 * nitrogen moved towards their steady state semi-analytically; its end
 * state is near the model's steady state, which the standard spinup's
 * need not be: docs/ensembles.md). A normal run is not affected.
 * Fails for any other value. pv_get_spinup_mode gives the method in effect
 * (-1 for NULL). */
PV_API int pv_set_spinup_mode(pv_model* m, int mode);
PV_API int pv_get_spinup_mode(const pv_model* m);

/* ---------------------------------------------------------------- running */

/* Makes a whole run in memory (the spinup and its transient phase for a
 * spinup INI file), writing no file. The results of an earlier run are
 * replaced; pv_run may be called again and again. */
PV_API int pv_run(pv_model* m);

/* Starts a run to be stepped: reads the case with the changes and sets the
 * run up for its first day (no day is simulated). */
PV_API int pv_start(pv_model* m);

/* Simulates the next `days` days of the run pv_start began (of every
 * phase; the days collected are those of pv_set_phases), or fewer when the
 * run ends first; the run ends right after its last day. Fails when no run
 * was started, when the run has already ended (a step of 0 days then does
 * nothing), or when a day fails (the run then ends with that day). */
PV_API int pv_step(pv_model* m, long days);

/* Replaces one weather value (by its name of pv_weather_info, in its unit)
 * of the day the next pv_step simulates, for that day only: every other
 * day, and the same record in a later met cycle, keeps the met file's
 * value. The day's mean temperature follows from its maximum and minimum
 * and its PAR from its shortwave radiation, as for a met record; the
 * running means of the temperature and the phenology, made from the met
 * file when the run is set up, keep their values, and the climate-change
 * scenario is not applied to the value given. Fails when no run is being
 * stepped (before pv_start, after the run's end), for an unknown name, and
 * for a value that is not finite or (precipitation, deficit, radiation,
 * day length) negative. */
PV_API int pv_set_day_weather(pv_model* m, const char* name, double value);

/* The weather value in effect for the stepped run: the one set for the
 * next day, else that of the last day simulated (before the first day: of
 * the first day), as the model took it (after the climate-change
 * scenario). */
PV_API int pv_day_weather(const pv_model* m, const char* name, double* value);

/* 1 once the run started by pv_start or pv_run has ended (after its last
 * day, or after a failure), 0 while it goes on or when none was started. */
PV_API int pv_done(const pv_model* m);

/* ---------------------------------------------------------------- results */

/* The days collected so far by the current (or last) run. */
PV_API long pv_days(const pv_model* m);

/* The codes of the outputs the last run collected (before a run: those the
 * next run will collect), in the order pv_select gave them: copies up to n
 * of them into codes (which may be NULL when n is 0) and returns how many
 * there are. */
PV_API long pv_selection(const pv_model* m, int* codes, long n);

/* Copies the daily values of a collected output (by code or name) into
 * values and returns the count copied (pv_days); -1 when n < pv_days or the
 * output is not collected. */
PV_API long pv_series(const pv_model* m, const char* output, double* values, long n);

/* Every collected output's daily values at once, single precision as
 * collected (exactly the daily binary file's numbers): values[i * days + k]
 * is day k of the i-th output of pv_selection. n is the room in values
 * (at least outputs x days). Returns the count copied, or -1. */
PV_API long pv_values(const pv_model* m, float* values, long n);

/* The date of each collected day: its year (the calendar year of a normal
 * or transient day, the spinup year from 0 of a spinup day), month (1-12)
 * and day of the month (1-31) of the 365-day model year. Any of the arrays
 * may be NULL. Returns the count (pv_days), or -1 when n < pv_days. */
PV_API long pv_dates(const pv_model* m, int* year, int* month, int* day, long n);

/* The model's day of the year (0-364, as the INI file counts days) of each
 * collected day. Returns as pv_dates. */
PV_API long pv_ydays(const pv_model* m, int* yday, long n);

/* The real date of each collected day, as the exporter dates it: a day of
 * a normal run or of the transient phase has the date of its weather
 * record under the weather file's leap-year rule (pv_case_text
 * "met_calendar"; under the daymet rule a leap year keeps 29 February,
 * record 59 from 0, and has no 31 December); a spinup day has no calendar
 * date and gets the spinup year from 1 (as the exported files number
 * them) with the month and day of pv_dates. Returns as pv_dates. */
PV_API long pv_record_dates(const pv_model* m, int* year, int* month, int* day, long n);

/* The phase (PV_PHASE_*) of each collected day; returns as pv_dates. */
PV_API long pv_phases(const pv_model* m, int* phase, long n);

/* The value of any output (code or name) on the last day simulated by the
 * current run, in the double precision the model holds it (the binary file
 * holds it rounded to float). Fails before the first day. An alias's name
 * ("gpp") gives its value formed from the double values of the first of
 * its ways whose codes the run collects (as pv_alias_series, but not
 * rounded); it fails when the run collects none. */
PV_API int pv_value(const pv_model* m, const char* output, double* value);

/* The daily values of an alias (by name: "gpp") formed from the outputs
 * the current (or last) run collects: the first of its ways whose codes
 * are all collected (cLitter: the four litter pools, else the litter total
 * less the coarse woody debris), each day the signed sum of the values
 * (single precision, as collected) times the alias's scale, rounded to
 * single precision, exactly as the exporter's daily NetCDF file holds it.
 * Returns as pv_series; -1 also when the run collects no way of forming the
 * alias. When source is not NULL, *source gets how the alias is formed
 * ("daily_gpp (code 623) / 86400 s d-1"; valid until the next call on m). */
PV_API long pv_alias_series(const pv_model* m, const char* alias, double* values, long n, const char** source);

/* The end state of the last run that ended without failure, as the restart
 * file would hold it. */
PV_API int pv_get_restart(const pv_model* m, unsigned char record[PV_RESTART_SIZE]);

/* The years of the last run's spinup (0 for a normal run). */
PV_API int pv_spinup_years(const pv_model* m);

#ifdef __cplusplus
}
#endif

#endif /* POINTVESK_H */
