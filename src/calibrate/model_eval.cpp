// The model behind a calibration: one in-memory ensemble member per
// evaluation.
#include "calibrate/model_eval.h"

#include "base/text_io.h"

namespace {

// An epc value goes by position as a number, others as text with a pointer to p. The pointer
// refers to the setup's own vectors, which must stay unchanged while the overrides are in use.
void add_value(const param_spec& p, double v, member_overrides* o)
{
    if (p.kind == param_kind::epc) o->epc.push_back({p.epc_position, v});
    else o->ini.push_back({&p, format_number(v)});
}

}  // namespace

int model_evaluate(const model_setup& m, const std::vector<double>& x, member_outcome* out)
{
    member_overrides o;
    if (!x.empty()) {
        for (std::size_t i = 0; i < m.fixed_params.size(); ++i) add_value(m.fixed_params[i], m.fixed_values[i], &o);
        for (std::size_t i = 0; i < m.params.size(); ++i) add_value(m.params[i], x[m.x_index[i]], &o);
    }
    return member_run(*m.base, o, m.plan, out);
}
