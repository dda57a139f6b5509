// Many flux-tower sites at once: for each row of a site table, the weather
// imported, a new site built with its default set-up, the spinup and the
// normal run made and the run scored against the tower; every site's files
// in a folder of its own, and one score table over all sites with the
// empirical benchmarks fitted out of sample (on the other sites).
//
// A site's folder appears under its final name only when the site is done
// (its files are made in a hidden folder beside it and renamed), so a killed
// job leaves no half site, and a rerun skips the sites that are done. A
// failing site is recorded with its first message line and never stops
// another.
//
// Like the model, every function returns 0 on success and prints its own
// message (through msg_printf) before returning non-zero.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ensemble/ensemble.h"
#include "score/score.h"

// ---------------------------------------------------------------- the site table

// One row of SITES.csv.
struct site_row {
    int line = 0;          // line of the table
    std::string site;      // name: the folder and the files of the site
    std::string file;      // the FLUXNET file (or a pointvesk-met met file, .mtc), absolute
    std::string file_text; // the file as the table names it
    double lat = 0, lon = 0, elev = 0, utc_offset = 0;
    std::string plant;     // a bundled plant type, or the absolute path of an EPC file
    double sand = 0, silt = 0;  // texture of every soil layer [%]
    // Values of the override columns: EPC values by name or position, INI
    // values as SECTION:LINE[:TOKEN], as pointvesk-ensemble names them; an
    // empty field keeps the default.
    std::vector<std::pair<param_spec, std::string>> overrides;
    std::string fingerprint;  // the row's values, to tell whether a finished site was made from it
};

struct site_table {
    std::string path;
    std::vector<site_row> rows;
};

// Reads the table: the columns site,file,lat,lon,elev,utc_offset,plant,sand,silt
// (in any order) and override columns; file and EPC paths relative to the
// table's folder. Refuses, naming the table, the line and the value: a
// missing column or field, a number that is no plain number or lies outside
// its range, an unknown plant type, a site name that is no plain file name
// or is given twice, a column name given twice or naming no parameter.
int site_table_read(const std::string& path, site_table* t);

// ---------------------------------------------------------------- one site

struct sites_options {
    std::string out_dir;     // DIR, absolute
    double min_qc = 0;       // quality filter of the observed days
    bool site_plots = false; // a report figure in every site's folder
    std::string python = "/usr/bin/python3";
    std::string python_path; // folder of the pointvesk Python package
};

struct site_outcome {
    std::string status;     // "ok", or the site's first message line
    bool skipped = false;   // done before, left as it was
    double seconds = 0;
};

// The file names of a site's folder.
std::string site_folder(const sites_options& opt, const site_row& row);
std::string site_status_file(const sites_options& opt, const site_row& row);  // written last
std::string site_pairs_file(const sites_options& opt, const site_row& row);

// Runs one site into DIR/<site>/ unless it is done already (its status file
// says ok for this row). `own_folder`: the run may give its thread a working
// folder of its own (see run_in_folder); otherwise it changes the process's
// working folder, which only a single-threaded caller may allow. The site's
// failure is in outcome->status; 1 is returned only when not even that could
// be recorded.
int site_run(const site_row& row, const sites_options& opt, bool own_folder, site_outcome* outcome);

// The status a finished site recorded and the row it was made from; 1 when
// the site has no complete folder.
int site_status_read(const std::string& status_file, std::string* status, std::string* fingerprint);

// ---------------------------------------------------------------- working folders

// Runs fn in a new thread whose working folder is `folder` and private to
// that thread (Linux: unshare(CLONE_FS)), so that runs in other threads keep
// theirs. Returns fn's status, or -1, with nothing run, when the system does
// not allow a private working folder.
int run_in_folder(const std::string& folder, const std::function<int()>& fn);

// Whether run_in_folder can work here.
bool private_folders_available();

// ---------------------------------------------------------------- many sites

// The rows of chunk i of n (from 1): a contiguous slice, every row in one
// chunk exactly.
void chunk_rows(std::size_t rows, int i, int n, std::size_t* begin, std::size_t* end);

// Runs rows [begin, end) of the table in `threads` threads; *outcomes gets
// one outcome per row of the slice. `report` is called after each site
// (from the calling thread or a worker, one call at a time).
int sites_run(const site_table& t, std::size_t begin, std::size_t end, const sites_options& opt, int threads,
              const std::function<void(const site_row&, const site_outcome&)>& report,
              std::vector<site_outcome>* outcomes);

// The score table of every site of the table from the sites' folders
// (a site without a complete folder is reported as not run): per site,
// variable and scale the statistics and the overall ILAMB score, the
// benchmarks fitted on the compared days of every other site, and the
// status. `summary` gets a short text for standard output.
int sites_merge(const site_table& t, const sites_options& opt, std::string* csv, std::string* summary);

// The header of scores.csv.
constexpr const char* SITES_SCORES_HEADER =
    "site,variable,scale,n,obs_mean,model_mean,bias,rmse,nme,sd_ratio,r,score,nme_1lin,nme_3lin,status";
