// The domains of the EPC values: the range outside which a value makes the
// physics meaningless (a negative conductance, rate or C:N ratio, a
// fraction above 1). The EPC reader refuses a value outside its domain, and
// the calibration refuses a prior that puts weight outside it. Values
// without an entry (the switches, days, temperatures, water potentials and
// the coefficients that may take either sign) have no domain.
#pragma once

#include <string>

struct epc_domain {
    int position;       // EPC value, from 1
    double lower;       // -inf: no lower bound
    double upper;       // +inf: no upper bound
    bool lower_open;    // the lower bound itself is outside
    bool upper_open;    // the upper bound itself is outside
    bool not_given;     // -9999 is also accepted (the value is not given)
    bool own_check;     // the reader's own test of this value covers the domain (with its own message)
};

// The domain of EPC value `position` (from 1); null when the value has none.
const epc_domain* epc_domain_of(int position);

// Every entry of the table, in file order.
const epc_domain* epc_domain_table(int* count);

// Whether x lies in the domain (NaN never does; -9999 does where allowed).
bool epc_domain_contains(const epc_domain& d, double x);

// Whether the whole interval [lo, hi] (infinite ends allowed) lies in the
// domain, leaving the -9999 exception aside.
bool epc_domain_contains_interval(const epc_domain& d, double lo, double hi);

// The domain in words: "at least 0", "above 0", "between 0 and 1", with
// ", or -9999 (not given)" where allowed.
std::string epc_domain_text(const epc_domain& d);
