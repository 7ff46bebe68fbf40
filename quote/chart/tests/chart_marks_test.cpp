// Chart marks on the test chart: the plug-in's stand-in copied into the
// test's application folder, the catalogue and the saved selection in the
// configuration folders, the "显示" menu on a switch bar. Also the chart
// deleting a formula object from the object's own menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLibrary>
#include <QMenu>

#include <csignal>

#include <sys/resource.h>

#include "quote/chart/tests/chart_panel_fixture.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/context/orvex_context.h"
#include "testing/log_capture.h"
#include "testing/menu_responder.h"

using namespace Orvex;

namespace {

const QByteArray kCatalogue =
    R"([{"title":"B","param":{"type":1,"color":"red"}},{"title":"C","param":{"type":2}},)"
    R"({"title":"D","param":{"type":5}}])";

class ChartMarks : public charttest::ChartPanelFixture {
 protected:
  void SetUp() override { forget(); }
  void TearDown() override {
    chart = nullptr;
    host.reset();  // the marks go before the plug-in
    forget();
  }
  // Each test binds the plug-in anew from its own application folder.
  static void forget() {
    CBaseChartPanel::m_libTradeObject.unload();
    CBaseChartPanel::m_pfnCreateChartObject = nullptr;
  }
  void installPlugin() { ASSERT_TRUE(QFile::copy(CHART_MARKS_STANDIN_PATH, folders.appFile("libchartmarks.so"))); }
  QString systemFile(const QString& name) const { return context->config().systemConfigPath().filePath(name); }
  QString userFile(const QString& name) const { return context->config().userConfigPath().filePath(name); }
  void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
  }
  QByteArray saved() const {
    QFile file(userFile("trade_object_saved.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  // The stand-in's record of calls.
  QString pluginCalls() const {
    QLibrary plugin(folders.appFile("libchartmarks.so"));
    auto calls = reinterpret_cast<const char* (*)()>(plugin.resolve("ChartMarksStandInCalls"));
    return calls ? QString::fromUtf8(calls()) : QStringLiteral("<unresolved>");
  }
  int pluginAlive() const {
    QLibrary plugin(folders.appFile("libchartmarks.so"));
    auto alive = reinterpret_cast<int (*)()>(plugin.resolve("ChartMarksStandInAlive"));
    return alive ? alive() : -1;
  }
  void resetPluginCalls() const {
    QLibrary plugin(folders.appFile("libchartmarks.so"));
    if (auto reset = reinterpret_cast<void (*)()>(plugin.resolve("ChartMarksStandInReset")))
      reset();
  }
  // A chart of `code` in panel style 2 with the catalogue and a saved
  // selection, and a switch bar.
  void chartWithCatalogue(const QByteArray& selection, short setcode = 1, const char* code = "600000") {
    installPlugin();
    startChart(3, setcode, code);
    chart->setPanelStyle(8, 2);
    ASSERT_TRUE(chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr)));
    writeFile(systemFile("trade_object.json"), kCatalogue);
    writeFile(userFile("trade_object_saved.json"), selection);
    bar = new CSwitchEx(*context, host.get());
  }
  QMenu* marksMenu() const {
    for (QMenu* menu : host->findChildren<QMenu*>())
      if (!menu->actions().isEmpty() && menu->actions().first()->text() == "B")
        return menu;
    return nullptr;
  }
  QAction* action(const QString& title) const {
    for (QAction* a : marksMenu()->actions())
      if (a->text() == title)
        return a;
    return nullptr;
  }
  // Clicks a catalogue entry as the menu would.
  void click(const QString& title, bool checked) {
    QAction* a = action(title);
    ASSERT_NE(a, nullptr);
    a->setChecked(checked);
    emit a->triggered(checked);
  }
  int marksInRegion0() const {
    int n = 0;
    for (int j = 0; j < chart->regions[0].objectCount; ++j)
      n += chart->regions[0].objects[j]->type() == 3;
    return n;
  }

  CSwitchEx* bar = nullptr;
};

TEST_F(ChartMarks, OnlyAStockChartInPanelStyleTwoWithThePluginGetsTheMenu) {
  chartWithCatalogue("");
  chart->setPanelStyle(8, 1);
  EXPECT_FALSE(chart->loadChartMarksMenu(bar));
  chart->setPanelStyle(8, 2);
  chart->chartMarksEnabled = false;
  EXPECT_FALSE(chart->loadChartMarksMenu(bar));
  EXPECT_EQ(marksMenu(), nullptr);
  chart->chartMarksEnabled = true;
  ASSERT_TRUE(chart->loadChartMarksMenu(bar));
  ASSERT_NE(marksMenu(), nullptr);
  QStringList texts;
  for (QAction* a : marksMenu()->actions())
    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(texts, (QStringList{"B", "C", "D", "-", "使用帮助"}));
  EXPECT_TRUE(action("B")->isCheckable());
  ASSERT_TRUE(bar->SetCurSel(0, false));
  EXPECT_EQ(bar->GetCurItem()->label, "显示");
  EXPECT_EQ(bar->GetCurItem()->menu, marksMenu());
}

TEST_F(ChartMarks, AnIndexChartGetsNoMenu) {
  chartWithCatalogue("", 1, "000001");
  EXPECT_FALSE(chart->loadChartMarksMenu(bar));
  EXPECT_EQ(marksMenu(), nullptr);
}

TEST_F(ChartMarks, ACatalogueThatIsNoArrayGivesNoMenu) {
  chartWithCatalogue("");
  writeFile(systemFile("trade_object.json"), R"({"title":"B"})");
  EXPECT_FALSE(chart->loadChartMarksMenu(bar));
  QFile::remove(systemFile("trade_object.json"));
  EXPECT_FALSE(chart->loadChartMarksMenu(bar));
  EXPECT_EQ(marksMenu(), nullptr);
}

TEST_F(ChartMarks, RestoresTheSavedMarksTheCatalogueListsAndKeepsTheSelectionInStep) {
  chartWithCatalogue("A|B");
  const int before = chart->regions[0].objectCount;
  ASSERT_TRUE(chart->loadChartMarksMenu(bar));
  EXPECT_EQ(chart->activeMarks.keys(), QStringList{"B"});
  EXPECT_EQ(marksInRegion0(), 1);
  EXPECT_EQ(chart->regions[0].objectCount, before + 1);
  EXPECT_EQ(pluginCalls(), "create:{\"color\":\"red\",\"type\":1}\n");

  // The menu shows what is shown.
  emit marksMenu()->aboutToShow();
  EXPECT_TRUE(action("B")->isChecked());
  EXPECT_FALSE(action("C")->isChecked());

  // Checking a shown mark creates nothing; unchecking one not shown
  // changes nothing.
  resetPluginCalls();
  click("B", true);
  click("C", false);
  EXPECT_EQ(pluginCalls(), "");
  EXPECT_EQ(saved(), "A|B");

  // A new mark is made, calculated and saved in title order.
  click("C", true);
  EXPECT_EQ(chart->activeMarks.keys(), (QStringList{"B", "C"}));
  EXPECT_TRUE(pluginCalls().startsWith("create:{\"type\":2}\n")) << pluginCalls().toStdString();
  EXPECT_EQ(saved(), "B|C");
  // A kind the plug-in does not make adds nothing.
  click("D", true);
  EXPECT_EQ(chart->activeMarks.size(), 2);
  EXPECT_EQ(marksInRegion0(), 2);
  EXPECT_EQ(saved(), "B|C");

  // Unchecking removes, deletes and saves; the last leaves an empty file.
  resetPluginCalls();
  click("B", false);
  EXPECT_EQ(pluginCalls(), "delete\ndestroy\n");
  EXPECT_EQ(saved(), "C");
  click("C", false);
  EXPECT_EQ(saved(), "");
  EXPECT_EQ(marksInRegion0(), 0);
  EXPECT_EQ(pluginAlive(), 0);

  // Another chart restores the same (user-wide) selection.
  click("C", true);
  orvex::testing::TestChart second(host.get());
  second.setRect(0, 0, 400, 300);
  second.fillStockData(stockOf(0, "000001"));
  second.layout(2);
  second.setPanelStyle(8, 2);
  ASSERT_TRUE(second.appendObject(0, second.AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr)));
  CSwitchEx secondBar(*context, host.get());
  ASSERT_TRUE(second.loadChartMarksMenu(&secondBar));
  EXPECT_EQ(second.activeMarks.keys(), QStringList{"C"});
}

