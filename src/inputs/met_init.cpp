// MET_INPUT section: opens the met file and skips its header lines.
#include <cctype>
#include <cstdio>

#include "inputs/inputs.h"
#include "message.h"

namespace {

// Skips one header line: white space (blank lines too) up to its first
// token, then everything to the end of that line, whatever its length.
// Returns false when the file ends before a token.
bool skip_header_line(std::FILE* fp)
{
    int c;
    while ((c = std::getc(fp)) != EOF && std::isspace(c)) {}
    if (c == EOF) return false;
    while (c != EOF && c != '\n') c = std::getc(fp);
    return true;
}

}  // namespace

int met_init(file init, point_struct* point)
{
    if (scan_keyword(init, "MET_INPUT", "Error reading keyword for met file: met_init()")) return 1;

    if (scan_open(init, &point->metf, 'i')) {
        print_line("Error opening met data file: met_init()");
        return 1;
    }

    int nhead = 0;
    if (scan_value(init, &nhead, 'i'))
        return scan_failed(init, 'i', "Error reading number of met file header lines: met_init()");

    for (int k = 1; k <= nhead; ++k) {
        if (!skip_header_line(point->metf.ptr)) {
            msg_printf("Error reading string value from %s\n", point->metf.name);
            msg_printf("Error reading met file header line #%d\n", k);
            return 1;
        }
    }
    return 0;
}
