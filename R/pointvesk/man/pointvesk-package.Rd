\name{pointvesk-package}
\alias{pointvesk-package}
\docType{package}
\title{Runs of the pointvesk Ecosystem Model in Memory}
\description{
  Runs a pointvesk case (an INI file, as the \code{pointvesk} program reads
  it) in memory through the C interface of \file{libpointvesk.so}, with
  values changed by name, and returns its daily outputs as a data frame.
  No file is written.

  \code{\link{pointvesk_run}} makes one run; \code{\link{pointvesk_open}}
  reads a case once for many runs (a calibration, a sensitivity study);
  \code{\link{pointvesk_outputs}} lists the output codes with their names
  and units; \code{\link{pointvesk_library}} names the library in use.
}
\details{
  The package is built against an installed \file{libpointvesk} (found
  through \code{pkg-config}, or the build folder's
  \file{pointvesk-uninstalled.pc} with \env{PKG_CONFIG_PATH} holding the
  build folder) or the library file \env{POINTVESK_LIB} names (with
  \env{POINTVESK_INCLUDE}, the folder of \file{pointvesk.h}). At load time
  a library named by \env{POINTVESK_LIB} is taken in place of the one the
  package was built against.

  The folder \file{extdata/deciduous_forest} of the installed package holds
  a small case for the examples: two years (2000-2001) of the deciduous
  broadleaf forest at Oak Ridge, Tennessee, on Daymet weather, started from
  the end state of its spinup.
}
\examples{
# The small case of the package, run from its folder (the INI file names
# its files relative to the working directory).
old <- setwd(system.file("extdata", "deciduous_forest", package = "pointvesk"))
ini <- "deciduous_forest.ini"
d <- pointvesk_run(ini, c("daily_gpp", "evapotransp"))
# yearly GPP (gC m-2) and evapotranspiration (mm)
rowsum(cbind(gpp = d$daily_gpp * 1000, et = d$evapotransp), d$year)
setwd(old)
}
\keyword{package}
