// Many sites: the site table's reading and refusals, the chunks of a table,
// and the scoreboard made from the sites' folders with benchmarks fitted on
// the other sites (hand-worked on synthetic sites).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "base/message.h"
#include "sites/site_job.h"
#include "sites/site_table.h"
#include "sites/sites_merge.h"
#include "sites/sites_run.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// The refusal cases lean on this column order and count: nine fields make '8 fields, but the
// header has 9' true, and lat as the third column gives 'columns 3 and 10'. There is no newline at
// the end, so a case can append further columns before closing the line.
constexpr const char* kHeader = "site,file,lat,lon,elev,utc_offset,plant,sand,silt";

class SiteTable : public ::testing::Test {
protected:
    // Each call overwrites the same sites.csv and empties the message text first, so a test sees
    // the messages of its latest read only.
    int read(const std::string& text, site_table* t, std::string* m)
    {
        pvtest::write_text(dir_.file("sites.csv"), text);
        m->clear();
        message_capture capture(m);
        return site_table_read(dir_.file("sites.csv"), t);
    }
    pvtest::TempDir dir_;
};

TEST_F(SiteTable, RowsWithPathsFromTheTablesFolderAndOverrides)
{
    site_table t;
    std::string m;
    ASSERT_EQ(read("# three towers\n"
                   "plant,site,file,lat,lon,elev,utc_offset,sand,silt,gl_smax,CO2_CONTROL:2\n"
                   "grassland,CN-Cng,data/cng.csv,44.59,123.5,138,8,40,40,,\n"
                   "evergreen_forest,FI-Hyy,/abs/hyy.csv,61.85,24.3,181,2,65,25,0.004,400\n"
                   "my/beech.epc,DK-Sor,sor.mtc,55.49,11.64,40,1,55,30,0.005,\n",
                   &t, &m),
              0)
        << m;
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].site, "CN-Cng");
    EXPECT_EQ(t.rows[0].line, 3);
    // A relative path is joined to the folder of the table, while file_text keeps what the table
    // says; the absolute path of the second row stays as it is.
    EXPECT_EQ(t.rows[0].file, (dir_.path() / "data/cng.csv").string());
    EXPECT_EQ(t.rows[0].file_text, "data/cng.csv");
    EXPECT_EQ(t.rows[0].plant, "grassland");
    // Both override cells of this row are empty, and an empty override cell adds no entry, unlike
    // an empty site column, which is refused.
    EXPECT_TRUE(t.rows[0].overrides.empty());
    EXPECT_EQ(t.rows[1].file, "/abs/hyy.csv");
    EXPECT_DOUBLE_EQ(t.rows[1].utc_offset, 2);
    ASSERT_EQ(t.rows[1].overrides.size(), 2u);
    // Overrides follow the order of their columns: gl_smax is a plant parameter (epc),
    // CO2_CONTROL:2 an ini value. The value stays as the text of the cell.
    EXPECT_EQ(t.rows[1].overrides[0].first.kind, param_kind::epc);
    EXPECT_EQ(t.rows[1].overrides[0].second, "0.004");
    EXPECT_EQ(t.rows[1].overrides[1].first.kind, param_kind::ini);
    // A plant given as a path is resolved against the table's folder like a data file; the bundled
    // name 'grassland' above stays a plain name.
    EXPECT_EQ(t.rows[2].plant, (dir_.path() / "my/beech.epc").string());
    EXPECT_DOUBLE_EQ(t.rows[2].sand, 55);
    // A row's fingerprint changes with any of its values.
    EXPECT_NE(t.rows[0].fingerprint, t.rows[1].fingerprint);
    // A copy is needed because the next read fills the same table again. Of the row's values only
    // silt changes, from 40 to 41.
    const std::string before = t.rows[0].fingerprint;
    ASSERT_EQ(read("plant,site,file,lat,lon,elev,utc_offset,sand,silt,gl_smax,CO2_CONTROL:2\n"
                   "grassland,CN-Cng,data/cng.csv,44.59,123.5,138,8,40,41,,\n",
                   &t, &m),
              0);
    EXPECT_NE(t.rows[0].fingerprint, before);
}

