# pointvesk_run against the program's own files, from the folder of a
# finished run of the deciduous example (spinup, normal run, exported CSV):
# every daily output equal to the binary file, the exporter's dates, params
# as the same edit on disk, and the model's errors as R errors.
# Environment: POINTVESK_BIN (the program); POINTVESK_CASE, the folder of
# the finished run when the working directory is not (R CMD check runs
# this file from a folder of its own: without both it skips).
library(pointvesk)

case <- Sys.getenv("POINTVESK_CASE")
if (nzchar(case)) setwd(case)
if (!nzchar(Sys.getenv("POINTVESK_BIN")) || !file.exists("deciduous_forest_normal.dayout")) {
  cat("skipped: POINTVESK_BIN and a finished run of the deciduous example (POINTVESK_CASE) are needed\n")
  quit(status = 0)
}

failures <- 0
passed <- 0
check <- function(ok, what) {
  if (isTRUE(ok)) {
    passed <<- passed + 1
  } else {
    failures <<- failures + 1
    message("FAILED: ", what)
  }
}
error_of <- function(expr) tryCatch({
  expr
  ""
}, error = function(e) conditionMessage(e))

ini <- "deciduous_forest_normal.ini"
outputs <- c("soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp", "daily_nee", "evapotransp", "soilc", "vegc",
             "651")
dayout <- function(folder) {
  f <- file.path(folder, "deciduous_forest_normal.dayout")
  matrix(readBin(f, "numeric", size = 4, n = file.size(f) / 4, endian = "little"), ncol = 10, byrow = TRUE)
}

# Every daily output, as the binary file holds it, dated as the exporter dates it.
d <- pointvesk_run(ini, outputs)
check(identical(names(d), c("year", "yday", "date", outputs)), "the columns are year, yday, date and the outputs")
check(nrow(d) == 4015, "eleven years of 365 days")
check(identical(unname(as.matrix(d[outputs])), dayout(".")), "every daily value equals the binary file's")
csv <- read.csv("deciduous_forest_normal_daily.csv", skip = 2, header = FALSE,
                col.names = names(read.csv("deciduous_forest_normal_daily.csv", nrows = 1, check.names = FALSE)),
                check.names = FALSE)
check(identical(d$year, csv$year), "the years of the exported CSV")
check(identical(d$yday, csv$doy), "yday counted from 1, as the CSV's doy")
check(identical(d$date, as.Date(csv$date)), "the dates of the exported CSV (29 February kept, 31 December dropped)")
check(as.Date("2000-02-29") %in% d$date && !(as.Date("2000-12-31") %in% d$date), "the Daymet rule in 2000")
check(identical(unname(attr(d, "units")[c("daily_gpp", "651")]), c("kg m-2 d-1", "degC")), "the units by column")

# params change the run as the same edit of the EPC and INI files does for the program.
case <- tempfile("case")
dir.create(case)
invisible(file.copy(c("../deciduous_forest", "../data"), case, recursive = TRUE))
edited <- file.path(case, "deciduous_forest")
epc <- readLines(file.path(edited, "deciduous_forest.epc"))
epc <- sub("^0.004        maximum stomatal", "0.0025       maximum stomatal", epc)
writeLines(epc, file.path(edited, "deciduous_forest.epc"))
text <- readLines(file.path(edited, ini))
text <- sub("^36.0133                             latitude", "40                                  latitude", text)
writeLines(text, file.path(edited, ini))
status <- local({
  old <- setwd(edited)
  on.exit(setwd(old))
  system2(Sys.getenv("POINTVESK_BIN"), ini, stdout = FALSE)
})
check(status == 0, "the program runs the edited case")
m <- pointvesk_open(ini)
changed <- pointvesk_run(m, outputs, params = list(gl_smax = 0.0025, "SITE:4" = 40))
check(identical(unname(as.matrix(changed[outputs])), dayout(edited)), "params give the edited case's binary file")
check(!identical(changed$daily_gpp, d$daily_gpp), "gl_smax changes the GPP")
check(identical(pointvesk_run(m, outputs), d), "a model runs again with nothing left of the last params")
again <- pointvesk_run(m, c(20, 3, 509, 623, 620, 622, 34, 638, 636, 651), list("EPC:52" = "0.0025", "SITE:4" = 40))
check(identical(unname(as.matrix(again[-(1:3)])), dayout(edited)), "codes, positions and values as text")
check(identical(names(again)[4], "20"), "a code stays its digits")

# The model's errors, and bad arguments.
errors <- list(
  list(quote(pointvesk_run(m, "no_such_output")), "no_such_output"),
  list(quote(pointvesk_run(m, c("daily_gpp", "daily_gpp"))), "twice"),
  list(quote(pointvesk_run(m, "daily_gpp", list(no_such_value = 1))), "no_such_value"),
  list(quote(pointvesk_run(m, "daily_gpp", list(gl_smax = c(1, 2)))), "one number"),
  list(quote(pointvesk_run(m, "daily_gpp", list(0.1))), "named"),
  list(quote(pointvesk_run(m, "daily_gpp", list(gl_smax = 0.004, gl_smax = 0.005))), "params gives gl_smax twice"),
  list(quote(pointvesk_run(m, "daily_gpp", list(gl_smax = Inf))), "finite"),
  list(quote(pointvesk_run(m, "daily_gpp", list(gl_smax = -0.001))), "gl_smax must be at least 0"),
  list(quote(pointvesk_run(m, "daily_gpp", list("MET_INPUT:1" = "missing.mtc"))), "missing.mtc"),
  list(quote(pointvesk_run("none.ini", "daily_gpp")), "none.ini")
)
for (e in errors) {
  msg <- error_of(eval(e[[1]]))
  check(grepl(e[[2]], msg, fixed = TRUE), paste0(deparse(e[[1]]), " fails naming ", e[[2]], ": ", msg))
}
check(nrow(pointvesk_run(m, "daily_gpp")) == 4015, "the model still runs after its errors")

cat(sprintf("%d passed, %d failed\n", passed, failures))
if (failures > 0) quit(status = 1)
