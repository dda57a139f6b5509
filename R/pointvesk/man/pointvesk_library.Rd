\name{pointvesk_library}
\alias{pointvesk_library}
\title{The Library in Use}
\description{
  The version of \file{libpointvesk} the package runs and the file it was
  loaded from (the one \env{POINTVESK_LIB} names at load time, or else the
  one the package was built against).
}
\usage{
pointvesk_library()
}
\value{
  A list of \code{version} and \code{path}, both character.
}
\examples{
pointvesk_library()
}
