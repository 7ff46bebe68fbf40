// Formulas through the compiler, the kernel and the plug-in loaded from the
// application's extern folder.

#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/fake_function_env.h"
#include "testing/iconv_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Series = std::vector<double>;

std::vector<tag_HISDAT> randomBars(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> step(0, 0.3);
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    double p = 20;
    for (int i = 0; i < n; ++i) {
        p = std::max(1.0, p + step(rng));
        bars[i].llTime = (20200101LL + i) * 1000000000LL;
        bars[i].dOpen = p - 0.1;
        bars[i].dClose = p;
        bars[i].dHigh = p + 0.4;
        bars[i].dLow = p - 0.5;
        bars[i].dVolume = 1000 + i;
    }
    return bars;
}

class EndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitialGlobalVar();
        RegisterDataIO(nullptr);
        InitialGlobalVar();
    }
    void SetUp() override { kernel = NewCalcKernel(); }
    void TearDown() override { DelCalcKernel(kernel); }

    // The series of output k after a whole calculation of script over bars.
    Series run(const char* script, const std::vector<tag_HISDAT>& bars, int k = 0)
    {
        EXPECT_TRUE(kernel->SetFormularScript(script)) << kernel->GetLastErr();
        std::vector<tag_HISDAT> copy(bars);
        kernel->InputData(0, kPeriodDay, 1, "600000", copy.data(), int(copy.size()), 0, nullptr, nullptr);
        EXPECT_TRUE(kernel->ReCalc());
        return output(k, int(bars.size()));
    }
    Series output(int k, int n)
    {
        int count = 0;
        OutVarInfo* out = kernel->GetOutPut(count);
        EXPECT_GT(count, k);
        if (out == nullptr || count <= k)
            return {};
        double* values;
        std::memcpy(&values, out[k].pData, sizeof values);
        return Series(values, values + n);
    }

    ICalcKernel* kernel = nullptr;
};

}  // namespace

TEST_F(EndToEnd, ThePluginRegistersItsRows)
{
    EXPECT_EQ(calvex::g_aRegFunc.size(), 293u);
    int count = 0;
    const FuncInfo* rows = GetFuncInfo(&count);
    bool ln = false, ma = false;
    for (int i = 0; i < count; ++i) {
        ln |= std::string(rows[i].pszName) == "LN" && std::string(rows[i].pszGroup) == "行情函数";
        ma |= std::string(rows[i].pszName) == "MA";
    }
    EXPECT_TRUE(ln);
    EXPECT_TRUE(ma);
}

TEST_F(EndToEnd, BlockNamesInAFormulaAreCompared)
{
    // Formula sources are GBK, and so are their text constants.
    const QByteArray script = orvex::testing::iconvBytes("B:INBLOCK('创业板');", "UTF-8", "GBK");
    ASSERT_TRUE(kernel->SetFormularScript(script.constData())) << kernel->GetLastErr();
    std::vector<tag_HISDAT> bars = randomBars(3, 5);
    kernel->InputData(0, kPeriodDay, 0, "300750", bars.data(), int(bars.size()), 0, nullptr, nullptr);
    ASSERT_TRUE(kernel->ReCalc());
    EXPECT_EQ(output(0, 3), Series(3, 1.0));
    kernel->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr);
    ASSERT_TRUE(kernel->ReCalc());
    EXPECT_EQ(output(0, 3), Series(3, 0.0));
}

TEST_F(EndToEnd, AveragesMatchPlainReferences)
{
    const std::vector<tag_HISDAT> bars = randomBars(500, 17);
    const Series ma5 = run("MA5:MA(CLOSE,5);", bars);
    const Series ema = run("E:EMA(CLOSE,12);", bars);
    const Series sma = run("S:SMA(CLOSE,7,2);", bars);
    ASSERT_EQ(ma5.size(), 500u);
    double e = bars[0].dClose, s = bars[0].dClose;
    for (int i = 0; i < 500; ++i) {
        if (i >= 4) {
            double sum = 0;
            for (int k = i - 4; k <= i; ++k)
                sum += bars[k].dClose;
            EXPECT_NEAR(ma5[i], sum / 5, 1e-9) << i;
        } else {
            EXPECT_TRUE(std::isnan(ma5[i])) << i;
        }
        if (i > 0) {
            e += 2.0 / 13 * (bars[i].dClose - e);
            s += 2.0 / 7 * (bars[i].dClose - s);
        }
        EXPECT_NEAR(ema[i], e, 1e-9) << i;
        EXPECT_NEAR(sma[i], s, 1e-9) << i;
    }
}

