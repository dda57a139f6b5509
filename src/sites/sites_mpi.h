// pointvesk-sites under mpirun (a library of its own: the model needs no MPI).
#pragma once

#include <cstddef>
#include <functional>

#include "sites/site_job.h"

// Runs rows [begin, end) of the table over the ranks, `threads` sites at a
// time on each; every rank returns once every site is done (their folders
// are on the shared file system).
int mpi_sites_run(const site_table& t, std::size_t begin, std::size_t end, const sites_options& opt, int threads,
                  const std::function<void(const site_row&, const site_outcome&)>& report);
