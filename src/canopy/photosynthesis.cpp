// Net CO2 assimilation of one unit of leaf area of one leaf class: the
// Farquhar model for C3 leaves (Rubisco- and electron-transport-limited
// rates, each coupled to CO2 diffusion through the leaf conductance), with a
// C4 alternative in which PEP carboxylation raises the CO2 at Rubisco.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "canopy/canopy.h"
#include "base/message.h"

namespace {

constexpr double fnr = 7.16;          // g Rubisco per g N in Rubisco
constexpr double Kc25 = 404.0;        // [ubar]
constexpr double q10Kc = 2.1;
constexpr double Ko25 = 248.0;        // [mbar]
constexpr double q10Ko = 1.2;
constexpr double act25 = 3.6;         // [umol CO2 mg-1 Rubisco min-1]
constexpr double q10act = 2.4;
constexpr double pabs = 0.85;         // share of PPFD absorbed by photosynthetic tissue
constexpr double ppe = 2.6;           // photons absorbed per electron transported
constexpr double alphap = 0.1;        // initial slope of the PEP carboxylation light response
constexpr double fnp = 7.12;          // g PEP carboxylase per g N in PEP carboxylase
constexpr double actp = 438333.333;   // specific activity of PEP carboxylase
constexpr double Kp25 = 82.0;         // [ubar]
constexpr double Q10Kp = 2.1;
constexpr double Rbs = 0.00013;       // bundle-sheath resistance factor, times pa
constexpr double acclim_a = 2.59;     // acclimated Jmax:Vmax = a + b * tavg30
constexpr double acclim_b = -0.035;

constexpr double O2_FRACTION = 0.21;
constexpr double JV_RATIO = 1.97;     // Jmax:Vmax without acclimation
constexpr double THETA = 0.7;         // curvature of the light response of J
constexpr double GAMMA_FACTOR = 0.105;
constexpr double T_LOW = 15.0;        // [degC] below which the Q10s steepen
constexpr double LOW_T_FACTOR = 1.8;

// Smaller root (sqrt(b^2 - 4ac) - b) / 2a of a limited-rate quadratic
// (a < 0). A negative discriminant is reported and taken as 0, which keeps
// the rate finite while the caller stops the run.
double limited_rate(double a, double b, double c, int* status)
{
    double disc = b * b - 4.0 * a * c;
    if (disc < 0) {
        msg_printf("negative root error in psn routine\n");
        *status = 1;
        disc = 0.0;
    }
    return (std::sqrt(disc) - b) / (2.0 * a);
}

}  // namespace

namespace {

// q^((t - t0) / 10) as a power of 2 of the constant log2(q): exp2 costs
// less than pow and agrees with it to within a unit of the last digit.
double q10_power(double log2_q, double t, double t0)
{
    return std::exp2(log2_q * ((t - t0) / 10.0));
}

const double LOG2_Q10KO = std::log2(q10Ko);
const double LOG2_Q10KC = std::log2(q10Kc);
const double LOG2_Q10ACT = std::log2(q10act);
const double LOG2_Q10KC_LOW = std::log2(LOW_T_FACTOR * q10Kc);
const double LOG2_Q10ACT_LOW = std::log2(LOW_T_FACTOR * q10act);
const double LOG2_Q10KP = std::log2(Q10Kp);

}  // namespace

void psn_temperature(double t, int c3, psn_temperature_terms* terms)
{
    terms->t = t;
    terms->c3 = c3;
    terms->Ko = Ko25 * q10_power(LOG2_Q10KO, t, 25.0) * 100.0;  // mbar to Pa
    double Kc;
    double act;
    if (t > T_LOW) {
        Kc = Kc25 * q10_power(LOG2_Q10KC, t, 25.0);
        act = act25 * q10_power(LOG2_Q10ACT, t, 25.0);
    } else {
        // steeper response below 15 degC, joining the upper curve at 15 degC
        Kc = Kc25 * q10_power(LOG2_Q10KC_LOW, t, T_LOW) / q10Kc;
        act = act25 * q10_power(LOG2_Q10ACT_LOW, t, T_LOW) / q10act;
    }
    terms->Kc = Kc * 0.1;             // ubar to Pa
    terms->act = act * (1e6 / 60.0);  // per minute to per second, mg to kg Rubisco
    terms->Kp = c3 != 0 ? 0.0 : Kp25 * q10_power(LOG2_Q10KP, t, 25.0) * 0.1;
}

