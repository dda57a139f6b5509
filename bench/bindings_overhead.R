# The medians [ms] of N calls, in turn, of pv_run alone (through the
# package's internal bare call) and of pointvesk_run, on one open model
# (see bench/bindings-overhead).
library(pointvesk)
runs <- as.integer(commandArgs(trailingOnly = TRUE)[1])
outputs <- c("soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp", "daily_nee", "evapotransp", "soilc", "vegc",
             "tsoil_0")
m <- pointvesk_open("deciduous_forest_normal.ini")
invisible(pointvesk_run(m, outputs))
bare <- wrapped <- numeric(runs)
list <- paste(outputs, collapse = ",")
for (k in seq_len(runs)) {
  t0 <- as.numeric(Sys.time())
  .Call("pvr_bare_run", m$ptr, list, PACKAGE = "pointvesk")
  t1 <- as.numeric(Sys.time())
  invisible(pointvesk_run(m, outputs))
  t2 <- as.numeric(Sys.time())
  bare[k] <- t1 - t0
  wrapped[k] <- t2 - t1
}
cat(sprintf("%.4f %.4f\n", 1000 * stats::median(bare), 1000 * stats::median(wrapped)))
