// MET_INPUT section: opens the met file and skips its header lines.
#include <cctype>
#include <cstdio>

#include "inputs/inputs.h"
#include "base/message.h"

namespace {

// Longest header line taken: a file without line ends (a device, a binary
// file given by mistake) must not be read for ever.
constexpr long MAX_HEADER_LINE = 1L << 20;

// Skips one header line: white space (blank lines too) up to its first
// token, then everything to the end of that line. Returns 1 when the file
// ends before a token, 2 when the line is longer than MAX_HEADER_LINE.
int skip_header_line(std::FILE* fp)
{
    int c;
    while ((c = std::getc(fp)) != EOF && std::isspace(c)) {}
    if (c == EOF) return 1;
    for (long n = 0; c != EOF && c != '\n'; ++n) {
        if (n > MAX_HEADER_LINE) return 2;
        c = std::getc(fp);
    }
    return 0;
}

}  // namespace

int met_init(file init, point_struct* point, bool open_file)
{
    if (scan_keyword(init, "MET_INPUT", "Error reading keyword for met file: met_init()")) return 1;

    point->metf.folder = init.folder;
    if (!open_file) {
        // The weather comes from elsewhere: the name is kept for messages.
        if (scan_value(init, point->metf.name, 's', FILE_NAME_SIZE)) {
            msg_printf("Error reading filename from %s... Exiting\n", init.name);
            scan_failure_place(init, 's');
            return 1;
        }
    } else if (scan_open(init, &point->metf, 'i')) {
        print_line("Error opening met data file: met_init()");
        return 1;
    }

    int nhead = 0;
    if (scan_value(init, &nhead, 'i'))
        return scan_failed(init, 'i', "Error reading number of met file header lines: met_init()");
    point->metf_header_lines = nhead;
    if (!open_file) return 0;

    for (int k = 1; k <= nhead; ++k) {
        const int rc = skip_header_line(point->metf.ptr);
        if (rc == 1) msg_printf("Error reading string value from %s\n", point->metf.name);
        if (rc == 2) msg_printf("Header line #%d of %s is longer than %ld characters\n", k, point->metf.name, MAX_HEADER_LINE);
        if (rc) {
            msg_printf("Error reading met file header line #%d\n", k);
            return 1;
        }
    }
    return 0;
}
