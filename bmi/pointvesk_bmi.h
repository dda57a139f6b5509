// pointvesk behind the Basic Model Interface 2.0, over the C interface of
// libpointvesk (pointvesk.h) and nothing else of the model.
//
// Initialize takes an INI file, as the pointvesk program does, and starts a
// run in memory (no file is written). Time is in days from 0, one day a
// step; a normal run ends after its simulation years (a spinup run's end is
// not known until it has ended: the largest double till then). Every
// variable is one double on grid 0, a scalar grid of one point (the site).
// - Output variables: the INI file's daily outputs by their names in the
//   output code table ("daily_gpp", kg m-2 d-1), and the benchmarking
//   aliases those outputs form, by their CMIP names ("gpp", kg m-2 s-1), as
//   the exported NetCDF files name them. Their values are those of the last
//   day simulated (NaN before the first update), in double precision.
// - Input variables: the EPC values by name ("gl_smax", settable before the
//   first update only), and the weather of the day the next update
//   simulates ("tmax", "prcp", ...; pv_set_day_weather). Their values are
//   the EPC value in effect and the weather in effect (pv_day_weather).
// Units are in UDUNITS syntax. A failure throws std::runtime_error with the
// model's messages.
#pragma once

#include <string>
#include <vector>

#include "bmi.hxx"

struct pv_model;

namespace pointvesk {

class Bmi : public bmi::Bmi {
public:
    Bmi() = default;
    Bmi(const Bmi&) = delete;
    Bmi& operator=(const Bmi&) = delete;
    ~Bmi() override;

    void Initialize(std::string config_file) override;
    void Update() override;
    void UpdateUntil(double time) override;
    void Finalize() override;

    std::string GetComponentName() override;
    int GetInputItemCount() override;
    int GetOutputItemCount() override;
    std::vector<std::string> GetInputVarNames() override;
    std::vector<std::string> GetOutputVarNames() override;

    int GetVarGrid(std::string name) override;
    std::string GetVarType(std::string name) override;
    std::string GetVarUnits(std::string name) override;
    int GetVarItemsize(std::string name) override;
    int GetVarNbytes(std::string name) override;
    std::string GetVarLocation(std::string name) override;

    double GetCurrentTime() override;
    double GetStartTime() override;
    double GetEndTime() override;
    std::string GetTimeUnits() override;
    double GetTimeStep() override;

    void GetValue(std::string name, void* dest) override;
    void* GetValuePtr(std::string name) override;
    void GetValueAtIndices(std::string name, void* dest, int* inds, int count) override;
    void SetValue(std::string name, void* src) override;
    void SetValueAtIndices(std::string name, int* inds, int count, void* src) override;

    int GetGridRank(const int grid) override;
    int GetGridSize(const int grid) override;
    std::string GetGridType(const int grid) override;
    void GetGridShape(const int grid, int* shape) override;
    void GetGridSpacing(const int grid, double* spacing) override;
    void GetGridOrigin(const int grid, double* origin) override;
    void GetGridX(const int grid, double* x) override;
    void GetGridY(const int grid, double* y) override;
    void GetGridZ(const int grid, double* z) override;
    int GetGridNodeCount(const int grid) override;
    int GetGridEdgeCount(const int grid) override;
    int GetGridFaceCount(const int grid) override;
    void GetGridEdgeNodes(const int grid, int* edge_nodes) override;
    void GetGridFaceEdges(const int grid, int* face_edges) override;
    void GetGridFaceNodes(const int grid, int* face_nodes) override;
    void GetGridNodesPerFace(const int grid, int* nodes_per_face) override;

private:
    enum class kind { output, param, weather };
    struct variable {
        std::string name;
        std::string unit;
        kind role;
        double value;  // the value GetValuePtr points at, current after every call that changes it
    };

    pv_model* model_ = nullptr;
    std::vector<variable> vars_;  // the outputs, then the EPC values, then the weather
    double days_ = 0;             // days simulated
    double end_ = 0;
    bool stepped_ = false;        // an update has been made: the EPC values are fixed
    double site_[3] = {};         // longitude, latitude, elevation

    variable& find(const std::string& name);
    pv_model* model();
    void refresh();
    [[noreturn]] void fail(const std::string& what) const;
};

}  // namespace pointvesk
