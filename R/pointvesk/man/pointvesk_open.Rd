\name{pointvesk_open}
\alias{pointvesk_open}
\alias{print.pointvesk_model}
\title{A Case Opened Once for Many Runs}
\description{
  Reads a case (an INI file and the files it names) once and keeps it in
  memory: each \code{\link{pointvesk_run}} of the model then starts from
  it without reading the files again, which spares the time of a
  calibration or a sensitivity study of many runs.
}
\usage{
pointvesk_open(ini)
\method{print}{pointvesk_model}(x, ...)
}
\arguments{
  \item{ini}{the name of one INI file. Relative file names in it are taken
    from the working directory at this call.}
  \item{x}{a model of \code{pointvesk_open}.}
  \item{...}{not used.}
}
\value{
  \code{pointvesk_open}: a model (class \code{"pointvesk_model"}), for
  \code{\link{pointvesk_run}}. It is released when it is no longer
  referenced. \code{print} returns \code{x} invisibly.
}
\section{Errors}{
  An INI file that cannot be read, or a file it names, is an R error with
  the model's messages.
}
\seealso{\code{\link{pointvesk_run}}}
\examples{
# The small case of the package, run from its folder (the INI file names
# its files relative to the working directory).
old <- setwd(system.file("extdata", "deciduous_forest", package = "pointvesk"))
ini <- "deciduous_forest.ini"
m <- pointvesk_open(ini)
m
# The mean GPP (gC m-2 d-1) at three maximum stomatal conductances (m s-1).
sapply(c(0.002, 0.004, 0.006), function(g)
  mean(pointvesk_run(m, "daily_gpp", params = list(gl_smax = g))$daily_gpp) * 1000)
setwd(old)
}
