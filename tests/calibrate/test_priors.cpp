// Priors: what PRIORS.csv may say, the domains they must keep, their
// densities and draws.
#include <gtest/gtest.h>

#include <cmath>

#include "base/message.h"
#include "calibrate/priors.h"

namespace {

// Parses a priors file; the messages go to *why.
int parse(const std::string& text, std::vector<prior_spec>* p, std::string* why)
{
    message_capture capture(why);
    std::vector<csv_row> rows;
    if (csv_parse(text, "priors.csv", &rows)) return 1;
    return priors_parse(rows, "priors.csv", p);
}

prior_spec one(const std::string& row)
{
    std::vector<prior_spec> p;
    std::string why;
    EXPECT_EQ(parse("name,distribution,a,b,lower,upper\n" + row + "\n", &p, &why), 0) << why;
    return p.empty() ? prior_spec{} : p[0];
}

// Integral of the density over [lo, hi] by the midpoint rule.
double mass(const prior_spec& p, double lo, double hi, int n = 200000)
{
    double s = 0;
    const double h = (hi - lo) / n;
    for (int i = 0; i < n; ++i) s += std::exp(prior_log_density(p, lo + (i + 0.5) * h));
    return s * h;
}

struct BadPrior {
    const char* rows;     // after the header name,distribution,a,b,lower,upper
    const char* message;  // part of the message
};

TEST(Priors, BadPriorsAreRefusedNamingFileLineAndReason)
{
    const BadPrior cases[] = {
        {"no_such_value,uniform,0,1,,", "line 2: no_such_value is no EPC value name"},
        {"SITE:0,uniform,0,1,,", "line 2: SITE:0: the line and token"},
        {"n_stressdays_crit,uniform,3,9,,", "n_stressdays_crit is a whole number"},
        {"gl_smax,uniform,-0.001,0.01,,", "the uniform prior of gl_smax covers [-0.001, 0.01], outside the domain of "
                                          "gl_smax: at least 0"},
        {"flnr,uniform,0.05,1.2,,", "outside the domain of flnr: between 0 and 1"},
        {"avg_proj_sla,uniform,0,40,,", "covers [0, 40], outside the domain of avg_proj_sla: above 0"},
        {"flnr,lognormal,-2.5,0.4,,", "the lognormal prior of flnr covers (0, inf), outside the domain of flnr"},
        {"flnr,normal,0.1,0.05,-0.1,", "the lower bound -0.1 lies outside the domain of flnr"},
        {"gl_smax,fixed,-1,,,", "the fixed value -1 lies outside the domain of gl_smax: at least 0"},
        {"ar1:GPP,uniform,0,1,,", "outside the domain of ar1:GPP: above -1 and below 1"},
        {"model_sd:GPP,normal,-1,0.5,,-0.1", "the upper bound -0.1 lies outside the domain of model_sd:GPP"},
        {"model_sd:LE,uniform,0,1,,", "model_sd needs a daily series"},
        {"gl_smax,uniform,0.01,0.002,,", "a uniform prior needs a < b"},
        {"gl_smax,normal,0.006,0,,", "the standard deviation b must be above 0"},
        {"gl_smax,normal,0.006,inf,,", "b = \"inf\" is no finite number"},
        // Draws at 10 sd would overflow (exp(-5 + 10 * 9) > 3.4e38) or be no float.
        {"gl_smax,lognormal,-5,9,,", "the lognormal prior of gl_smax reaches beyond 88.7228 in the logarithm within "
                                     "ten standard deviations"},
        {"gl_smax,lognormal,-5,1e308,,", "reaches beyond 88.7228 in the logarithm"},
        {"SITE:3,normal,279,1e38,,", "the normal prior of SITE:3 reaches beyond 3.40282e+38 within"},
        {"gl_smax,uniform,nan,0.01,,", "a = \"nan\" is no finite number"},
        {"gl_smax,uniform,0.002,0.01,0.005,0.004", "lower 0.005 must be below upper 0.004"},
        {"gl_smax,triangular,0,1,,", "distribution \"triangular\" is none of"},
        {"gl_smax,normal,-1,0.001,,", "puts no weight between 0 and inf"},
        {"gl_smax,uniform,0.002,0.01,,\nEPC:52,uniform,0.002,0.01,,", "line 3: EPC:52 has a prior already (line 2)"},
        {"gl_smax,uniform,0.002,0.01\n", "line 2: 4 fields, the header has 6"},
        {"gl_smax,fixed,0.006,,,", "gives no parameter to calibrate"},
    };
    for (const BadPrior& c : cases) {
        std::vector<prior_spec> p;
        std::string why;
        EXPECT_EQ(parse(std::string("name,distribution,a,b,lower,upper\n") + c.rows + "\n", &p, &why), 1) << c.rows;
        EXPECT_NE(why.find(c.message), std::string::npos) << c.rows << "\n" << why;
        EXPECT_EQ(why.rfind("Error", 0), 0u) << why;
    }
    std::vector<prior_spec> p;
    std::string why;
    EXPECT_EQ(parse("parameter,distribution,a,b\n", &p, &why), 1);
    EXPECT_NE(why.find("must start with the header name,distribution,a,b"), std::string::npos);
}

TEST(Priors, SupportsKeepTheDomain)
{
    // A normal prior without bounds of its own is truncated by the domain.
    const prior_spec flnr = one("flnr,normal,0.1,0.5,,");
    EXPECT_EQ(flnr.lower, 0);
    EXPECT_EQ(flnr.upper, 1);
    // Open ends stay open: a lognormal or truncated normal of the specific
    // leaf area never reaches 0.
    const prior_spec sla = one("avg_proj_sla,normal,24,10,,");
    EXPECT_EQ(sla.lower, 0);
    EXPECT_TRUE(sla.lower_open);
    EXPECT_EQ(prior_log_density(sla, 0), -HUGE_VAL);
    EXPECT_TRUE(std::isfinite(prior_log_density(sla, 1e-9)));
    const prior_spec ln = one("flnr,lognormal,-2.5,0.4,,1");
    EXPECT_EQ(ln.upper, 1);
    // An INI value has no domain; the error model's values have theirs.
    const prior_spec site = one("SITE:3,normal,300,50,,");
    EXPECT_TRUE(std::isinf(site.lower) && std::isinf(site.upper));
    EXPECT_EQ(site.param.section, "SITE");
    EXPECT_EQ(one("model_sd:ET,normal,0,1,,").lower, 0);
    const prior_spec ar = one("ar1:ET,uniform,0,0.95,,");
    EXPECT_EQ(ar.role, prior_role::ar1);
    EXPECT_EQ(ar.series, "ET");
    // The four-column header is enough without bounds.
    std::vector<prior_spec> p;
    std::string why;
    ASSERT_EQ(parse("name,distribution,a,b\ngl_smax,uniform,0.002,0.01\nleaf_cn,fixed,28,\n", &p, &why), 0) << why;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].kind, prior_kind::fixed);
}

