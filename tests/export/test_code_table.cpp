// The table of output codes (src/run/output_codes.csv, embedded in the
// library): it agrees with the output map, its names are usable in every
// exported format, its units are valid UDUNITS, and the benchmarking
// aliases convert units as UDUNITS does.
#include <gtest/gtest.h>
#include <udunits2.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "base/message.h"
#include "export/benchmark_aliases.h"
#include "export/export_table.h"
#include "export/time_axis.h"
#include "run/output_map_init.h"

namespace {

// Checks the table of output codes against the output map and against UDUNITS, then the aliases
// that add_benchmark_aliases derives from such variables. Tests of the real table load it through
// output_code_table, while malformed tables go to parse_code_table as text so that the captured
// message can be read. The alias test builds one daily variable per code with known values, lets
// the aliases be appended behind them and compares the expected ones with a UDUNITS conversion. It
// ends with annual and partial tables, where fewer aliases may appear.
std::vector<code_info> table()
{
    std::vector<code_info> t;
    EXPECT_EQ(output_code_table(&t), 0);
    return t;
}

// The UDUNITS-2 unit system of the installed database, freed at the end.
struct Units {
    // Owned by this struct and freed in the destructor; a copy would free it twice, hence the
    // deleted copy operations.
    ut_system* sys;
    Units()
    {
        // By default UDUNITS prints its errors to stderr. With ut_ignore a bad unit shows up only
        // as a null result, which the tests report with the code it belongs to. It is set first so
        // that it also covers the reading of the database.
        ut_set_error_message_handler(ut_ignore);
        // A null path makes the library find its database itself. The result is null if that
        // fails, so a test should check sys before parsing.
        sys = ut_read_xml(nullptr);
    }
    ~Units() { ut_free_system(sys); }
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;
    // Null for a string that is no unit; otherwise the caller owns the result and must release it
    // with ut_free.
    ut_unit* parse(const std::string& s) const { return ut_parse(sys, s.c_str(), UT_ASCII); }
};

TEST(CodeTable, ListsExactlyTheCodesOfTheOutputMapWithTheirRecordAndVariable)
{
    const std::vector<code_info> t = table();
    std::set<int> in_table;
    for (const code_info& c : t) {
        in_table.insert(c.code);
        // Stops the test at an unassigned code, which has no variable to compare with:
        // output_code_variable gives null for 33 below.
        ASSERT_TRUE(output_code_assigned(c.code)) << c.code << " is not assigned in the output map";
        EXPECT_EQ(c.record, output_code_record(c.code)) << c.code;
        EXPECT_EQ(c.variable, output_code_variable(c.code)) << c.code;
    }
    // The loop above finds listed codes that the map lacks; this one runs over the whole range and
    // also finds assigned codes that the table lacks.
    for (int code = 0; code < OUTPUT_MAP_SIZE; ++code)
        EXPECT_EQ(in_table.count(code) == 1, output_code_assigned(code)) << code;
    // The set hides a code listed twice, but the row count does not. This number has to change
    // whenever a code is added or removed.
    EXPECT_EQ(t.size(), 570u);
    EXPECT_EQ(output_code_variable(651), std::string("tsoil[0]"));
    EXPECT_EQ(output_code_variable(33), nullptr);
}

TEST(CodeTable, NamesAreUniqueIdentifiersAndEveryCodeIsDescribed)
{
    // regex_match tests the whole name, so a variable's own spelling such as tsoil[0] would fail
    // on its brackets.
    const std::regex identifier("[A-Za-z][A-Za-z0-9_]*");
    std::set<std::string> names;
    for (const code_info& c : table()) {
        EXPECT_TRUE(std::regex_match(c.name, identifier)) << c.code << " " << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << "name " << c.name << " twice";
        EXPECT_GE(c.description.size(), 8u) << c.code;
        const std::set<std::string> elements = {"", "carbon", "nitrogen", "water"};
        EXPECT_TRUE(elements.count(c.element)) << c.code << " " << c.element;
        // The unit holds no element, so the long name must say it.
        if (!c.element.empty()) {
            EXPECT_NE(c.description.find(c.element), std::string::npos) << c.code;
        }
    }
}

TEST(CodeTable, UnitsAreValidUdunitsAndMassesArePerArea)
{
    Units u;
    ASSERT_NE(u.sys, nullptr);
    // Two references are needed because a pool and a flux differ by time: kg m-2 d-1 converts to
    // kg m-2 s-1 but not to kg m-2.
    ut_unit* area_mass = u.parse("kg m-2");
    ut_unit* area_flux = u.parse("kg m-2 s-1");
    for (const code_info& c : table()) {
        ut_unit* unit = u.parse(c.unit);
        // A null unit must not go on to ut_are_convertible, so the test stops here.
        ASSERT_NE(unit, nullptr) << c.code << ": \"" << c.unit << "\" is not a UDUNITS unit";
        // Pools and fluxes of an element are masses per area (specific leaf
        // area, area per mass, apart).
        if (!c.element.empty() && c.unit.find("kg-1") == std::string::npos) {
            EXPECT_TRUE(ut_are_convertible(unit, area_mass) || ut_are_convertible(unit, area_flux))
                << c.code << " " << c.unit;
        }
        ut_free(unit);
    }
    ut_free(area_mass);
    ut_free(area_flux);
}

TEST(CodeTable, TraceGasFluxesScaledByAMillionAreInMilligrams)
{
    const std::vector<code_info> t = table();
    // A milligram is a millionth of a kilogram, so the factor sits in the unit: 2e-6 kg m-2 d-1 is
    // stored as 2 mg m-2 d-1. Code 623 is not scaled and keeps kilograms.
    for (int code : {249, 250, 251, 461, 462, 463}) {
        const code_info* c = find_code(t, code);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->unit, "mg m-2 d-1") << code;
    }
    EXPECT_EQ(find_code(t, 462)->element, "nitrogen");
    EXPECT_EQ(find_code(t, 250)->element, "carbon");
    EXPECT_EQ(find_code(t, 623)->unit, "kg m-2 d-1");
}

