// Members spread over the ranks of an MPI job. The ranks start on members
// before MPI is up: each takes, in its threads, the members of a fixed share
// (every size-th member from its rank on, as the launcher numbered the
// processes) until MPI has started. Then rank 0 learns how far each rank
// got and hands out the members nobody took in chunks sized to their cost
// (guided: a share of what is left, shrinking towards the end, never below
// a few milliseconds of work), to whichever rank asks, while its own
// threads run members too; it gathers every outcome. Members of very
// different length (spinups) keep every rank busy, short members cost few
// messages, and MPI's own start costs no member time. An outcome does not
// depend on the rank or thread that ran it. Only the thread that called
// mpi_start calls MPI.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "ensemble/ensemble_run.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"

// Whether the process was started by an MPI launcher (mpirun, mpiexec):
// only then is MPI initialised, so the plain command needs no MPI runtime.
bool mpi_launched();

// The rank of the process and the size of the job as the launcher put them
// in its environment before MPI starts (Open MPI, MPICH and other PMI
// launchers); rank -1 when the environment gives neither.
struct launch_place {
    int rank = -1;
    int size = 0;
};
launch_place mpi_launch_place();

// Under Open MPI with every rank on one node, and no transport chosen in
// the environment: the shared-memory transport (OMPI_MCA_pml=ob1,
// OMPI_MCA_btl=self,vader), which starts faster than the probing of the
// network layers. Changes the environment: call it before any thread
// starts (mpi_start calls it too).
void mpi_prefer_shared_memory();

// Initialises MPI for a main thread that alone calls it; rank and size of
// the job. Returns 1 when MPI cannot start.
int mpi_start(int* argc, char*** argv, int* rank, int* size);
void mpi_stop();

// 1 when every rank passes ok = 1.
int mpi_all_ok(int ok);

// An ensemble on one rank of the job, from its start to its outcomes.
struct mpi_ensemble;

// Starts `options.threads` threads on the members of this process's fixed
// share (none when the place is unknown); needs no MPI. The records passed
// must outlive the job.
std::unique_ptr<mpi_ensemble, void (*)(mpi_ensemble*)> mpi_ensemble_start(const ensemble_base& base,
                                                                          const member_table& members,
                                                                          const member_plan& plan,
                                                                          const ensemble_options& options,
                                                                          launch_place place);

// With MPI started: runs every member that is left over the ranks; rank 0
// receives the outcomes in member order (the other ranks return with
// `outcomes` empty) and reports its progress, when given.
int mpi_ensemble_finish(mpi_ensemble* job, const std::function<void(std::size_t, std::size_t)>& progress,
                        std::vector<member_outcome>* outcomes);

// Both at once, with no member started before MPI.
int mpi_ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const ensemble_options& options, std::vector<member_outcome>* outcomes);
