// pointvesk-score's work: a finished run and an observation file to a score
// table, and optionally the daily comparison file and a report figure.
#pragma once

#include <string>

struct score_job {
    std::string ini;           // the finished run
    std::string observations;  // the observation file
    std::string out;           // score table
    std::string pairs_out;     // daily comparison file, or empty
    std::string plot;          // PNG report, or empty
    double min_qc = 0;
    std::string python = "/usr/bin/python3";
    std::string python_path;   // folder of the pointvesk Python package, or empty
};

// Reads the run and the observations, scores them and writes the files;
// *report gets a summary for standard output.
int score_job_run(const score_job& job, std::string* report);
