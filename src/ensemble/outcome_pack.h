// A member's outcome as bytes and back, for members sent between MPI ranks.
#pragma once

#include <string>

#include "ensemble/member_run.h"

// An outcome as bytes and back (members sent between MPI ranks).
std::string outcome_pack(const member_outcome& o);
int outcome_unpack(const std::string& bytes, member_outcome* o);
