// Moving statistics against GSL, and their single-bar agreement.

#include "formula/functions/statistics.h"

#include <gsl/gsl_fit.h>
#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace Tarvo;

namespace {

const double NaN = invalidValue();
using Series = std::vector<double>;
using Fn = std::function<void(const Frame&, double*, const double*, const double*)>;

Series run(const Fn& fn, const Series& x, const Series& n)
{
    Series y(x.size() + 300, NaN);
    fn(Frame{int(x.size()), 0, true}, y.data(), x.data(), n.data());
    y.resize(x.size());
    return y;
}

}  // namespace

TEST(Statistics, SmallWindows)
{
    const Series x = {1, 2, 3}, three(3, 3.0);
    EXPECT_DOUBLE_EQ(run(devsq, x, three)[2], 2);
    EXPECT_DOUBLE_EQ(run(varp, x, three)[2], 2.0 / 3);
    EXPECT_DOUBLE_EQ(run(var, x, three)[2], 1);
    EXPECT_DOUBLE_EQ(run(stdev, x, three)[2], 1);
    EXPECT_DOUBLE_EQ(run(stdp, x, three)[2], std::sqrt(2.0 / 3));
    EXPECT_TRUE(std::isnan(run(devsq, x, three)[1]));

    const Series s = {2, 4, 6, 8}, four(4, 4.0);
    EXPECT_DOUBLE_EQ(run(slope, s, four)[3], 2);
    EXPECT_DOUBLE_EQ(run(forcast, s, four)[3], 8);
    const Series flat(4, 5.0);
    EXPECT_DOUBLE_EQ(run(forcast, flat, four)[3], 5);
    EXPECT_TRUE(std::isnan(run(slope, s, Series(4, 1.0))[3]));  // one point has no slope

    const Series gap = {1, 2, NaN, 4, 5, 6};
    const Series g = run(devsq, gap, Series(6, 3.0));
    EXPECT_TRUE(std::isnan(g[3]) && std::isnan(g[4]));
    EXPECT_DOUBLE_EQ(g[5], 2);
}

TEST(Statistics, RandomWindowsMatchGsl)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> v(-50, 150);
    const int n = 400;
    Series x(n);
    for (double& e : x)
        e = v(rng);
    for (int m : {2, 5, 20, 61}) {
        const Series period(n, m);
        const Series sv = run(var, x, period), pv = run(varp, x, period), sd = run(stdev, x, period);
        const Series sp = run(stdp, x, period), sl = run(slope, x, period), fc = run(forcast, x, period);
        std::vector<double> t(m);
        for (int k = 0; k < m; ++k)
            t[k] = k + 1;
        for (int i = m - 1; i < n; ++i) {
            const double* w = x.data() + i - m + 1;
            const double mean = gsl_stats_mean(w, 1, m);
            EXPECT_NEAR(sv[i], gsl_stats_variance_m(w, 1, m, mean), 1e-8) << m << " " << i;
            EXPECT_NEAR(pv[i], gsl_stats_variance_with_fixed_mean(w, 1, m, mean), 1e-8);
            EXPECT_NEAR(sd[i], gsl_stats_sd(w, 1, m), 1e-9);
            EXPECT_NEAR(sp[i], gsl_stats_sd_with_fixed_mean(w, 1, m, mean), 1e-9);
            double c0, c1, cov00, cov01, cov11, sumsq;
            gsl_fit_linear(t.data(), 1, w, 1, m, &c0, &c1, &cov00, &cov01, &cov11, &sumsq);
            EXPECT_NEAR(sl[i], c1, 1e-9);
            EXPECT_NEAR(fc[i], c0 + c1 * m, 1e-8);
        }
    }
}

TEST(Statistics, SingleBarRunAgreesWithWholeSeries)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> v(1, 9);
    const int n = 50;
    Series x(n);
    for (double& e : x)
        e = v(rng);
    x[0] = NaN;
    x[17] = NaN;
    Series varying(n);
    for (int i = 0; i < n; ++i)
        varying[i] = 1 + i % 5;
    const std::vector<Fn> fns = {devsq, varp, var, stdp, stdev, forcast, slope};
    for (const Fn& fn : fns) {
        for (const Series& p : {Series(n, 3.0), varying, Series(n, 0.0)}) {
            for (int i = 1; i < n; ++i) {
                Series y(n + 300, NaN), ref(n + 300, NaN);
                fn(Frame{i, 0, true}, y.data(), x.data(), p.data());
                fn(Frame{i + 1, i, false}, y.data(), x.data(), p.data());
                fn(Frame{i + 1, 0, true}, ref.data(), x.data(), p.data());
                if (std::isnan(ref[i]))
                    EXPECT_TRUE(std::isnan(y[i])) << i;
                else
                    EXPECT_NEAR(y[i], ref[i], 1e-12) << i;
            }
        }
    }
}
