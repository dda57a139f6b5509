// pointvesk behind the Basic Model Interface 2.0 (pointvesk_bmi.h).
#include "pointvesk_bmi.h"

#include <pointvesk.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pointvesk {

namespace {

// Drives one pointvesk model through the C interface and serves it as a day-stepped model whose
// variables are single doubles on a one-node scalar grid. Initialize opens the case, starts a run
// and fills vars_ with outputs, aliases, EPC parameters and weather; Update steps a day, and
// refresh then copies the model's numbers into vars_, where the getters read them. EPC values must
// be set before stepped_ becomes true, which happens at the first Update or the first weather
// value set. Finalize closes the model and empties vars_, after which Initialize may be called
// again. Failures are thrown as std::runtime_error.
constexpr int GRID = 0;  // the one grid: the site, a scalar

}  // namespace

Bmi::~Bmi()
{
    pv_close(model_);
}

// Joins the caller's text and the model's own message with a colon, then strips trailing line
// ends. The model stays open after the throw, so Finalize or the destructor still has to close it.
[[noreturn]] void Bmi::fail(const std::string& what) const
{
    std::string text = what;
    if (model_ != nullptr && pv_error(model_)[0] != '\0') text += ": " + std::string(pv_error(model_));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    throw std::runtime_error(text);
}

pv_model* Bmi::model()
{
    if (model_ == nullptr) throw std::runtime_error("pointvesk BMI: Initialize has not been called");
    return model_;
}

// A linear search in which the first match wins. Before Initialize and after Finalize vars_ is
// empty, so any name throws here.
Bmi::variable& Bmi::find(const std::string& name)
{
    for (variable& v : vars_)
        if (v.name == name) return v;
    throw std::runtime_error("pointvesk BMI: no variable " + name);
}

void Bmi::Initialize(std::string config_file)
{
    if (model_ != nullptr) throw std::runtime_error("pointvesk BMI: Initialize has been called already");
    model_ = pv_open(config_file.c_str());
    if (model_ == nullptr) throw std::runtime_error("pointvesk BMI: out of memory");
    if (pv_error(model_)[0] != '\0') {
        // The message is copied before pv_close because it belongs to the model. Resetting model_
        // lets Initialize be tried again and keeps the destructor from closing the same model
        // twice.
        const std::string e = pv_error(model_);
        pv_close(model_);
        model_ = nullptr;
        throw std::runtime_error("pointvesk BMI: the case " + config_file + " cannot be read: " + e);
    }
    // The outputs: the INI file's daily codes by name, then the aliases they form.
    const long ncodes = pv_selection(model_, nullptr, 0);
    // The first call, without a buffer, only gives the count; a count of zero or less leaves the
    // vector empty.
    std::vector<int> codes(static_cast<std::size_t>(ncodes > 0 ? ncodes : 0));
    if (ncodes > 0) pv_selection(model_, codes.data(), ncodes);
    std::string list;
    for (int code : codes) {
        for (int i = 0; i < pv_output_count(); ++i) {
            int c = -1;
            const char *name = nullptr, *unit = nullptr;
            pv_output_info(i, &c, &name, &unit, nullptr);
            if (c != code) continue;
            // A name already in vars_ is not added twice, as find could reach only the first
            // entry. Its code still goes into the selection list, so codes 34 and 623 give
            // "34,623".
            bool seen = false;
            for (const variable& v : vars_) seen = seen || v.name == name;
            if (!seen) vars_.push_back({name, unit, kind::output, NAN});
        }
        if (!list.empty()) list += ',';
        list += std::to_string(code);
    }
    // Selecting and starting come before the alias loop, since which aliases can be formed depends
    // on the outputs collected.
    if (pv_select(model_, list.c_str()) || pv_start(model_)) fail("pointvesk BMI: the run cannot start");
    for (int i = 0; i < pv_alias_count(); ++i) {
        const char *name = nullptr, *unit = nullptr;
        pv_alias_info(i, &name, &unit, nullptr, nullptr, nullptr, nullptr);
        // An alias is offered when the outputs collected form it.
        const bool formed = pv_alias_series(model_, name, nullptr, 0, nullptr) == 0;
        if (formed) vars_.push_back({name, unit, kind::output, NAN});
    }
    for (int i = 0; i < pv_param_count(); ++i) {
        const char *name = nullptr, *unit = nullptr;
        pv_param_info(i, &name, &unit, nullptr);
        vars_.push_back({name, unit, kind::param, NAN});
    }
    for (int i = 0; i < pv_weather_count(); ++i) {
        const char *name = nullptr, *unit = nullptr;
        pv_weather_info(i, &name, &unit, nullptr);
        vars_.push_back({name, unit, kind::weather, NAN});
    }
    double years = 0;
    pv_case_number(model_, "years", &years);
    // A spinup's length is not known beforehand, so its end stays at the largest double until
    // Update sees the run finish. Otherwise 11 years give 365 * 11 = 4015 days.
    end_ = std::strcmp(pv_case_text(model_, "run_type"), "spinup") == 0 ? std::numeric_limits<double>::max()
                                                                        : 365.0 * years;
    pv_case_number(model_, "longitude", &site_[0]);
    pv_case_number(model_, "latitude", &site_[1]);
    pv_case_number(model_, "elevation", &site_[2]);
    days_ = 0;
    // The run started above does not count as stepped: the first Update starts it anew, so EPC
    // values set in between take effect.
    stepped_ = false;
    refresh();
}