TEST(CodeTable, MalformedTablesAreRefusedWithTheirLine)
{
    const std::string header = "code,record,variable,name,unit,element,description\n";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"wrong header", "code,record,variable,unit,element,name,description\n1,a,b,c,d,,e\n", "column 4"},
        {"missing field", header + "1,metv,prcp,prcp,kg m-2 d-1,water\n", "line 2"},
        {"open quote", header + "1,metv,prcp,prcp,kg m-2 d-1,water,\"rain\n", "line 2"},
        {"code not a number", header + "x1,metv,prcp,prcp,kg,water,rain\n", "x1"},
        {"codes out of order", header + "2,a,b,c,d,,e\n1,a,b,c,d,,e\n", "line 3"},
        {"no codes", header, "no codes"},
    };
    for (const auto& c : cases) {
        std::vector<code_info> t;
        std::string msg;
        message_capture cap(&msg);
        EXPECT_EQ(parse_code_table(c.text, &t), 1) << c.what;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
    std::vector<code_info> t;
    // The empty element is accepted, and the quoted description keeps its comma while each doubled
    // quote becomes one.
    ASSERT_EQ(parse_code_table(header + "7,metv,vpd,vpd,Pa,,\"deficit, \"\"daylight\"\"\"\n", &t), 0);
    EXPECT_EQ(t[0].description, "deficit, \"daylight\"");
}

