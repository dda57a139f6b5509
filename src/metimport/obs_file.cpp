// The daily observation file of a flux tower import: one CSV row a day of
// the met file, empty where the source gives no value.
#include "metimport/obs_file.h"

#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "base/temp_file.h"

namespace {

void field(std::string* s, double v)
{
    *s += ',';
    if (std::isnan(v)) return;
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    *s += t;
}

}  // namespace

int obs_file_text(const std::vector<obs_day_struct>& obs, std::string* text)
{
    std::string s = "year,doy,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc\n";
    constexpr const char* names[9] = {"GPP", "GPP_qc", "NEE", "NEE_qc", "ET", "ET_qc", "GPP_unc", "NEE_unc", "ET_unc"};
    for (const obs_day_struct& o : obs) {
        s += std::to_string(o.year) + "," + std::to_string(o.yday);
        int k = 0;
        for (double v : {o.gpp, o.gpp_qc, o.nee, o.nee_qc, o.et, o.et_qc, o.gpp_unc, o.nee_unc, o.et_unc}) {
            // An empty field is a day without a value; an infinite one is no number.
            if (std::isinf(v)) {
                msg_printf("Error: the %s of day %d of %d is not finite; the observation file is not written\n",
                           names[k], o.yday, o.year);
                return 1;
            }
            field(&s, v);
            ++k;
        }
        s += '\n';
    }
    *text = std::move(s);
    return 0;
}

int obs_file_write(const std::string& path, const std::vector<obs_day_struct>& obs)
{
    std::string text;
    if (obs_file_text(obs, &text)) return 1;
    return write_file_atomic(path, text);
}
