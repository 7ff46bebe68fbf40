// Functions that read the environment: bars, time, snapshot, texts, maths
// and drawing copies.

#include "formula/functions/entries.h"
#include "testing/iconv_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Tarvo;

namespace {

const double NaN = invalidValue();

struct Bars {
    explicit Bars(int n, bool whole = true) : bars(n + 300), result(n + 300, NaN)
    {
        env.nDataNum = n;
        env.pHisDat = bars.data();
        env.bWholeCalc = whole ? 1 : 0;
        std::strcpy(env.szCode, "600000");
        env.nSetCode = 1;
    }
    ICalcEnviron env;
    std::vector<tag_HISDAT> bars;
    std::vector<double> result;
};

// Snapshot answers: level k of each book side holds a recognisable value.
int snapshotIo(const char*, short, short kind, void* buffer, int count, int64_t, int64_t, char adjust, void*)
{
    EXPECT_EQ(kind, kReqSnapshot);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(adjust, 1);
    auto* rec = static_cast<unsigned char*>(buffer);
    for (int k = 0; k < 10; ++k) {
        const double bid = 10 + k, ask = 20 + k, bidVol = 100 + k, askVol = 200 + k, buy = 77;
        std::memcpy(rec + kSnapshotBidPrice + 8 * k, &bid, 8);
        std::memcpy(rec + kSnapshotAskPrice + 8 * k, &ask, 8);
        std::memcpy(rec + kSnapshotBidVol + 8 * k, &bidVol, 8);
        std::memcpy(rec + kSnapshotAskVol + 8 * k, &askVol, 8);
        std::memcpy(rec + kSnapshotBuyVol, &buy, 8);
    }
    return 1;
}

}  // namespace

TEST(EnvFunctions, TimeOfABar)
{
    Bars b(2);
    b.bars[0].llTime = 20240115LL * 1000000000LL + 9 * 10000000LL + 35 * 100000LL;
    b.bars[1].llTime = 20240114LL * 1000000000LL;
    const struct { long (*fn)(E*, D*); double bar0; double bar1; } cases[] = {
        {Sys_DATE, 20240115, 20240114}, {f_Time, 93500, 0}, {f_Weekday, 1, 0}, {f_Year, 2024, 2024},
        {f_Month, 1, 1}, {f_Day, 15, 14}, {f_Hour, 9, 0}, {f_Minute, 35, 0}, {f_CurTDDate, 20240114, 20240114},
    };
    for (const auto& c : cases) {
        std::fill(b.result.begin(), b.result.end(), NaN);
        c.fn(&b.env, b.result.data());
        EXPECT_EQ(b.result[0], c.bar0);
        EXPECT_EQ(b.result[1], c.bar1);
    }
}

TEST(EnvFunctions, ColoursAndTexts)
{
    Bars b(3);
    double r[] = {255, 255, 255}, zero[] = {0, 0, 0}, blue[] = {255, 255, 255};
    f_rgb(&b.env, b.result.data(), r, zero, zero);
    EXPECT_EQ(b.result[0], 16711680);
    EXPECT_EQ(b.result[2], 16711680);
    f_rgb(&b.env, b.result.data(), zero, zero, blue);
    EXPECT_EQ(b.result[1], 255);

    char text[256];
    double n[] = {0.12345, 9, 9}, two[] = {2, 2, 2};
    f_NumtoStr(&b.env, text, n, two);
    EXPECT_STREQ(text, "0.12");
    double a[] = {1, 2, NaN};
    f_Con2Str(&b.env, text, a, two);
    EXPECT_STREQ(text, "0.00");
    double huge[] = {1e9, 1e9, 1e9}, negative[] = {-5, -5, -5}, bad[] = {NaN, NaN, NaN};
    f_NumtoStr(&b.env, text, n, huge);
    EXPECT_EQ(std::string(text), "0.12345000000000000417");
    f_NumtoStr(&b.env, text, n, negative);
    EXPECT_STREQ(text, "0");
    f_NumtoStr(&b.env, text, n, bad);
    EXPECT_STREQ(text, "0");
    double big[] = {1e300, 0, 0};
    f_NumtoStr(&b.env, text, big, two);
    EXPECT_EQ(std::strlen(text), 255u);

    std::string longText(400, 'x');
    f_StrCat(&b.env, text, longText.c_str(), "y");
    EXPECT_EQ(std::strlen(text), 255u);
    f_StrCat(&b.env, text, "ab", "cd");
    EXPECT_STREQ(text, "abcd");
}

TEST(EnvFunctions, MathsWriteWhatTheLibraryGives)
{
    Bars b(3);
    double x[] = {-1, NaN, 1};
    b.result[1] = 123;
    f_sqrt(&b.env, b.result.data(), x);
    EXPECT_TRUE(std::isnan(b.result[0]));
    EXPECT_EQ(b.result[1], 123);
    f_exp(&b.env, b.result.data(), x);
    EXPECT_DOUBLE_EQ(b.result[2], std::exp(1.0));
    double hundred[] = {100, 100, 100};
    f_log10(&b.env, b.result.data(), hundred);
    EXPECT_DOUBLE_EQ(b.result[0], 2);
    double y[] = {3, 3, NaN};
    f_fmod(&b.env, b.result.data(), hundred, y);
    EXPECT_DOUBLE_EQ(b.result[0], 1);
    EXPECT_DOUBLE_EQ(b.result[2], 2);  // not written: y is NaN there
}

