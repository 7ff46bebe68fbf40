// What the per-stock path of grids and filters keeps between kernels: the
// stored code a thread copied, the identities kernels get, the series of
// dropped kernels.
#include "formula/kernel/tests/kernel_test_support.h"

#include "testing/temp_folders.h"

#include <array>
#include <set>
#include <thread>

using namespace kernel_test;
using orvex::testing::dailyBars;

namespace {

class PerStock : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setUpProcess(); }
    void SetUp() override {
        FakeDataCallback::instance().reset();
        CCalvexCompiler::GetInstance()->SetHomeJar((folders.home() + "/kolde3/").toLocal8Bit().constData());
    }
    void TearDown() override { clearCatalogue(); }

    // Output A of the stored formula over closes 1..count, from a fresh kernel.
    static std::vector<double> storedOutput(const char* code, int count = 4) {
        ICalcKernel* k = NewCalcKernel();
        std::vector<double> a;
        if (k->ChangeFormular(0, code)) {
            std::vector<tag_HISDAT> bars = dailyBars(20240102, count);
            for (int i = 0; i < count; ++i)
                bars[size_t(i)].dClose = i + 1;
            k->InputData(0, 4, 0, "000001", bars.data(), count, 0, nullptr, nullptr);
            if (k->ReCalc())
                a = output(k, "A");
        }
        DelCalcKernel(k);
        return a;
    }
    orvex::testing::TempFolders folders;
};

TEST_F(PerStock, NewKernelsLoadARecompiledFormula) {
    addFormula(0, "TWICE", "A:CLS*2;");
    EXPECT_EQ(storedOutput("TWICE"), (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(storedOutput("TWICE"), (std::vector<double>{2, 4, 6, 8}));  // from this thread's copy
    ICalcKernel* editor = NewCalcKernel();
    ASSERT_TRUE(editor->ComplileFormular(0, "TWICE", toMemoryForm("A:CLS*3;").c_str())) << editor->GetLastErr();
    DelCalcKernel(editor);
    EXPECT_EQ(storedOutput("TWICE"), (std::vector<double>{3, 6, 9, 12}));
}

// Kernels loading the same stored code share one run plan (the second
// CLS*2 repeats the first); recompiled code of the same size but without
// the repeat gets its own.
TEST_F(PerStock, KernelsOfOneStoredCodeShareItsPlanAndRecompiledCodeGetsANewOne) {
    addFormula(0, "SUMS", "A:CLS*2+CLS*2;");
    EXPECT_EQ(storedOutput("SUMS"), (std::vector<double>{4, 8, 12, 16}));
    EXPECT_EQ(storedOutput("SUMS", 6), (std::vector<double>{4, 8, 12, 16, 20, 24}));
    ICalcKernel* editor = NewCalcKernel();
    ASSERT_TRUE(editor->ComplileFormular(0, "SUMS", toMemoryForm("A:CLS*2+CLS*3;").c_str())) << editor->GetLastErr();
    DelCalcKernel(editor);
    EXPECT_EQ(storedOutput("SUMS"), (std::vector<double>{5, 10, 15, 20}));
    EXPECT_EQ(storedOutput("SUMS", 5), (std::vector<double>{5, 10, 15, 20, 25}));
}

TEST_F(PerStock, StoredCodeFreedByTheCompilerIsReadAgain) {
    addFormula(0, "PLUS", "A:CLS+1;");
    EXPECT_EQ(storedOutput("PLUS"), (std::vector<double>{2, 3, 4, 5}));
    CCalvexCompiler::GetInstance()->FreeELFBuffer(0, "PLUS");
    EXPECT_EQ(storedOutput("PLUS"), (std::vector<double>{2, 3, 4, 5}));
    // A new compiler starts with no registered code.
    CCalvexCompiler::Release();
    EXPECT_EQ(storedOutput("PLUS", 2), (std::vector<double>{2, 3}));
}

TEST_F(PerStock, KernelsOnSeveralThreadsHaveTheirOwnIdentities) {
    std::vector<std::array<unsigned char, 16>> ids(4 * 300);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &ids] {
            for (int i = 0; i < 300; ++i) {
                ICalcKernel* k = NewCalcKernel();
                std::memcpy(ids[size_t(t * 300 + i)].data(), k->uuid, 16);
                DelCalcKernel(k);
            }
        });
    for (std::thread& th : threads)
        th.join();
    std::set<std::array<unsigned char, 16>> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size());
}

// Series of a dropped kernel serve the next one, which must still start
// from invalid values where its functions write nothing.
TEST_F(PerStock, ReusedSeriesOfDroppedKernelsStartInvalid) {
    addFormula(0, "LATE", "A:CLS[2];");
    for (int round = 0; round < 3; ++round) {
        ICalcKernel* k = NewCalcKernel();
        ASSERT_TRUE(k->ChangeFormular(0, "LATE")) << k->GetLastErr();
        std::vector<tag_HISDAT> bars = dailyBars(20240102, 5);
        for (int i = 0; i < 5; ++i) {
            bars[size_t(i)].dClose = 10 * (round + 1) + i;
            bars[size_t(i)].dVolume = 1;
        }
        k->InputData(0, 4, 0, "000001", bars.data(), 5, 0, nullptr, nullptr);
        ASSERT_TRUE(k->ReCalc());
        const double base = 10 * (round + 1);
        EXPECT_TRUE(sameSeries(output(k, "A"), {NAN, NAN, base, base + 1, base + 2})) << round;
        DelCalcKernel(k);
    }
}

}  // namespace
