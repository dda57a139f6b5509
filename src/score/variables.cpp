// The tower variables the scores compare and their model counterparts.
// The observation file holds daily sums in the units of pointvesk-met's
// import (gC m-2 d-1, mm d-1); the model's daily outputs are in kg m-2 d-1.
#include "score/variables.h"

namespace {

// NEE keeps the sign of both: positive is a source to the atmosphere.
// RECO, when an observation file has it, is the model's maintenance, growth
// and heterotrophic respiration.
const std::vector<score_variable> kVariables = {
    {"GPP", "gC m-2 d-1", {623, 0, 0}, 1000.0, "gross primary production (daily_gpp)"},
    {"NEE", "gC m-2 d-1", {622, 0, 0}, 1000.0, "net ecosystem exchange, positive to the atmosphere (daily_nee)"},
    {"ET", "mm d-1", {34, 0, 0}, 1.0, "evapotranspiration (evapotransp; 1 kg m-2 = 1 mm)"},
    {"RECO", "gC m-2 d-1", {624, 625, 626}, 1000.0,
     "ecosystem respiration (daily_mr + daily_gr + daily_hr)"},
};

}  // namespace

const std::vector<score_variable>& score_variables()
{
    return kVariables;
}

const score_variable* find_score_variable(const std::string& name)
{
    for (const score_variable& v : kVariables)
        if (name == v.name) return &v;
    return nullptr;
}
