// The results table of an ensemble and its members' messages.
#pragma once

#include <string>
#include <vector>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"

// The results table: member, the parameters, status, message, the
// summaries and the calibration scores, one row per member in member order.
std::string results_text(const member_table& members, const std::vector<output_spec>& outputs,
                         const calibration* calib, const std::vector<member_outcome>& outcomes);

// Every member's messages, in member order.
std::string messages_text(const std::vector<member_outcome>& outcomes);
