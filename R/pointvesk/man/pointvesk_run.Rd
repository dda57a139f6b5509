\name{pointvesk_run}
\alias{pointvesk_run}
\title{One Run of a Case in Memory}
\description{
  Runs a case (an INI file) in memory and returns the daily values of the
  chosen outputs. Values of the EPC and INI files can be changed for this
  run by name. No file is written.
}
\usage{
pointvesk_run(ini, outputs, params = list())
}
\arguments{
  \item{ini}{the name of an INI file (opened for this run), or a model of
    \code{\link{pointvesk_open}} (opened once for many runs). Relative
    file names in the INI file are taken from the working directory, as
    the \code{pointvesk} program takes them.}
  \item{outputs}{the outputs to collect: names of the output code table
    (\code{"daily_gpp"}), codes (\code{623}, or \code{"623"}), or one text
    of them separated by commas. A code keeps its digits as the column's
    name. See \code{\link{pointvesk_outputs}}.}
  \item{params}{a named list of values changed for this run only: an EPC
    value by name (\code{gl_smax}) or by position (\code{"EPC:52"}), or a
    value of the INI file (\code{"SECTION:LINE[:TOKEN]"}: the value lines
    of the section counted from 1 after its keyword line, the values of the
    line from 1; \code{"SITE:1:3"} is the sand content of the third soil
    layer). Each value is one finite number,
    or one text for a file name or a line of values. The case itself is
    not changed: the next run starts from the files again.}
}
\value{
  A \code{data.frame} with one row per simulated day: \code{year},
  \code{yday} (the model's day of the year from 1, 365 days a year),
  \code{date} (the date of the day's weather record, as
  \code{pointvesk-export} dates it: a leap year keeps 29 February and drops
  31 December; \code{NA} for the days of a spinup), and one column per
  output. Attributes: \code{units} (UDUNITS syntax), \code{long_names} and
  \code{codes}, each named by column.
}
\section{Errors}{
  A case that cannot be read, an unknown output or value, a value out of
  its range and a failed run are R errors with the model's messages, which
  name the file, the line and the value.
}
\seealso{\code{\link{pointvesk_open}}, \code{\link{pointvesk_outputs}}}
\examples{
# The small case of the package, run from its folder (the INI file names
# its files relative to the working directory).
old <- setwd(system.file("extdata", "deciduous_forest", package = "pointvesk"))
ini <- "deciduous_forest.ini"
d <- pointvesk_run(ini, c("daily_gpp", "evapotransp"))
attr(d, "units")

# A lower maximum stomatal conductance (m s-1) and its yearly GPP (gC m-2).
low <- pointvesk_run(ini, "daily_gpp", params = list(gl_smax = 0.002))
cbind(default = tapply(d$daily_gpp, d$year, sum), low = tapply(low$daily_gpp, low$year, sum)) * 1000

# An error names what is wrong.
tryCatch(pointvesk_run(ini, "no_such_output"), error = conditionMessage)
setwd(old)
}
