// The tower variables the scores compare and their model counterparts.
//
// Like the model, every function of the scores returns 0 on success and
// prints its own message (through msg_printf) before returning non-zero;
// docs/scoring.md gives every formula.
#pragma once

#include <string>
#include <vector>

// A tower variable and its model counterpart: the sum of the daily values of
// `codes` times `factor` is in the tower's unit.
struct score_variable {
    const char* name;         // column of the observation file: GPP, NEE, ET, RECO
    const char* unit;         // unit of the observation file (a daily rate)
    int codes[3];             // model output codes summed, 0 after the last
    double factor;            // model unit -> the observation file's unit
    const char* description;  // for documents and messages
};

// Every variable with a model counterpart, in the order scores are written.
const std::vector<score_variable>& score_variables();
// The variable of a column name, or null.
const score_variable* find_score_variable(const std::string& name);