// The values the pointers of GetValuePtr point at.
void Bmi::refresh()
{
    // Values are overwritten in place and vars_ does not grow after Initialize, so pointers from
    // GetValuePtr hold until Finalize clears it.
    for (variable& v : vars_) {
        double x = NAN;
        switch (v.role) {
        case kind::output:
            // Before the first day there is no output to ask for, and the value stays NaN.
            if (days_ > 0 && pv_value(model_, v.name.c_str(), &x)) x = NAN;
            break;
        case kind::param:
            if (pv_get(model_, v.name.c_str(), &x)) x = NAN;
            break;
        case kind::weather:
            if (pv_day_weather(model_, v.name.c_str(), &x)) x = NAN;
            break;
        }
        v.value = x;
    }
}

void Bmi::Update()
{
    pv_model* m = model();
    if (pv_done(m)) throw std::runtime_error("pointvesk BMI: the run has ended");
    if (!stepped_) {
        // The EPC values set go into the run: it starts again with them.
        if (pv_start(m)) fail("pointvesk BMI: the run cannot start");
        stepped_ = true;
    }
    if (pv_step(m, 1)) fail("pointvesk BMI: the day failed");
    days_ += 1;
    // Replaces the planned end by the day actually reached, which gives a spinup a finite end
    // time.
    if (pv_done(m)) end_ = days_;
    refresh();
}

void Bmi::UpdateUntil(double time)
{
    model();
    // Written as a negation so that a NaN time is refused too. Only whole days are run: from day
    // 0, a time of 2.5 stops at day 2, while the 1e-9 lets 2.9999999999 count as day 3.
    if (!(time >= days_)) throw std::runtime_error("pointvesk BMI: UpdateUntil cannot go back in time");
    while (days_ + 1 <= time + 1e-9 && days_ < end_ && !pv_done(model_)) Update();
}

void Bmi::Finalize()
{
    pv_close(model_);
    // A null model_ is what model() and Initialize test, so later updates throw and a new
    // Initialize is accepted.
    model_ = nullptr;
    vars_.clear();
}

std::string Bmi::GetComponentName()
{
    return "pointvesk";
}

int Bmi::GetInputItemCount()
{
    int n = 0;
    for (const variable& v : vars_) n += v.role != kind::output;
    return n;
}

int Bmi::GetOutputItemCount()
{
    return static_cast<int>(vars_.size()) - GetInputItemCount();
}

std::vector<std::string> Bmi::GetInputVarNames()
{
    std::vector<std::string> names;
    for (const variable& v : vars_)
        if (v.role != kind::output) names.push_back(v.name);
    return names;
}

std::vector<std::string> Bmi::GetOutputVarNames()
{
    std::vector<std::string> names;
    for (const variable& v : vars_)
        if (v.role == kind::output) names.push_back(v.name);
    return names;
}

int Bmi::GetVarGrid(std::string name)
{
    find(name);
    return GRID;
}

std::string Bmi::GetVarType(std::string name)
{
    find(name);
    return "double";
}

std::string Bmi::GetVarUnits(std::string name)
{
    return find(name).unit;
}

int Bmi::GetVarItemsize(std::string name)
{
    find(name);
    return sizeof(double);
}

int Bmi::GetVarNbytes(std::string name)
{
    return GetVarItemsize(name) * GetGridSize(GRID);
}

std::string Bmi::GetVarLocation(std::string name)
{
    find(name);
    return "node";
}

double Bmi::GetCurrentTime()
{
    return days_;
}

double Bmi::GetStartTime()
{
    return 0.0;
}

double Bmi::GetEndTime()
{
    return end_;
}

std::string Bmi::GetTimeUnits()
{
    return "d";
}