// A variable given a new value between two calls of the same text: the
// second call reads the new value (a one-argument call once gave the first
// call's line again).
TEST_F(EndToEnd, ACallAfterItsArgumentChangedReadsTheNewValue)
{
    const std::vector<tag_HISDAT> bars = randomBars(60, 11);
    const struct {
        const char *both, *first, *second;
    } cases[] = {
        {"A:=CLOSE; X:ABS(A); A:=OPEN*2; Y:ABS(A);", "X:ABS(CLOSE);", "Y:ABS(OPEN*2);"},
        {"A:=CLOSE; X:MA(A,5); A:=OPEN*2; Y:MA(A,5);", "X:MA(CLOSE,5);", "Y:MA(OPEN*2,5);"},
    };
    for (const auto& c : cases) {
        const Series x = run(c.both, bars, 0), y = output(1, int(bars.size()));
        const Series first = run(c.first, bars), second = run(c.second, bars);
        ASSERT_EQ(y.size(), bars.size()) << c.both;
        for (size_t i = 4; i < bars.size(); ++i) {
            EXPECT_EQ(x[i], first[i]) << c.both << " bar " << i;
            EXPECT_EQ(y[i], second[i]) << c.both << " bar " << i;
        }
    }
}

TEST_F(EndToEnd, UpdatingTheLastBarKeepsTheWholeSeriesValue)
{
    const std::vector<tag_HISDAT> bars = randomBars(120, 5);
    const char* script = "A:MA(CLOSE,5); B:EMA(CLOSE,12); C:HHV(HIGH,9); D:COUNT(CLOSE>OPEN,10); "
                         "E:XMA(CLOSE,7); F:STD(CLOSE,10);";
    std::vector<tag_HISDAT> first(bars.begin(), bars.end() - 1);
    const Series before = run(script, first);
    ASSERT_FALSE(before.empty());
    tag_HISDAT last = bars.back();
    EXPECT_GE(kernel->UpdateData(&last, int(bars.size()) - 1), 0);
    std::vector<Series> updated;
    for (int k = 0; k < 6; ++k)
        updated.push_back(output(k, int(bars.size())));

    ICalcKernel* whole = NewCalcKernel();
    EXPECT_TRUE(whole->SetFormularScript(script));
    std::vector<tag_HISDAT> copy(bars);
    whole->InputData(0, kPeriodDay, 1, "600000", copy.data(), int(copy.size()), 0, nullptr, nullptr);
    EXPECT_TRUE(whole->ReCalc());
    int count = 0;
    OutVarInfo* out = whole->GetOutPut(count);
    ASSERT_EQ(count, 6);
    for (int k = 0; k < 6; ++k) {
        double* values;
        std::memcpy(&values, out[k].pData, sizeof values);
        const int i = int(bars.size()) - 1;
        EXPECT_NEAR(updated[k][i], values[i], 1e-9) << "output " << k;
    }
    DelCalcKernel(whole);
}