TEST_F(SiteTable, RefusesBadRowsNamingLineAndValue)
{
    const std::string h = std::string(kHeader) + "\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {h + "A,a.csv,50,10,100,1,grassland,40\n", "line 2: 8 fields, but the header has 9"},
        {h + "A,a.csv,50,10,100,1,grassland,40,40,1\n", "line 2: 10 fields, but the header has 9"},
        {h + "A,a.csv,,10,100,1,grassland,40,40\n", "line 2: no value in the column 'lat'"},
        {h + "A,a.csv,50,10,100,1,savanna,40,40\n", "line 2: unknown plant type 'savanna' (the bundled types are"},
        {h + "A,a.csv,95,10,100,1,grassland,40,40\n", "line 2: lat '95' is not a latitude from -90 to 90"},
        {h + "A,a.csv,50,10,100,015,grassland,40,40\n", "line 2: utc_offset '015' is not a UTC offset"},
        {h + "A,a.csv,50,0x10,100,1,grassland,40,40\n", "line 2: lon '0x10' is not a longitude"},
        {h + "A,a.csv,50,10,100,1,grassland,70,40\n", "line 2: sand 70 % and silt 40 % add up to more than 100 %"},
        {h + "A,a.csv,50,10,100,1,grassland,40,40\n\nA,b.csv,50,10,100,1,grassland,40,40\n",
         "line 4: the site 'A' is given twice"},
        {h + "my site,a.csv,50,10,100,1,grassland,40,40\n", "line 2: the site name 'my site' must be"},
        {h + "../up,a.csv,50,10,100,1,grassland,40,40\n", "line 2: the site name '../up' must be"},
        {"site,file,lat,lon,elev,plant,sand,silt\nA,a.csv,50,10,100,grassland,40,40\n", "no column 'utc_offset'"},
        {std::string(kHeader) + ",lat\n", "line 1: the column name 'lat' is given twice (columns 3 and 10)"},
        {std::string(kHeader) + ",gl_smax,EPC:52\n",
         "line 1: the columns 'gl_smax' and 'EPC:52' override the same value"},
        {std::string(kHeader) + ",leaf_colour\n", "line 1: the column 'leaf_colour' is neither a site column"},
        {std::string(kHeader) + ",gl_smax\nA,a.csv,50,10,100,1,grassland,40,40,fast\n",
         "line 2: the EPC value gl_smax 'fast' is not a number"},
        {h, "has no site after its header"},
    };
    for (const auto& c : cases) {
        site_table t;
        std::string m;
        EXPECT_EQ(read(c.text, &t, &m), 1) << c.text;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.text << "\n" << m;
        EXPECT_NE(m.find(dir_.file("sites.csv")), std::string::npos) << m;
    }
}

TEST(SiteChunks, EverySiteInExactlyOneChunk)
{
    // The pairs include fewer rows than chunks, such as 1 row in 16 chunks, where most chunks must
    // come out empty (b equal to e).
    for (std::size_t rows : {1u, 2u, 3u, 10u, 1001u})
        for (int n : {1, 2, 3, 7, 16}) {
            std::vector<int> seen(rows, 0);
            std::size_t last_end = 0;
            for (int i = 1; i <= n; ++i) {
                std::size_t b = 0, e = 0;
                // Chunks are numbered from 1 to n and cover the rows from b up to but not
                // including e, so each must begin where the one before ended.
                chunk_rows(rows, i, n, &b, &e);
                EXPECT_EQ(b, last_end) << rows << " rows, chunk " << i << "/" << n;
                for (std::size_t r = b; r < e; ++r) ++seen[r];
                last_end = e;
                // Keeps the chunks even: 1001 rows in 16 chunks allow at most 1001 / 16 + 1 = 63
                // rows in one.
                EXPECT_LE(e - b, rows / n + 1);
            }
            EXPECT_EQ(last_end, rows);
            for (int s : seen) EXPECT_EQ(s, 1);
        }
}

// Three synthetic sites on the same five days and weather; the fluxes
// depend on the shortwave radiation only: 1 + 0.01 SW at A and B, 2 + 0.01 SW
// at C; SW 0 100 200 300 400.
class SitesScoreboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        pvtest::write_text(dir_.file("sites.csv"), std::string(kHeader) +
                                                       "\nA,a.csv,50,10,100,1,grassland,40,40\n"
                                                       "B,b.csv,50,10,100,1,grassland,40,40\n"
                                                       "C,c.csv,50,10,100,1,grassland,40,40\n"
                                                       "D,d.csv,50,10,100,1,grassland,40,40\n"
                                                       "E,e.csv,50,10,100,1,grassland,40,40\n");
        std::string m;
        message_capture capture(&m);
        // The table has to be read before any folder is written, since write_site takes the
        // fingerprint and the folder from its rows.
        ASSERT_EQ(site_table_read(dir_.file("sites.csv"), &table_), 0) << m;
        opt_.out_dir = dir_.file("out");
        // TA and VPD are deliberately no linear function of SW or of each other; collinear
        // regressors would give no fit with three of them.
        const double sw[5] = {0, 100, 200, 300, 400}, ta[5] = {1, 3, 2, 5, 4}, vpd[5] = {100, 50, 300, 200, 400};
        const double offset[3] = {1, 1, 2};
        for (int s = 0; s < 3; ++s) {
            std::ostringstream pairs;
            pairs << "year,doy,SW_IN,TA,VPD,GPP_obs,GPP_model\n";
            for (int d = 0; d < 5; ++d)
                pairs << "2001," << d + 1 << "," << sw[d] << "," << ta[d] << "," << vpd[d] << ","
                      << offset[s] + 0.01 * sw[d] << "," << 1 + 0.01 * sw[d] + (d == 0 ? 1 : 0) << "\n";
            write_site(table_.rows[s], "ok", pairs.str());
        }
        // D gets a status other than ok and no pairs file. E gets no folder at all.
        write_site(table_.rows[3], "d.csv:7: malformed number 'x' in column 'TA_F'", "");
    }
    // Imitates the folder a site's run leaves behind. The fingerprint in the row line ties the
    // folder to its table row; an empty pairs text writes no pairs file.
    void write_site(const site_row& row, const std::string& status, const std::string& pairs)
    {
        fs::create_directories(site_folder(opt_, row));
        pvtest::write_text(site_status_file(opt_, row), "status: " + status + "\nrow: " + row.fingerprint + "\n");
        if (!pairs.empty()) pvtest::write_text(site_pairs_file(opt_, row), pairs);
    }
    // Merges the folders as they stand now, so a test can change one and call it again. It returns
    // the scoreboard split into fields, with the column names as row 0, and leaves the summary in
    // summary_.
    std::vector<std::vector<std::string>> merge()
    {
        std::string csv, summary, m;
        {
            message_capture capture(&m);
            EXPECT_EQ(sites_merge(table_, opt_, &csv, &summary), 0) << m;
        }
        summary_ = summary;
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(csv);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::string field;
            bool quoted = false;
            for (char c : line) {
                // A comma between quotes belongs to the field, so a status message containing
                // commas stays in one column; the quotes themselves are dropped.
                if (c == '"') quoted = !quoted;
                else if (c == ',' && !quoted) {
                    f.push_back(field);
                    field.clear();
                } else field += c;
            }
            // The last field has no comma after it and is added here, even when empty, so that the
            // field count stays right.
            f.push_back(field);
            rows.push_back(f);
        }
        return rows;
    }
    pvtest::TempDir dir_;
    site_table table_;
    sites_options opt_;
    std::string summary_;
};