TEST(EnvFunctions, BarValuesAndClassification)
{
    Bars b(2);
    b.bars[0].dVolume = 1000;
    b.bars[1].dVolume = 500;
    Sys_Vol(&b.env, b.result.data());
    EXPECT_EQ(b.result[0], 10);
    b.env.nSetCode = 3;
    Sys_Vol(&b.env, b.result.data());
    EXPECT_EQ(b.result[1], 500);

    Bars empty(0);
    ISLASTBAR(&empty.env, empty.result.data());
    EXPECT_EQ(empty.result[0], 1);

    Bars c(1);
    c.env.nSetCode = 0;
    std::strcpy(c.env.szCode, "300750");
    // Formula texts are GBK.
    const QByteArray growth = orvex::testing::iconvBytes("创业板", "UTF-8", "GBK");
    InBlock(&c.env, c.result.data(), growth.constData());
    EXPECT_EQ(c.result[0], 1);
    InBlock(&c.env, c.result.data(), "创业板");
    EXPECT_EQ(c.result[0], 0);
    InBlock(&c.env, c.result.data(), orvex::testing::iconvBytes("沪深300", "UTF-8", "GBK").constData());
    EXPECT_EQ(c.result[0], 0);
    std::strcpy(c.env.szCode, "600000");
    c.env.nSetCode = 1;
    InBlock(&c.env, c.result.data(), orvex::testing::iconvBytes("上海A股", "UTF-8", "GBK").constData());
    EXPECT_EQ(c.result[0], 1);
    c.env.nSetCode = 0;
    std::strcpy(c.env.szCode, "300750");

    const struct { int period; double periodValue; double dataType; } periods[] = {
        {7, 0, 1}, {0, 1, 2}, {4, 5, 6}, {10, 10, NaN}, {21, NaN, -1}, {12, NaN, NaN}};
    for (const auto& p : periods) {
        c.env.nPeriod = p.period;
        f_GetPeriod(&c.env, c.result.data());
        EXPECT_TRUE(c.result[0] == p.periodValue || (std::isnan(p.periodValue) && std::isnan(c.result[0])));
        DataType(&c.env, c.result.data());
        EXPECT_TRUE(c.result[0] == p.dataType || (std::isnan(p.dataType) && std::isnan(c.result[0])));
    }
}

TEST(EnvFunctions, ScanningAndPriceLimits)
{
    Bars b(7);
    double x[] = {NaN, NaN, NaN, 5, 7, 7, 6};
    Sys_HN(&b.env, b.result.data(), x);
    const double hn[] = {NaN, NaN, NaN, 0, 0, 1, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(b.result[i] == hn[i] || (std::isnan(hn[i]) && std::isnan(b.result[i]))) << i;
    double last[] = {1, 2, 3, 4, 5, 9, NaN};
    Sys_CONST(&b.env, b.result.data(), last);
    EXPECT_EQ(b.result[0], 9);

    Bars s(3, false);
    s.env.nCurPos = 2;
    double ten[] = {10, 10, 10}, rate[] = {0.1, 0.1, 0.1};
    f_DTPrice(&s.env, s.result.data(), ten, rate);
    EXPECT_DOUBLE_EQ(s.result[2], 9);
    EXPECT_TRUE(std::isnan(s.result[1]));
}

TEST(EnvFunctions, SnapshotLevels)
{
    Bars b(2);
    b.env.pfnDataIO = snapshotIo;
    const struct { long (*fn)(E*, D*, D*); double level; double want; } cases[] = {
        {AskPrice, 0, 20}, {AskPrice, 1, 20}, {AskPrice, 5.5, 24}, {AskPrice, 40, 29},
        {BidPrice, 2, 11}, {BidVol, 3, 102}, {AskVol, 10, 209}, {BuyVol, 0, 77},
    };
    for (const auto& c : cases) {
        double n[] = {c.level, c.level};
        c.fn(&b.env, b.result.data(), n);
        EXPECT_EQ(b.result[1], c.want) << c.level;
    }
    b.env.pfnDataIO = nullptr;
    double one[] = {1, 1};
    AskPrice(&b.env, b.result.data(), one);
    EXPECT_EQ(b.result[0], 0);
}

TEST(EnvFunctions, DrawingCopiesFollowTheCopyString)
{
    Bars b(3);
    double x[] = {1, 2, 3}, y[] = {4, 5, 6};
    char text[256] = "label";
    double outX[3] = {NaN, NaN, NaN}, outY[3] = {NaN, NaN, NaN};
    char outText[256] = {};
    void* args[] = {x, y, text};
    void* outs[] = {outX, outY, outText};
    f_drawtextabs(&b.env, outs, args);
    EXPECT_EQ(outX[0], 1);
    EXPECT_TRUE(std::isnan(outX[1]));
    EXPECT_STREQ(outText, "label");

    void* shortArgs[] = {x, nullptr, nullptr};
    f_drawtext(&b.env, outs, shortArgs);  // missing arguments are skipped
    EXPECT_EQ(outX[2], 3);
}
