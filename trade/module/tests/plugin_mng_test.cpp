// Plug-in stages: the user's file read without changing directory, plain
// names only, libraries from the application's plug-in folder, one load per
// name, stage order by lower-case library name, and the trader handed over.
#include "trade/module/plugin_mng.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <iterator>

#include "testing/fake_trade.h"
#include "testing/log_capture.h"
#include "testing/mapped_libraries.h"
#include "testing/temp_folders.h"
#include "trade/module/trade_mng.h"

namespace {

using orvex::testing::LogCapture;

const QString kFolder = QStringLiteral(TRADE_MODULE_APP "/wtplugin");

// Each test gets temporary folders and a journal file that the plug-ins write to. journal() reads
// that file and removes it, so a check sees only what ran since the previous look.
class Plugins : public ::testing::Test {
 protected:
  void SetUp() override {
    journalPath = folders.homeFile("plugin_journal");
    qputenv("ORVEX_PLUGIN_JOURNAL", journalPath.toLocal8Bit());
    startDir = QDir::currentPath();
  }
  void TearDown() override {
    EXPECT_EQ(QDir::currentPath(), startDir) << "the working directory never changes";
    qunsetenv("ORVEX_PLUGIN_JOURNAL");
  }
  // Rewrites the same path on each call, so the text of a later manager replaces the earlier one.
  QString file(const QByteArray& text) {
    const QString path = folders.homeFile("mv_plugin.json");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    return path;
  }
  // Returns the lines and deletes the file. A missing file gives an empty list, which is how the
  // tests show that no plug-in ran.
  QStringList journal() {
    QFile in(journalPath);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    in.close();
    in.remove();
    return lines;
  }

  orvex::testing::TempFolders folders;
  QString journalPath;
  QString startDir;
};

TEST_F(Plugins, StagesOrderAndRepeatedNames) {
  LogCapture log;
  // Gamma and beta go to jyshow and the first Alpha to load. The repeated Alpha, the absent
  // Missing and the bare 7 bind nothing, which leaves one call for load and two for jyshow.
  CPluginMng plugins(file(R"({"plugins": [
      {"name": "Gamma", "stage": "jyshow"},
      {"name": "beta", "pid": "p", "param": "x", "stage": "jyshow"},
      {"name": "Alpha"},
      {"name": "Alpha", "stage": "jyshow"},
      {"name": "Missing", "stage": "jyshow"},
      7
  ]})"), kFolder);
  EXPECT_EQ(plugins.callPlugin("load"), 1);
  EXPECT_EQ(journal(), QStringList{"Alpha null"}) << "no stage means load; the second Alpha changed nothing";
  // Stage names match by exact case.
  EXPECT_EQ(plugins.callPlugin("LOAD"), 0);
  EXPECT_EQ(plugins.callPlugin("jyshow"), 2);
  // Plain byte order would put Gamma first, as 'G' is 0x47 and 'b' is 0x62.
  EXPECT_EQ(journal(), (QStringList{"beta null", "Gamma null"})) << "by lower-case library name";
  EXPECT_EQ(plugins.callPlugin("login"), 0);
  EXPECT_TRUE(journal().isEmpty());
  EXPECT_TRUE(log.contains("plugin not exist : Missing"));
  EXPECT_EQ(log.count("load Plugin: Alpha success."), 1) << "one load per name";
  // A name that is already loaded counts as success but keeps its first stage, so unload still has
  // nothing to call.
  EXPECT_TRUE(plugins.initPluginDll("Alpha", "", "", "unload")) << "loaded before";
  EXPECT_EQ(plugins.callPlugin("unload"), 0);

  // The journal word turns from null to set without a reload, so the trader is taken at the time
  // of the call. It goes back to null below because the instance is shared by the whole process.
  CTradeMng::GetInstance()->SetTrader(new orvex::testing::FakeTrade());
  EXPECT_EQ(plugins.callPlugin("load"), 1);
  EXPECT_EQ(journal(), QStringList{"Alpha set"});
  CTradeMng::GetInstance()->SetTrader(nullptr);

  plugins.Cleanup();
  EXPECT_EQ(plugins.callPlugin("jyshow"), 0);
  EXPECT_TRUE(journal().isEmpty());
  // Unbound, yet mapped: what a plug-in made may outlive its stage.
  for (const char* library : {"libAlpha.so", "libbeta.so", "libGamma.so"})
    EXPECT_TRUE(orvex::testing::isMapped(QFile::encodeName(kFolder + "/" + library).toStdString())) << library;
}

// Names from the user's file never become paths: only plain names load,
// from the plug-in folder only, even where the file would be found.
TEST_F(Plugins, OnlyPlainNamesFromThePluginFolder) {
  // Some of these, such as ../wtplugin/Alpha, lead to a real library, so the refusal comes from
  // the name and not from a failed search.
  const char* refused[] = {"../zocore", "../wtplugin/Alpha", "/tmp/Alpha", "wtplugin/Alpha", "..", "Alpha.so",
                           "Al pha", ""};
  LogCapture log;
  CPluginMng plugins(file("{}"), kFolder);
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(plugins.dllCheck(name, ""));
    EXPECT_FALSE(plugins.initPluginDll(name, "", "", "load"));
  }
  // Each of the eight names went through two calls, yet eight lines are logged, not sixteen.
  EXPECT_EQ(log.count("plugin name refused : "), int(std::size(refused)));
  EXPECT_EQ(plugins.callPlugin("load"), 0);

  EXPECT_TRUE(plugins.dllCheck("Alpha", ""));
  EXPECT_FALSE(plugins.dllCheck("Delta", "")) << "no library file";
  CPluginMng elsewhere(file(R"({"plugins": [{"name": "Alpha"}]})"), folders.app());
  EXPECT_EQ(elsewhere.callPlugin("load"), 0) << "the loader's search path is never used";
  EXPECT_TRUE(log.contains("plugin not exist : Alpha"));
}

TEST_F(Plugins, FilesThatListNothing) {
  // In turn: no text, no JSON, an array at the top, an object where the list belongs, and entries
  // whose name is a number or absent.
  const QByteArray texts[] = {"", "not json", "[1,2]", R"({"plugins": {"name": "Alpha"}})",
                              R"({"plugins": [{"name": 5}, {"stage": "load"}]})"};
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.constData());
    CPluginMng plugins(file(text), kFolder);
    EXPECT_EQ(plugins.callPlugin("load"), 0);
  }
  CPluginMng none(folders.homeFile("absent.json"), kFolder);
  EXPECT_EQ(none.callPlugin("load"), 0);
  EXPECT_TRUE(journal().isEmpty());
}

}  // namespace
