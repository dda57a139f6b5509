// The sites of a table, or of one chunk of it, in a pool of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "sites/site_job.h"

// The rows of chunk i of n (from 1): a contiguous slice, every row in one
// chunk exactly.
void chunk_rows(std::size_t rows, int i, int n, std::size_t* begin, std::size_t* end);

// Runs rows [begin, end) of the table in `threads` threads; *outcomes gets
// one outcome per row of the slice. `report` is called after each site,
// one call at a time.
int sites_run(const site_table& t, std::size_t begin, std::size_t end, const sites_options& opt, int threads,
              const std::function<void(const site_row&, const site_outcome&)>& report,
              std::vector<site_outcome>* outcomes);