TEST(Priors, DensitiesIntegrateToOneOverTheirSupport)
{
    // uniform: 1 / (b - a)
    const prior_spec u = one("gl_smax,uniform,0.002,0.01,,");
    EXPECT_NEAR(prior_log_density(u, 0.005), -std::log(0.008), 1e-12);
    EXPECT_EQ(prior_log_density(u, 0.0101), -HUGE_VAL);
    // normal far from the domain's edges: the untruncated density,
    // -ln(sd) - ln(sqrt(2 pi)) at the mean
    const prior_spec n = one("SITE:3,normal,300,50,,");
    EXPECT_NEAR(prior_log_density(n, 300), -std::log(50.0) - 0.5 * std::log(2 * M_PI), 1e-12);
    EXPECT_NEAR(prior_log_density(n, 400), -2 - std::log(50.0) - 0.5 * std::log(2 * M_PI), 1e-12);
    // lognormal: -z^2/2 - ln x - ln b - ln sqrt(2 pi), z = (ln x - a) / b
    const prior_spec l = one("gl_smax,lognormal,-5,0.5,,");
    const double x = 0.01, z = (std::log(x) + 5) / 0.5;
    EXPECT_NEAR(prior_log_density(l, x), -0.5 * z * z - std::log(x) - std::log(0.5) - 0.5 * std::log(2 * M_PI), 1e-12);
    // Truncated ones integrate to 1 over what is left.
    EXPECT_NEAR(mass(one("flnr,normal,0.1,0.5,,"), 0, 1), 1, 1e-6);
    EXPECT_NEAR(mass(one("flnr,lognormal,-1,1,,1"), 0, 1), 1, 1e-4);
    EXPECT_NEAR(mass(one("gl_smax,normal,0.006,0.004,0.002,0.008"), 0.002, 0.008), 1, 1e-6);
}

TEST(Priors, DrawsFollowTheDistribution)
{
    random_stream r;
    random_seed(&r, 3);
    struct Case {
        const char* row;
        double mean;  // of the (truncated) distribution
        double tol;
    };
    // Truncated normal mean: m + s (phi(alpha) - phi(beta)) / (Phi(beta) - Phi(alpha));
    // for mean 0.1, sd 0.5 on [0, 1]: alpha = -0.2, beta = 1.8, phi(-0.2) = 0.391043,
    // phi(1.8) = 0.078950, Phi(1.8) - Phi(-0.2) = 0.964070 - 0.420740 = 0.543330,
    // mean = 0.1 + 0.5 x 0.312093 / 0.543330 = 0.387204.
    const Case cases[] = {
        {"gl_smax,uniform,0.002,0.01,,", 0.006, 2e-5},
        {"flnr,normal,0.1,0.5,,", 0.387204, 3e-3},
        {"gl_smax,lognormal,-5,0.5,,", std::exp(-5 + 0.125), 6e-5},  // exp(a + b^2 / 2)
    };
    for (const Case& c : cases) {
        const prior_spec p = one(c.row);
        double s = 0;
        const int n = 100000;
        for (int i = 0; i < n; ++i) {
            const double x = prior_draw(p, &r);
            ASSERT_TRUE(std::isfinite(prior_log_density(p, x))) << c.row << " " << x;
            s += x;
        }
        EXPECT_NEAR(s / n, c.mean, c.tol) << c.row;
    }
    prior_spec fixed;
    fixed.kind = prior_kind::fixed;
    fixed.a = 0.004;
    EXPECT_EQ(prior_draw(fixed, &r), 0.004);
}

}  // namespace
