// One site of pointvesk-sites: import, new site, runs and scores in a
// folder of its own that appears under its final name only when done.
#pragma once

#include <string>

#include "sites/site_table.h"

struct sites_options {
    std::string out_dir;     // DIR, absolute
    double min_qc = 0;       // quality filter of the observed days
    bool site_plots = false; // a report figure in every site's folder
    std::string python = "/usr/bin/python3";
    std::string python_path; // folder of the pointvesk Python package
    int spinup_mode = 0;     // the sites' spinup: SPINUP_STANDARD or SPINUP_ACCELERATED
};

struct site_outcome {
    std::string status;     // "ok", or the site's first message line
    bool skipped = false;   // done before, left as it was
    int warnings = 0;       // lines of its messages that start with "Warning" or "WARNING"
    double seconds = 0;
};

// The file names of a site's folder.
std::string site_folder(const sites_options& opt, const site_row& row);
std::string site_status_file(const sites_options& opt, const site_row& row);  // written last
std::string site_pairs_file(const sites_options& opt, const site_row& row);

// Runs one site into DIR/<site>/ unless it is done already (its status file
// says ok for this row). The working directory is neither used nor changed,
// so sites may run in threads at once. The site's failure is in
// outcome->status; 1 is returned only when not even that could be recorded.
int site_run(const site_row& row, const sites_options& opt, site_outcome* outcome);

// The status a finished site recorded, the row it was made from and (when
// spinup_mode is not null) the method of its spinup, from its "spinup:"
// line (none: the standard one); 1 when the site has no complete folder.
int site_status_read(const std::string& status_file, std::string* status, std::string* fingerprint,
                     int* spinup_mode = nullptr);
