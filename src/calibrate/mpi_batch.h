// The points of a calibration's batch spread over the ranks of an MPI job:
// every rank runs the same sampler from the same seed and calls this with
// the same points; rank r runs the points i with i mod size = r in its
// threads, and every rank receives every outcome, so that all of them take
// the same next step. Only the thread that started MPI calls it.
#pragma once

#include <vector>

#include "calibrate/calibrate_job.h"

int mpi_calibrate_batch(const calibrate_problem& p, int threads, const std::vector<std::vector<double>>& points,
                        bool keep_series, std::vector<point_outcome>* out);
