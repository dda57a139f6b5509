// The score table and the daily comparison file.
#pragma once

#include <string>
#include <vector>

#include "score/pairing.h"
#include "score/score_rows.h"

// A number for a table: shortest round-trip text, empty for NaN.
std::string score_number(double x);

// The score table of pointvesk-score.
std::string score_table_text(const std::vector<score_row>& rows);

// The daily comparison file: year,doy,SW_IN,TA,VPD, then <V>_obs,<V>_model
// per variable (empty where not compared), numbers that read back exactly.
std::string pairs_text(const std::vector<paired_variable>& pairs);
int pairs_read(const std::string& path, std::vector<paired_variable>* pairs);
