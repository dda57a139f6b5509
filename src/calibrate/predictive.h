// The posterior-predictive band of each observed series: the model run
// with parameter vectors spread evenly over the kept samples, and on each
// day the 5, 50 and 95 % quantiles of the model's value (the parameters'
// uncertainty) and the 5 and 95 % quantiles of the model's value plus a
// draw of the error model, N(0, sigma_t^2 + sigma_m^2) (what an
// observation of that day could be). Written one row a day of the run:
//   series,year,doy,observed,sigma,used,base,model_q05,model_q50,model_q95,pred_q05,pred_q95
// with observed and sigma empty on days without an observation, used 1
// for a day in the likelihood and 0 for a held-out one, base the base
// case as its files give it (before calibration), and the predictive
// quantiles on observed days only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibrate/calibrate_job.h"
#include "calibrate/demczs.h"

// `draws` parameter vectors spread evenly over the kept samples of every
// chain (all of them when there are fewer).
std::vector<std::vector<double>> band_points(const demczs_result& r, std::size_t draws);

// The band's text from the runs of those points and of the base case;
// runs that failed are left out (and counted in `report`).
int band_text(const calibrate_problem& p, const std::vector<std::vector<double>>& points,
              const std::vector<point_outcome>& runs, const point_outcome& base, std::uint64_t seed,
              std::string* text, std::string* report);
