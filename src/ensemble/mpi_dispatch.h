// Members spread over the ranks of an MPI job with dynamic load balancing:
// rank 0 hands out one member at a time to whichever rank asks for work,
// runs members in its own threads meanwhile and gathers every outcome, so
// that members of very different length (spinups) keep every rank busy.
// Only the thread that called mpi_start calls MPI.
#pragma once

#include <vector>

#include "ensemble/ensemble_run.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"

// Whether the process was started by an MPI launcher (mpirun, mpiexec):
// only then is MPI initialised, so the plain command needs no MPI runtime.
bool mpi_launched();

// Initialises MPI for a main thread that alone calls it; rank and size of
// the job. Returns 1 when MPI cannot start.
int mpi_start(int* argc, char*** argv, int* rank, int* size);
void mpi_stop();

// 1 when every rank passes ok = 1.
int mpi_all_ok(int ok);

// Runs every member over the ranks, `options.threads` members at a time on
// each rank; rank 0 receives the outcomes in member order (the other ranks
// return with `outcomes` empty). Progress is reported on rank 0.
int mpi_ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const ensemble_options& options, std::vector<member_outcome>* outcomes);
