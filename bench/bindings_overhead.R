# The median time [ms] of N calls of pointvesk_run on an open model (see
# bench/bindings-overhead).
library(pointvesk)
runs <- as.integer(commandArgs(trailingOnly = TRUE)[1])
outputs <- c("soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp", "daily_nee", "evapotransp", "soilc", "vegc",
             "tsoil_0")
m <- pointvesk_open("deciduous_forest_normal.ini")
invisible(pointvesk_run(m, outputs))
t <- numeric(runs)
for (k in seq_len(runs)) {
  t0 <- Sys.time()
  invisible(pointvesk_run(m, outputs))
  t[k] <- as.numeric(Sys.time()) - as.numeric(t0)
}
cat(sprintf("%.4f\n", 1000 * stats::median(t)))
