# Runs of a pointvesk case in memory through libpointvesk (pointvesk.h).

.onLoad <- function(libname, pkgname) {
  # A library named by POINTVESK_LIB at run time is loaded first, so that the
  # package's glue (linked against the library's soname) takes that one.
  lib <- Sys.getenv("POINTVESK_LIB")
  if (nzchar(lib)) {
    if (!file.exists(lib)) stop("POINTVESK_LIB names ", lib, ", which does not exist", call. = FALSE)
    dyn.load(lib, local = FALSE, now = TRUE)
  }
  library.dynam("pointvesk", pkgname, libname)
}

# Opens a case (an INI file) once, for many runs.
pointvesk_open <- function(ini) {
  if (!is.character(ini) || length(ini) != 1 || is.na(ini)) stop("ini must be the name of one INI file")
  model <- new.env(parent = emptyenv())
  model$ptr <- .Call("pvr_open", path.expand(ini), PACKAGE = "pointvesk")
  model$ini <- ini
  class(model) <- "pointvesk_model"
  model
}

print.pointvesk_model <- function(x, ...) {
  cat("<pointvesk model ", x$ini, ">\n", sep = "")
  invisible(x)
}

.labels <- function(outputs) {
  if (is.numeric(outputs)) {
    if (any(is.na(outputs)) || any(outputs != round(outputs))) stop("an output code is a whole number")
    outputs <- format(outputs, scientific = FALSE, trim = TRUE)
  }
  if (!is.character(outputs)) stop("outputs must be output names or codes, not ", class(outputs)[1])
  outputs <- trimws(unlist(strsplit(outputs, ",", fixed = TRUE)))
  if (length(outputs) == 0) stop("no output requested")
  if (any(is.na(outputs) | outputs == "")) stop("an empty output name")
  if (anyDuplicated(outputs)) stop("output ", outputs[anyDuplicated(outputs)], " requested twice")
  outputs
}

.params <- function(params) {
  if (is.null(params)) params <- list()
  if (!is.list(params) && !is.atomic(params)) stop("params must be a named list")
  params <- as.list(params)
  if (length(params) && (is.null(names(params)) || any(names(params) == "")))
    stop("every value of params must be named (an EPC value name, EPC:POSITION or SECTION:LINE[:TOKEN])")
  # A name given twice would run with its last value only.
  twice <- names(params)[duplicated(names(params))]
  if (length(twice)) stop("params gives ", twice[1], " twice")
  for (name in names(params)) {
    v <- params[[name]]
    ok <- length(v) == 1 && ((is.numeric(v) && !is.na(v)) || (is.character(v) && !is.na(v)))
    if (!ok) stop("the value of ", name, " must be one number (or one text for a file name or a line of values)")
    if (is.numeric(v) && !is.finite(v)) stop("the value of ", name, " is not a finite number")
  }
  params
}

# One run in memory: a data.frame of the daily values.
#
# ini: an INI file name (opened for this run) or a model of pointvesk_open
# (opened once for many runs). outputs: names or codes (a code stays its
# digits as the column's name). params: values changed for this run, by EPC
# value name ("gl_smax"), position ("EPC:52") or INI value
# ("SECTION:LINE[:TOKEN]"). Returns year, yday (from 1), date (the date of
# the day's weather record, as the exporter dates it; NA in a spinup) and
# one column per output, with their units in attr(, "units").
#
#   d <- pointvesk_run("deciduous_forest_normal.ini", c("daily_gpp", "evapotransp"),
#                      params = list(gl_smax = 0.005))
pointvesk_run <- function(ini, outputs, params = list()) {
  model <- if (inherits(ini, "pointvesk_model")) ini else pointvesk_open(ini)
  labels <- .labels(outputs)
  params <- .params(params)
  r <- .Call("pvr_run", model$ptr, labels, as.character(names(params)),
             lapply(params, function(v) if (is.character(v)) v else as.double(v)), model$year, PACKAGE = "pointvesk")
  # The days of a case seldom change between its runs: their dates are made
  # once (the call returns no dates when the years are those of model$year).
  if (!is.null(r$yday)) {
    date <- as.Date(sprintf("%04d-%02d-%02d", r$year, r$month, r$day))
    date[r$phase == 2L] <- NA  # a spinup day has no calendar date
    model$year <- r$year
    model$yday <- r$yday
    model$date <- date
  }
  if (!identical(model$labels_key, labels) || !identical(model$codes_key, r$codes)) {
    table <- .outputs()
    at <- match(r$codes, table$code)
    model$labels_key <- labels
    model$codes_key <- r$codes
    model$columns <- c("year", "yday", "date", labels)
    model$units <- stats::setNames(table$unit[at], labels)
    model$long_names <- stats::setNames(table$description[at], labels)
    model$codes <- stats::setNames(r$codes, labels)
  }
  structure(c(list(model$year, model$yday, model$date), r$values), names = model$columns, class = "data.frame",
            row.names = c(NA_integer_, -length(r$year)), units = model$units, long_names = model$long_names,
            codes = model$codes)
}

.cache <- new.env(parent = emptyenv())

.outputs <- function() {
  if (is.null(.cache$outputs)) {
    t <- .Call("pvr_outputs", PACKAGE = "pointvesk")
    .cache$outputs <- data.frame(code = t[[1]], name = t[[2]], unit = t[[3]], description = t[[4]],
                                 stringsAsFactors = FALSE)
  }
  .cache$outputs
}

# The output code table: code, name, unit (UDUNITS syntax), description.
pointvesk_outputs <- function() .outputs()

# The library's version and the file it was loaded from.
pointvesk_library <- function() {
  v <- .Call("pvr_library", PACKAGE = "pointvesk")
  list(version = v[1], path = v[2])
}