// Every alias, formed from sources of value 1 in their table units, must
// equal what UDUNITS converts 1 (or 1 + 1) of the source unit to.
TEST(BenchmarkAliases, ConvertTheirSourcesAsUdunitsDoesAndKeepTheirNamesFree)
{
    const std::vector<code_info> t = table();
    export_table daily;
    daily.kind = output_kind::daily;
    daily.records = 2;
    for (const code_info& c : t) {
        export_variable v;
        v.name = c.name;
        v.unit = c.unit;
        v.code = c.code;
        // The checks below read the second record, where each source is 2. An alias of one source
        // therefore expects 2, ra with two sources 4, and cLitter with four pools 8.
        v.values = {1.0f, 2.0f};
        daily.vars.push_back(v);
    }
    // Aliases are appended, so this index parts the model's variables from them.
    const std::size_t nmodel = daily.vars.size();
    add_benchmark_aliases(&daily);
    ASSERT_GT(daily.vars.size(), nmodel);

    Units u;
    std::set<std::string> names;
    for (const code_info& c : t) names.insert(c.name);
    std::map<std::string, const export_variable*> alias;
    for (std::size_t k = nmodel; k < daily.vars.size(); ++k) {
        const export_variable& a = daily.vars[k];
        // Points into daily.vars, which must not grow or shrink while the map is in use; the later
        // cases work on copies.
        alias[a.name] = &a;
        EXPECT_FALSE(names.count(a.name)) << a.name << " is also a model variable";
        // An alias has no code of its own in the output map, which -1 marks.
        EXPECT_EQ(a.code, -1);
        EXPECT_FALSE(a.long_name.empty());
    }
    // Names, standard names and directions as the CMIP6 tables give them
    // (Lmon, Amon, Emon); the sum of the sources, each of value 2.
    const std::string up = "surface_upward_mass_flux_of_carbon_dioxide_expressed_as_carbon_due_to_";
    const struct {
        const char* alias;
        // One of the sources, whose unit is taken for the whole sum: 71 stands for all four litter
        // pools.
        int code;
        double sum;
        std::string standard_name;
        const char* positive;
    } expect[] = {
        {"gpp", 623, 2, "gross_primary_productivity_of_biomass_expressed_as_carbon", ""},
        {"npp", 620, 2, "net_primary_productivity_of_biomass_expressed_as_carbon", "down"},
        {"nee", 622, 2, "", ""},
        {"ra", 624, 4, up + "plant_respiration", "up"},
        {"rh", 626, 2, up + "heterotrophic_respiration", "up"},
        {"evspsbl", 34, 2, "water_evapotranspiration_flux", ""},
        {"tran", 43, 2, "transpiration_flux", "up"},
        {"lai", 509, 2, "leaf_area_index", ""},
        {"mrso", 20, 2, "mass_content_of_water_in_soil", ""},
        {"cSoil", 638, 2, "soil_mass_content_of_carbon", ""},
        {"cVeg", 636, 2, "vegetation_carbon_content", ""},
        {"cLitter", 71, 8, "litter_mass_content_of_carbon", ""},  // the four litter pools, no woody debris
        {"cCwd", 70, 2, "wood_debris_mass_content_of_carbon", ""},
    };
    for (const auto& e : expect) {
        ASSERT_TRUE(alias.count(e.alias)) << e.alias;
        const export_variable& a = *alias[e.alias];
        EXPECT_EQ(a.standard_name, e.standard_name) << e.alias;
        EXPECT_EQ(a.positive, e.positive) << e.alias;
        ut_unit* from = u.parse(find_code(t, e.code)->unit);
        ut_unit* to = u.parse(a.unit);
        // Keeps null or unrelated units away from ut_get_converter.
        ASSERT_TRUE(from && to && ut_are_convertible(from, to)) << e.alias << " " << a.unit;
        cv_converter* cv = ut_get_converter(from, to);
        // The tolerance is relative because the values are floats and a converted flux can be very
        // small.
        EXPECT_NEAR(a.values[1], cv_convert_double(cv, e.sum), 1e-6 * std::fabs(a.values[1])) << e.alias;
        cv_free(cv);
        ut_free(from);
        ut_free(to);
    }

    // Without the four pools, the litter is the model's litter total less
    // its coarse woody debris: 5 - 3.
    export_table totals;
    totals.kind = output_kind::annual;
    totals.records = 1;
    for (int code : {637, 70}) {
        export_variable v;
        v.name = find_code(t, code)->name;
        v.code = code;
        v.values = {code == 637 ? 5.0f : 3.0f};
        totals.vars.push_back(v);
    }
    add_benchmark_aliases(&totals);
    // Two sources and two aliases: cLitter from both, cCwd from code 70 alone.
    ASSERT_EQ(totals.vars.size(), 4u);
    EXPECT_EQ(totals.vars[2].name, "cLitter");
    EXPECT_EQ(totals.vars[2].values, std::vector<float>{2.0f});
    EXPECT_EQ(totals.vars[2].source, "litrc (code 637) - cwdc (code 70)");
    EXPECT_EQ(totals.vars[3].name, "cCwd");

    // End-of-year records are not time means: states only.
    export_table annual = daily;
    annual.kind = output_kind::annual;
    // The copy brought daily's aliases along; cutting back to the model's variables leaves only
    // what the annual call adds.
    annual.vars.resize(nmodel);
    add_benchmark_aliases(&annual);
    std::set<std::string> annual_aliases;
    for (std::size_t k = nmodel; k < annual.vars.size(); ++k) annual_aliases.insert(annual.vars[k].name);
    EXPECT_EQ(annual_aliases, (std::set<std::string>{"lai", "mrso", "cSoil", "cVeg", "cLitter", "cCwd"}));

    // An alias is formed only when its sources are there.
    export_table few;
    few.kind = output_kind::monthly;
    few.records = 1;
    few.vars = {daily.vars[0]};  // precipitation
    add_benchmark_aliases(&few);
    // Nothing is added: missing sources are not taken as zero.
    EXPECT_EQ(few.vars.size(), 1u);
}

}  // namespace
