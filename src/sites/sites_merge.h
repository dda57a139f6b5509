// The scoreboard of every site of a table, from the sites' folders.
#pragma once

#include <string>

#include "sites/site_job.h"

// The header of scores.csv.
constexpr const char* SITES_SCORES_HEADER =
    "site,variable,scale,n,obs_mean,model_mean,bias,rmse,nme,sd_ratio,r,score,nme_1lin,nme_3lin,status";

// Per site, variable and scale the statistics and the overall ILAMB score,
// the benchmarks fitted on the compared days of every other site, and the
// status; a site without a complete folder is reported as not run.
// `summary` gets a short text for standard output.
int sites_merge(const site_table& t, const sites_options& opt, std::string* csv, std::string* summary);
