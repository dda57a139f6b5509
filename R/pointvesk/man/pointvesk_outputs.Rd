\name{pointvesk_outputs}
\alias{pointvesk_outputs}
\title{The Output Code Table}
\description{
  The model's output variables: every code with its name, unit and
  description, as \code{\link{pointvesk_run}} takes them.
}
\usage{
pointvesk_outputs()
}
\value{
  A \code{data.frame} with the columns \code{code} (integer), \code{name},
  \code{unit} (UDUNITS syntax) and \code{description}, one row per code.
}
\seealso{\code{\link{pointvesk_run}}}
\examples{
codes <- pointvesk_outputs()
nrow(codes)
codes[codes$name \%in\% c("daily_gpp", "evapotransp", "proj_lai"), ]
}