TEST_F(EndToEnd, OneBarUpdateAgreesForEveryFunctionWithBothModes)
{
    const std::vector<tag_HISDAT> bars = randomBars(90, 23);
    const char* scripts[] = {
        "X:SMA(CLOSE,6,2);", "X:DMA(CLOSE,0.3);", "X:MEMA(CLOSE,6);", "X:EXPMEMA(CLOSE,6);",
        "X:XMA(CLOSE,5);", "X:BARSLAST(CLOSE>OPEN+0.05);", "X:BARSLASTCOUNT(CLOSE>REF(CLOSE,1));",
        "X:BARSSINCE(CLOSE>21);", "X:SUM(VOL,7);", "X:REF(CLOSE,3);", "X:LLVBARS(LOW,8);",
        "X:HHVBARS(HIGH,8);", "X:CROSS(CLOSE,MA(CLOSE,5));", "X:LONGCROSS(CLOSE,MA(CLOSE,5),2);",
        "X:AVEDEV(CLOSE,6);", "X:SUMBARS(VOL,5000);", "X:UPNDAY(CLOSE,2);", "X:NDAY(CLOSE,OPEN,2);",
        "X:EXIST(CLOSE>OPEN+0.05,4);", "X:EVERY(CLOSE>OPEN,2);", "X:LAST(CLOSE>OPEN,3,1);",
        "X:DEVSQ(CLOSE,5);", "X:VAR(CLOSE,5);", "X:SLOPE(CLOSE,6);", "X:FORCAST(CLOSE,6);",
        "X:BARSCOUNT(CLOSE);", "X:LLV(LOW,0);", "X:COUNT(CLOSE>OPEN,0);",
    };
    const int last = int(bars.size()) - 1;
    for (const char* script : scripts) {
        std::vector<tag_HISDAT> first(bars.begin(), bars.end() - 1);
        run(script, first);
        tag_HISDAT bar = bars.back();
        kernel->UpdateData(&bar, last);
        const Series updated = output(0, last + 1);
        const Series whole = run(script, bars);
        ASSERT_EQ(updated.size(), whole.size()) << script;
        if (std::isnan(whole[last]))
            EXPECT_TRUE(std::isnan(updated[last])) << script;
        else
            EXPECT_NEAR(updated[last], whole[last], 1e-9) << script;
    }
}

