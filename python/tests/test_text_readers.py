"""The readers of the annual text file and of the log's results blocks, on
small files written as the model writes them."""

import pytest

import pointvesk

HEADER = """Annual summary output from Ormi Vimo v4
COLUMN1: simulation year
COLUMN2: ann_PRCP = annual total precipitation (mm/yr)
COLUMN3: ann_Tavg = annual average air temperature (deg C)
COLUMN4: max_LAI = annual maximum value of projected leaf area index (m2/m2)
COLUMN5: ann_ET = annual total evapotranspiration (mm/yr)
COLUMN6: ann_DP = annual total deep percolation (mm/yr)
COLUMN7: ann_NEE = annual net ecosystem exchange (positive: net source to the atmosphere; gC/m2/yr)
COLUMN8: ann_NBP = annual net biome production (positive: net gain; gC/m2/yr)
COLUMN9: ann_Cchg_SNSC = annual net change of ecosystem's carbon content caused by senescence (positive: net gain; gC/m2/yr)
COLUMN10: ann_Cchg_PLT = annual net change of ecosystem's carbon content caused by planting (positive: net gain; gC/m2/yr)
COLUMN11: ann_Cchg_THN = annual net change of ecosystem's carbon content caused by thinning (positive: net gain; gC/m2/yr)
COLUMN12: ann_Cchg_MOW = annual net change of ecosystem's carbon content caused by mowing (positive: net gain; gC/m2/yr)
COLUMN13: ann_Cchg_GRZ = annual net change of ecosystem's carbon content caused by grazing(positive: net gain; gC/m2/yr)
COLUMN14: ann_Cchg_HRV = annual net change of ecosystem's carbon content caused by harvesting (positive: net gain; gC/m2/yr)
COLUMN15: ann_Cchg_FRZ = annual net change of ecosystem's carbon content caused by fertilization (positive: net gain; gC/m2/yr)
COLUMN16: ann_N_plus_GRZ = annual total N input from grazing (gN/m2/yr)
COLUMN17: ann_N_plus_FRZ = annual total N input from fertilizing (gN/m2/yr)
{h}
COLUMN1  COLUMN2    COLUMN3    COLUMN4    COLUMN5    COLUMN6    COLUMN7    COLUMN8    COLUMN9    COLUMN10    COLUMN11    COLUMN12    COLUMN13    COLUMN14    COLUMN15   COLUMN16    COLUMN17
{h}
""".format(h="-" * 189)


def test_annual_text_file_by_year_with_the_headers_names_and_units(tmp_path):
    path = tmp_path / "a_ann.txt"
    path.write_text(HEADER + "2001    1309.00      14.48       5.76     877.04     436.81     -42.83      42.83"
                    + "       0.00" * 7 + "       1.50       0.00\n" + "2002" + "       1.00" * 16 + "\n")
    ann = pointvesk.read_annual_text(path)
    assert list(ann.index) == [2001, 2002]
    assert ann.shape == (2, 16)
    assert ann.loc[2001, "ann_ET"] == 877.04
    assert ann.loc[2001, "ann_N_plus_GRZ"] == 1.5
    assert ann.attrs["units"]["ann_NEE"] == "gC/m2/yr"
    assert ann.attrs["units"]["ann_Cchg_GRZ"] == "gC/m2/yr"
    assert ann.attrs["units"]["ann_Tavg"] == "deg C"


@pytest.mark.parametrize("body, message", [
    ("2001 1 2 3\n", "line 22 holds 4 values, not 17"),
    (None, "not an annual text file"),
])
def test_annual_text_file_that_is_not_one_is_refused(tmp_path, body, message):
    path = tmp_path / "b_ann.txt"
    path.write_text(HEADER + body if body else "just text\n")
    with pytest.raises(ValueError, match=message):
        pointvesk.read_annual_text(path)


SPINUP_LOG = """SPINUP RUN

Some important annual outputs
Mean annual GPP (gC/m2/year):                                 2232.6
Total soil carbon content (kgC/m2):                             12.4
 
Mean annual N-plus (spinup_daily_allocation) (gN/year):         5.97

spinyears = 891 

transient phase
Some important annual outputs
Mean annual GPP (gC/m2/year):                                 2300.1
Mean annual SWC in rootzone (m3/m3):                            0.43
 
SIMULATION STATUS [0 - failure; 1 - success]
1
"""


def test_log_results_of_a_spinup_and_its_transient_phase(tmp_path):
    path = tmp_path / "s.log"
    path.write_text(SPINUP_LOG)
    log = pointvesk.read_log_results(path)
    assert list(log.index) == ["spinup", "transient"]
    assert log.loc["spinup", "Mean annual GPP (gC/m2/year)"] == 2232.6
    assert log.loc["spinup", "Mean annual N-plus (spinup_daily_allocation) (gN/year)"] == 5.97
    assert log.loc["transient", "Mean annual GPP (gC/m2/year)"] == 2300.1
    assert log.attrs == {"status": 1, "spinyears": 891}


def test_log_of_a_failed_run_reports_status_zero(tmp_path):
    path = tmp_path / "f.log"
    path.write_text("NORMAL RUN\nERROR in reading restart file\nSIMULATION STATUS [0 - failure; 1 - success]\n0\n")
    log = pointvesk.read_log_results(path)
    assert log.empty
    assert log.attrs["status"] == 0