double Bmi::GetTimeStep()
{
    return 1.0;
}

void Bmi::GetValue(std::string name, void* dest)
{
    std::memcpy(dest, &find(name).value, sizeof(double));
}

void* Bmi::GetValuePtr(std::string name)
{
    return &find(name).value;
}

// Indices are checked as they are copied, so entries before a bad index have already been written.
void Bmi::GetValueAtIndices(std::string name, void* dest, int* inds, int count)
{
    variable& v = find(name);
    for (int k = 0; k < count; ++k) {
        if (inds[k] != 0) throw std::runtime_error("pointvesk BMI: " + name + " has the one index 0");
        std::memcpy(static_cast<char*>(dest) + k * sizeof(double), &v.value, sizeof(double));
    }
}

void Bmi::SetValue(std::string name, void* src)
{
    variable& v = find(name);
    double x;
    // Copied bytewise, so src need not be aligned for a double.
    std::memcpy(&x, src, sizeof x);
    pv_model* m = model();
    switch (v.role) {
    case kind::output: throw std::runtime_error("pointvesk BMI: " + name + " is an output, not settable");
    case kind::param:
        if (stepped_) throw std::runtime_error("pointvesk BMI: the EPC value " + name + " is set before the first update");
        if (pv_set(m, name.c_str(), x)) fail("pointvesk BMI: " + name + " cannot be set");
        break;
    case kind::weather:
        // Weather is set on the current run, so that run must be started first; with stepped_
        // true, Update will not restart it and lose the value. From here on EPC values are
        // refused.
        if (!stepped_ && pv_start(m)) fail("pointvesk BMI: the run cannot start");
        stepped_ = true;  // the run holding the day's weather is the one stepped
        if (pv_set_day_weather(m, name.c_str(), x)) fail("pointvesk BMI: " + name + " cannot be set");
        break;
    }
    refresh();
}

void Bmi::SetValueAtIndices(std::string name, int* inds, int count, void* src)
{
    // Every index is checked before anything is set. They all name the same node, so the last
    // value wins: with count 3, the double at byte offset 16 is stored. A count of 0 sets nothing.
    for (int k = 0; k < count; ++k)
        if (inds[k] != 0) throw std::runtime_error("pointvesk BMI: " + name + " has the one index 0");
    if (count > 0) SetValue(name, static_cast<char*>(src) + (count - 1) * sizeof(double));
}

// Doubles as the grid check of the other grid functions, which call it for its exception on an id
// other than 0.
int Bmi::GetGridRank(const int grid)
{
    if (grid != GRID) throw std::runtime_error("pointvesk BMI: no grid " + std::to_string(grid));
    return 0;
}

int Bmi::GetGridSize(const int grid)
{
    GetGridRank(grid);
    return 1;
}

std::string Bmi::GetGridType(const int grid)
{
    GetGridRank(grid);
    return "scalar";
}

// A scalar grid has no dimensions: its shape, spacing and origin are empty.
void Bmi::GetGridShape(const int grid, int*)
{
    GetGridRank(grid);
}

void Bmi::GetGridSpacing(const int grid, double*)
{
    GetGridRank(grid);
}

void Bmi::GetGridOrigin(const int grid, double*)
{
    GetGridRank(grid);
}

// The one node: the site's longitude (NaN when the weather file names none),
// latitude and elevation.
void Bmi::GetGridX(const int grid, double* x)
{
    GetGridRank(grid);
    *x = site_[0];
}

void Bmi::GetGridY(const int grid, double* y)
{
    GetGridRank(grid);
    *y = site_[1];
}

void Bmi::GetGridZ(const int grid, double* z)
{
    GetGridRank(grid);
    *z = site_[2];
}

int Bmi::GetGridNodeCount(const int grid)
{
    return GetGridSize(grid);
}

int Bmi::GetGridEdgeCount(const int grid)
{
    GetGridRank(grid);
    return 0;
}

int Bmi::GetGridFaceCount(const int grid)
{
    GetGridRank(grid);
    return 0;
}

// With no edges or faces there is nothing to write, so the arrays of this and the next three
// functions are left untouched.
void Bmi::GetGridEdgeNodes(const int grid, int*)
{
    GetGridRank(grid);
}

void Bmi::GetGridFaceEdges(const int grid, int*)
{
    GetGridRank(grid);
}

void Bmi::GetGridFaceNodes(const int grid, int*)
{
    GetGridRank(grid);
}

void Bmi::GetGridNodesPerFace(const int grid, int*)
{
    GetGridRank(grid);
}

}  // namespace pointvesk