int photosynthesis(const epconst_struct* epc, const metvar_struct* metv, psn_struct* psn,
                   psn_temperature_terms* terms)
{
    int status = 0;
    const double t = psn->t;
    const double pa = psn->pa;
    const double co2 = psn->co2;
    const double g = psn->g;
    const double Rd = psn->dlmr;

    const double rbs = Rbs * pa;
    const double Ca = co2 * pa / 1e6;
    const double O2 = O2_FRACTION * pa;
    psn->O2 = O2;

    psn_temperature_terms own;
    if (terms == nullptr) terms = &own;
    if (!(terms->t == t && terms->c3 == psn->c3)) psn_temperature(t, psn->c3, terms);
    const double Ko = terms->Ko;
    const double Kc = terms->Kc;
    const double act = terms->act;
    psn->Ko = Ko;
    psn->Kc = Kc;
    psn->Ca = Ca;

    double gamma = GAMMA_FACTOR * Kc * O2 / Ko;
    psn->gamma = gamma;

    const double Vmax = psn->lnc * psn->flnr * fnr * act;
    psn->Vmax = Vmax;

    double Jmax = JV_RATIO * Vmax;
    if (epc->acclimation_flag == 2 || epc->acclimation_flag == 3) {
        const double acclim_rVJ = acclim_a + acclim_b * metv->tavg30_ra;
        Jmax = acclim_rVJ * Vmax;
    }
    psn->Jmax = Jmax;

    // electron transport: smaller root of 0.7 J^2 - (Jmax + I) J + Jmax I = 0
    const double I = pabs * psn->ppfd / ppe;
    {
        const double a = THETA;
        const double b = -Jmax - I;
        const double c = Jmax * I;
        psn->J = (-b - std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
    }
    const double J = psn->J;

    double Av;
    double Aj;
    if (psn->c3 != 0) {
        const double Kmix = Kc * (1.0 + O2 / Ko);
        if (g > 0) {
            double a = -1.0 / g;
            double b = Kmix + (Vmax - Rd) / g + Ca;
            double c = Vmax * (gamma - Ca) + Rd * (Ca + Kmix);
            Av = limited_rate(a, b, c, &status);

            a = -4.5 / g;
            b = 4.5 * Ca + 10.5 * gamma + J / g - 4.5 * Rd / g;
            c = J * (gamma - Ca) + Rd * (4.5 * Ca + 10.5 * gamma);
            Aj = limited_rate(a, b, c, &status);
        } else {
            // A closed leaf: the limits of both rates as g goes to 0. Net
            // exchange stops where the leaf can refix its own respiration;
            // otherwise the capacity at unlimited internal CO2 minus respiration.
            Av = std::min(0.0, Vmax - Rd);
            Aj = std::min(0.0, J / 4.5 - Rd);
        }
    } else {
        const double Kp = terms->Kp;

        // mesophyll CO2 and O2 at Rubisco [Pa]
        double Cm = co2 * 0.7 * (1.674 - 0.061294 * t + 0.001688 * t * t - 8.8741e-06 * t * t * t) / 0.73547;
        Cm = pa * Cm / 1e6;
        double Om = 210000.0 * (0.047 - 0.0013087 * t + 2.5603e-05 * t * t - 2.1441e-07 * t * t * t) / 0.026934;
        Om = pa * Om / 1e6;

        gamma = GAMMA_FACTOR * Kc * Om / Ko;
        psn->gamma = gamma;

        // PEP carboxylation: light-limited rate capped by its capacity Vpm
        const double Vpm = psn->lnc * psn->flnp * fnp * actp;
        const double x = alphap * psn->ppfd;
        const double V4m = (x == 0 || Vpm == 0) ? 0.0 : x / std::sqrt(1.0 + x * x / (Vpm * Vpm));
        const double V4 = V4m * Cm / (Cm + Kp);

        const double Kmix = Kc * (1.0 + Om / Ko);
        double a = -rbs;
        double b = (V4 + Vmax - Rd) * rbs + Cm + Kmix;
        double c = (Cm + rbs * V4 + Kmix) * Rd + (gamma - Cm - rbs * V4) * Vmax;
        Av = limited_rate(a, b, c, &status);

        a = -4.5 * rbs;
        b = 4.5 * Cm + 10.5 * gamma + (4.5 * V4 + J - 4.5 * Rd) * rbs;
        c = (4.5 * Cm + 4.5 * rbs * V4 + 10.5 * gamma) * Rd + (gamma - Cm - rbs * V4) * J;
        Aj = limited_rate(a, b, c, &status);
    }
    psn->Av = Av;
    psn->Aj = Aj;

    const double A = Aj > Av ? Av : Aj;
    psn->A = A;
    // no diffusion gradient is defined through a closed leaf
    psn->Ci = g > 0 ? Ca - A / g : Ca;
    return status;
}