TEST_F(ChartMarks, AFailedSaveKeepsThePreviousSelection) {
  chartWithCatalogue("B");
  ASSERT_TRUE(chart->loadChartMarksMenu(bar));
  // Files may not grow beyond 2 bytes while the selection "B|C" is written.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  tiny.rlim_cur = 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  click("C", true);
  const bool written = chart->saveChartMarks();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  EXPECT_EQ(saved(), "B");
  EXPECT_EQ(chart->activeMarks.keys(), (QStringList{"B", "C"}));
  EXPECT_TRUE(chart->saveChartMarks());
  EXPECT_EQ(saved(), "B|C");
}

TEST_F(ChartMarks, WithoutThePluginThereIsNoMenuAndNothingIsLogged) {
  orvex::testing::LogCapture log;
  startChart(3);
  chart->setPanelStyle(8, 2);
  writeFile(systemFile("trade_object.json"), kCatalogue);
  CSwitchEx noBar(*context, host.get());
  EXPECT_EQ(CBaseChartPanel::m_pfnCreateChartObject, nullptr);
  EXPECT_FALSE(chart->loadChartMarksMenu(&noBar));
  EXPECT_EQ(marksMenu(), nullptr);
  for (const auto& line : log.lines())
    EXPECT_FALSE(line.text.contains("chartmarks", Qt::CaseInsensitive)) << line.text.toStdString();

  // A later chart finds it once it is there.
  installPlugin();
  orvex::testing::TestChart later(host.get());
  EXPECT_NE(CBaseChartPanel::m_pfnCreateChartObject, nullptr);
}

TEST_F(ChartMarks, DeletingAFormulaFromItsMenuRemovesItFromTheChart) {
  startChart(3);
  formula("DELME", false, "X:C;");
  CChartSelfIndexObject* object = chart->AddObjectByIndex(OBJECT_TYPE(0), indexOf("DELME"), nullptr);
  ASSERT_TRUE(chart->appendObject(1, object));
  ASSERT_EQ(codes(1), QStringList{"DELME"});
  chart->axis.setCurrentRegion(1);
  orvex::testing::MenuResponder menus;
  menus.choose({"删除指标(&D)"});
  object->handleMousePressR(10, 10);
  object->handleMouseReleaseR(10, 10);
  EXPECT_EQ(menus.pending(), 0);
  EXPECT_TRUE(codes(1).isEmpty());
}

}  // namespace