// The live road of a chart: closes about 10, a bad tick of 1e12, then ten
// equal closes, each bar appended through UpdateData and the tick's bar
// first seen at 10 and then changed. The line through the last two closes
// passes through the newest and its slope is their step, exactly, beside
// the tick and after it; ten equal closes have no spread at all.
TEST_F(EndToEnd, UpdatedBarsBesideABadTickKeepTheirLinesAndFlatRunsTheirZeros)
{
    const double closes[] = {10.0012, 9.9987, 10.0031, 9.9969, 10.0044, 1e12, 10.005570659816463, 10.0021,
                             9.9993,  10.0008, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    const int count = int(sizeof closes / sizeof closes[0]), tick = 5;
    std::vector<tag_HISDAT> bars = randomBars(count, 3);
    for (int i = 0; i < count; ++i)
        bars[size_t(i)].dOpen = bars[size_t(i)].dHigh = bars[size_t(i)].dLow = bars[size_t(i)].dClose = closes[i];
    const std::vector<tag_HISDAT> head(bars.begin(), bars.begin() + tick);
    run("F:FORCAST(CLOSE,2); S:SLOPE(CLOSE,2); D:STD(CLOSE,10); V:VARP(CLOSE,10);", head);
    auto check = [&](int i) {
        const Series f = output(0, i + 1), s = output(1, i + 1), d = output(2, i + 1), v = output(3, i + 1);
        ASSERT_EQ(f.size(), size_t(i + 1));
        EXPECT_EQ(f[size_t(i)], closes[i]) << "FORCAST at bar " << i;
        EXPECT_EQ(s[size_t(i)], closes[i] - closes[i - 1]) << "SLOPE at bar " << i;
        if (i == count - 1) {
            EXPECT_EQ(d[size_t(i)], 0.0) << "STD at bar " << i;
            EXPECT_EQ(v[size_t(i)], 0.0) << "VARP at bar " << i;
        }
    };
    tag_HISDAT early = bars[size_t(tick)];
    early.dOpen = early.dHigh = early.dLow = early.dClose = 10.0;
    ASSERT_EQ(kernel->UpdateData(&early, tick), tick + 1);
    for (int i = tick; i < count; ++i) {
        ASSERT_EQ(kernel->UpdateData(&bars[size_t(i)], i), i + 1);
        check(i);
    }
}

TEST_F(EndToEnd, IndexDataComesThroughTheRegisteredCallback)
{
    orvex::testing::ScriptedHostData io;
    std::vector<tag_HISDAT> index = randomBars(30, 2);
    io.answerBars(kPeriodDay, index);
    RegisterDataIO(io.callback());
    DelCalcKernel(kernel);
    kernel = NewCalcKernel();
    const Series c = run("I:INDEXC;", randomBars(30, 9));
    RegisterDataIO(nullptr);
    bool asked = false;
    for (const auto& r : io.log())
        asked |= r.code == "000001" && r.market == 1 && r.kind == kPeriodDay;
    EXPECT_TRUE(asked);
    ASSERT_EQ(c.size(), 30u);
    EXPECT_DOUBLE_EQ(c[29], index[29].dClose);
}

namespace {

// Daily bars on real trading days and the weekly bars made from them.
std::vector<tag_HISDAT> datedBars(int n, unsigned seed)
{
    std::vector<tag_HISDAT> bars = randomBars(n, seed);
    int y = 2021, m = 1, d = 4, weekday = 1;
    for (tag_HISDAT& b : bars) {
        b.llTime = (y * 10000LL + m * 100 + d) * 1000000000LL;
        do {
            weekday = weekday % 7 + 1;
            if (++d > 28) {
                d = 1;
                if (++m > 12)
                    m = 1, ++y;
            }
        } while (weekday > 5);
    }
    return bars;
}

std::vector<tag_HISDAT> weeksOf(const std::vector<tag_HISDAT>& days)
{
    std::vector<tag_HISDAT> weeks;
    for (size_t i = 0; i < days.size(); i += 5) {
        tag_HISDAT w = days[i];
        for (size_t k = i; k < std::min(days.size(), i + 5); ++k) {
            w.dHigh = std::max(w.dHigh, days[k].dHigh);
            w.dLow = std::min(w.dLow, days[k].dLow);
            w.dClose = days[k].dClose;
            w.llTime = days[k].llTime;
        }
        weeks.push_back(w);
    }
    return weeks;
}

std::vector<Series> outputs(ICalcKernel* k, int n)
{
    int count = 0;
    OutVarInfo* out = k->GetOutPut(count);
    std::vector<Series> all;
    for (int i = 0; out && i < count; ++i) {
        double* values;
        std::memcpy(&values, out[i].pData, sizeof values);
        all.emplace_back(values, values + n);
    }
    return all;
}

}  // namespace

// The report grid and the stock filter hand every listed series in with
// other = 1, the own series included; the result must equal own input.
TEST_F(EndToEnd, SeriesHandedInAsOtherDataComputeLikeOwnData)
{
    const std::vector<tag_HISDAT> days = datedBars(300, 23);
    const std::vector<tag_HISDAT> weeks = weeksOf(days);
    const char* scripts[] = {
        "M5:MA(CLOSE,5); DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);",
        "M5:MA(CLOSE,5); W:MA(CLOSE#WEEK,3); DIF:EMA(CLOSE,12)-EMA(CLOSE,26);",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ICalcKernel* own = NewCalcKernel();
        ICalcKernel* fed = NewCalcKernel();
        ASSERT_TRUE(own->SetFormularScript(script)) << own->GetLastErr();
        ASSERT_TRUE(fed->SetFormularScript(script)) << fed->GetLastErr();
        int listed = 0;
        CalcDataInfo* info = fed->GetCalcDataInfo(listed);
        ASSERT_GE(listed, 1);
        std::vector<CalcDataInfo> series(info, info + listed);

        std::vector<tag_HISDAT> d(days), w(weeks);
        ASSERT_EQ(own->InputData(0, kPeriodDay, 1, "600000", d.data(), int(d.size()), 0, nullptr, nullptr), 300);
        for (CalcDataInfo& s : series) {
            const bool weekly = s.nPeriod == kPeriodWeek;
            std::vector<tag_HISDAT>& bars = weekly ? w : d;
            const short period = weekly ? kPeriodWeek : kPeriodDay;
            if (weekly)
                own->InputData(1, period, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, &s);
            EXPECT_EQ(fed->InputData(1, period, 1, "600000", bars.data(), int(bars.size()), 1, nullptr, &s), 300);
        }
        ASSERT_TRUE(own->ReCalc());
        ASSERT_TRUE(fed->ReCalc());
        const std::vector<Series> a = outputs(own, 300), b = outputs(fed, 300);
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k)
            for (int i = 0; i < 300; ++i) {
                if (std::isnan(a[k][i]))
                    EXPECT_TRUE(std::isnan(b[k][i])) << k << " " << i;
                else
                    EXPECT_DOUBLE_EQ(a[k][i], b[k][i]) << k << " " << i;
            }
        EXPECT_FALSE(std::isnan(a[0][299]));
        DelCalcKernel(own);
        DelCalcKernel(fed);
    }
}