TEST_F(SitesScoreboard, BenchmarksFittedOnTheOtherSites)
{
    const auto rows = merge();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].size(), 15u);
    // A, B and C: three scales each; D failed; E never ran.
    ASSERT_EQ(rows.size(), 1u + 3 * 3 + 2);
    // Rows follow the table's order, three scales to a scored site: A has rows 1 to 3, B 4 to 6, C
    // 7 to 9, then one row each for D (10) and E (11).
    const auto& a = rows[1];
    EXPECT_EQ(a[0], "A");
    EXPECT_EQ(a[1], "GPP");
    EXPECT_EQ(a[2], "daily");
    EXPECT_EQ(a[3], "5");
    // Fitted on B and C: 1.5 + 0.01 SW, half a unit off every day at A:
    // NME 5 x 0.5 / (2 + 1 + 0 + 1 + 2); TA and VPD add nothing.
    EXPECT_NEAR(std::stod(a[12]), 2.5 / 6, 1e-12);
    // B and C share their weather, so the plane through both is the same 1.5 + 0.01 SW with zero
    // slopes for TA and VPD.
    EXPECT_NEAR(std::stod(a[13]), 2.5 / 6, 1e-12);
    // The model is 1 too high on the first day: NME 1 / 6.
    EXPECT_NEAR(std::stod(a[8]), 1.0 / 6, 1e-12);
    EXPECT_EQ(a[14], "ok");
    // C, fitted on A and B: 1 + 0.01 SW, 1 below every day: NME 5 / 6.
    const auto& c = rows[7];
    EXPECT_EQ(c[0], "C");
    EXPECT_NEAR(std::stod(c[12]), 5.0 / 6, 1e-12);
    // Five days make no month.
    EXPECT_EQ(rows[2][2], "monthly");
    EXPECT_EQ(rows[2][3], "0");
    EXPECT_EQ(rows[10][0], "D");
    EXPECT_EQ(rows[10][14], "d.csv:7: malformed number 'x' in column 'TA_F'");
    // A site without scores still gets a row, with no variable and the reason in the last column.
    EXPECT_EQ(rows[10][1], "");
    EXPECT_EQ(rows[11][0], "E");
    // rfind with position 0 finds the text only at the very start of the field.
    EXPECT_EQ(rows[11][14].rfind("not run: no complete folder", 0), 0u) << rows[11][14];
    EXPECT_EQ(summary_, "5 sites: 3 scored, 1 failed, 1 not run\n");

    // A file under E's name holds no site: said so, not as a folder missing.
    pvtest::write_text(site_folder(opt_, table_.rows[4]), "weather");
    const auto again = merge();
    EXPECT_EQ(again[11][14], "not run: " + site_folder(opt_, table_.rows[4]) + " is a file, not a site's folder");
}

TEST_F(SitesScoreboard, AFolderFromAnotherRowIsNotTaken)
{
    // B's row changed after its folder was made: its results are stale.
    pvtest::write_text(site_status_file(opt_, table_.rows[1]), "status: ok\nrow: an older row\n");
    const auto rows = merge();
    // B drops from three rows to one, but A's three still come first, so row 4 is B's. Its line is
    // 3: the header, A, then B.
    EXPECT_EQ(rows[4][0], "B");
    EXPECT_NE(rows[4][14].find("was made from another row of the site table (line 3)"), std::string::npos)
        << rows[4][14];
    // A is now fitted on C alone: 2 + 0.01 SW, 1 above every day.
    EXPECT_NEAR(std::stod(rows[1][12]), 5.0 / 6, 1e-12);
}

}  // namespace
