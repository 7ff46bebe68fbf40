/*
 * Runs kernels, saves and the compiler's creation on several threads at once to provoke deadlocks
 * and races. Workers make a new kernel per round, so what they contend for is the shared compiler,
 * catalogue and dump table, not a kernel. They count failed calls in an atomic, which the main
 * thread checks once they have ended. The first test also watches a deadline, because a deadlock
 * would otherwise hang the run.
 */
#include "formula/kernel/tests/kernel_test_support.h"

#include "formula/compiler/formula_store.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/tests/formula_test_support.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

using namespace calvex;

using namespace kernel_test;

namespace {

class LockOrder : public formula_test::FolderFixture {
protected:
    void SetUp() override {
        FolderFixture::SetUp();
        setUpProcess();
        ASSERT_TRUE(CreateFormular(g_szRootDir.c_str(), false));
        ASSERT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
        CCalvexCompiler::GetInstance()->SetHomeJar((g_szUserDir + "/kolde3/").c_str());
        face = std::make_unique<CSelfFace>();
    }
    void TearDown() override {
        // Undoes the set-up in reverse: the face goes before the compiler, and the compiler before
        // the base fixture's folders.
        face.reset();
        CCalvexCompiler::Release();
        FolderFixture::TearDown();
    }
    std::unique_ptr<CSelfFace> face;
};

// Compiling threads take the compiler lock and, while parsing, the catalogue
// lock; saving takes the catalogue lock and compiles through a kernel.
TEST_F(LockOrder, CompilingThreadsAndSavesFinish) {
    ASSERT_NE(addFormula(0, "BASE", "B:CLS;"), nullptr);
    ASSERT_NE(addFormula(0, "SAVED", "S:BASE+1;"), nullptr);
    std::atomic<int> failures{0};
    std::atomic<bool> saving{true};
    auto worker = [&](int id) {
        // Naming BASE forces a catalogue lookup during the parse. The id makes a formula per
        // thread, V:BASE+0 to V:BASE+3, stored under USER0 to USER3.
        const std::string source = toMemoryForm("U:BASE*2; V:BASE+" + std::to_string(id) + ";");
        const std::string code = "USER" + std::to_string(id);
        int rounds = 0;
        // Keeps compiling for as long as saves run, so the two overlap throughout, and does at
        // least 20 rounds even if the saves end early.
        while (saving.load() || rounds < 20) {
            ICalcKernel* k = NewCalcKernel();
            if (!k->ComplileFormular(0, code.c_str(), source.c_str()))
                ++failures;
            DelCalcKernel(k);
            ++rounds;
        }
    };
    std::vector<std::future<void>> threads;
    // launch::async is needed: a deferred task would not start until waited for, and wait_until
    // would never report it ready.
    for (int id = 0; id < 4; ++id)
        threads.push_back(std::async(std::launch::async, worker, id));
    auto saves = std::async(std::launch::async, [&] {
        for (int i = 0; i < 1000; ++i)
            if (!face->SaveIt(0, "SAVED", nullptr))
                ++failures;
        // Lets the workers leave their loops; without it they would compile forever and look like
        // a deadlock.
        saving = false;
    });
    // One point in time for all the waits, so the whole test gets 240 seconds, not 240 per thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    bool finished = saves.wait_until(deadline) == std::future_status::ready;
    // Once one wait has failed, the && skips the remaining ones.
    for (auto& t : threads)
        finished = finished && t.wait_until(deadline) == std::future_status::ready;
    if (!finished) {
        std::fprintf(stderr, "compiling threads and saves did not finish: deadlock\n");
        // Leaving normally would hang: the destructor of a future from std::async waits for its
        // task. _Exit ends the process without running destructors.
        std::_Exit(1);
    }
    EXPECT_EQ(failures.load(), 0);
}

// Kernels compiling the same formula at once each replace the one compiled
// container kept under its key; none may use a container another freed.
TEST_F(LockOrder, KernelsCompilingOneFormulaTogether) {
    ASSERT_NE(addFormula(0, "BASE", "B:CLS;"), nullptr);
    const std::string source = toMemoryForm("U:BASE*2; V:BASE+1; W:U-V;");
    std::atomic<int> failures{0};
    // Four threads times 150 rounds make 600 compilations under the single key (0, SHARED).
    auto worker = [&] {
        for (int round = 0; round < 150; ++round) {
            ICalcKernel* k = NewCalcKernel();
            if (!k->ComplileFormular(0, "SHARED", source.c_str()))
                ++failures;
            DelCalcKernel(k);
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 4; ++id)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

// Kernels switching to a formula read its catalogue record while kernels of
// other threads compile it, which repoints the record's texts.
TEST_F(LockOrder, KernelsSwitchingToAFormulaOthersCompile) {
    ASSERT_NE(addFormula(0, "BASE", "B:CLS;"), nullptr);
    // The stored text equals the source compiled below, so a switch must succeed whether it meets
    // the record before or after a compilation.
    ASSERT_NE(addFormula(0, "SHARED", "U:BASE*2; V:BASE+1;"), nullptr);
    const std::string source = toMemoryForm("U:BASE*2; V:BASE+1;");
    std::atomic<int> failures{0};
    auto compiling = [&] {
        for (int round = 0; round < 100; ++round) {
            ICalcKernel* k = NewCalcKernel();
            if (!k->ComplileFormular(0, "SHARED", source.c_str()))
                ++failures;
            DelCalcKernel(k);
        }
    };
    auto switching = [&] {
        for (int round = 0; round < 100; ++round) {
            ICalcKernel* k = NewCalcKernel();
            // The lower-case name must find the record SHARED.
            if (!k->ChangeFormular(0, "shared"))
                ++failures;
            DelCalcKernel(k);
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 2; ++id) {
        threads.emplace_back(compiling);
        threads.emplace_back(switching);
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

// Kernels dump to and drop their own block files on several threads; the
// compiler's table of open dump files is shared by all of them.
TEST_F(LockOrder, KernelsDumpingOnSeveralThreads) {
    std::atomic<int> failures{0};
    auto worker = [&](int id) {
        // A file per thread, so that only the table of open files is shared.
        const std::string path = "dump" + std::to_string(id) + ".blk";
        for (int round = 0; round < 100; ++round) {
            ICalcKernel* k = NewCalcKernel();
            // The dump must come first, as the deletion needs its file. If the dump fails, the
            // deletion is skipped and the round counts as one failure.
            if (!k->DumpIt(uint64_t(round + 1), path.c_str()) || DelDumpFile(path.c_str()) != 0)
                ++failures;
            DelCalcKernel(k);
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 4; ++id)
        threads.emplace_back(worker, id);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

// Threads asking for the compiler at once all get the one instance.
TEST(CompilerInstance, FirstUseOnSeveralThreadsMakesOneInstance) {
    for (int round = 0; round < 100; ++round) {
        // The race exists only while there is no instance, so the old one is dropped before each
        // round.
        CCalvexCompiler::Release();
        std::atomic<bool> go{false};
        // Sized before the threads start and given one slot per thread, so the writes need no
        // lock; the joins make them visible to the checks.
        std::vector<CCalvexCompiler*> seen(6, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] {
                // Spinning holds the threads at the gate until all six exist, so that their first
                // calls fall close together.
                while (!go.load()) {
                }
                seen[i] = CCalvexCompiler::GetInstance();
            });
        go = true;
        for (std::thread& t : threads)
            t.join();
        for (CCalvexCompiler* c : seen)
            ASSERT_EQ(c, seen[0]) << "round " << round;
    }
    // Leaves no instance behind for tests that run later in this process.
    CCalvexCompiler::Release();
}

}  // namespace
