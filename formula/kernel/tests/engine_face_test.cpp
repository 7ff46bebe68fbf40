#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/calc_plugins/test_calc_plugin.h"
#include "testing/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <string>

namespace {

TestPluginLog* pluginLog(int variant) {
    const std::string path =
        std::string(CALC_PLUGIN_APP) + "/extern/libcalc_plugin_" + std::to_string(variant) + ".so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        return nullptr;
    auto fn = reinterpret_cast<TestPluginLogFn>(dlsym(lib, "TestPluginRecord"));
    dlclose(lib);
    return fn ? fn() : nullptr;
}

TEST(EngineFace, CreatesTheEngineAndReleasesIt) {
    orvex::testing::TempFolders folders;
    // Plug-ins come from the root's extern folder, not the program's.
    ISelfFace* face = NewSelfFace(CALC_PLUGIN_APP);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(g_szRootDir, std::string(CALC_PLUGIN_APP));
    EXPECT_EQ(QDir(QString::fromStdString(g_szUserDir)).canonicalPath(), QDir(folders.home()).canonicalPath());
    EXPECT_EQ(CCalvexCompiler::GetInstance()->HomeJar(), g_szUserDir + "/kolde3/");

    // The function list holds the internal rows, then the plug-ins' rows.
    int n = 0;
    FuncInfo* rows = GetFuncInfo(&n);
    ASSERT_GT(n, 3);
    EXPECT_STREQ(rows[0].pszName, "OUTPUTDEBUGSTRING");
    EXPECT_STREQ(rows[3].pszName, "FOO");
    EXPECT_EQ(calvex::g_exDLL.size(), 2u);

    TestPluginLog* log = pluginLog(1);
    ASSERT_NE(log, nullptr);
    // A second host's catalogue (the formula editor beside the quote
    // library) goes first: the plug-ins hear of its kernel and stay known
    // for the catalogue that remains.
    ISelfFace* other = NewSelfFace(CALC_PLUGIN_APP);
    ASSERT_NE(other, nullptr);
    int before = log->messageCount;
    DelSelfFace(other);
    EXPECT_EQ(log->messageCount, before + 1);
    EXPECT_EQ(log->messages[log->messageCount - 1].message, kKernelDestroyed);
    EXPECT_EQ(calvex::g_exDLL.size(), 2u);

    before = log->messageCount;
    DelSelfFace(face);
    DelSelfFace(nullptr);
    // The last catalogue tells the plug-ins it goes and forgets them.
    EXPECT_EQ(log->messageCount, before + 1);
    EXPECT_EQ(log->messages[log->messageCount - 1].message, kKernelDestroyed);
    EXPECT_TRUE(calvex::g_exDLL.empty());
}

}  // namespace
