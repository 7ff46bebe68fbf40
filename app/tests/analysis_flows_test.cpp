// The analysis tools in the running program: the K-line chart's overlay
// chooser, its interval statistics window and its combination save
// dialog, and the watch list's indicator column through the indicator
// chooser.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <optional>

#include "testing/host_flow.h"
#include "testing/image_colours.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

class AnalysisFlow : public HostFlow {
 protected:
  // 分析 > K线分析: the first stock of the list.
  void openKLine(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(openTopMenu(frame, 396));
    const int mark = host.log().size();
    ASSERT_TRUE(desktop.click(fromLeft(frame, 140, 55)));
    ASSERT_TRUE(host.waitForLog(switchLine(2, 300, QStringLiteral("0"), QStringLiteral("000001")), kReactMs, mark));
    desktop.waitForStill(frame.geometry, 500, kReactMs);
  }
  // A window of the program other than the frame (a message box carries
  // the program's name too); none within the bound.
  std::optional<VirtualDesktop::Window> otherWindow(const VirtualDesktop::Window& frame, int timeoutMs) const {
    std::optional<VirtualDesktop::Window> found;
    orvex::testing::waitUntil(
        [&] {
          for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
            if (w.id != frame.id)
              found = w;
          return found.has_value();
        },
        timeoutMs, 40);
    return found;
  }
  int requestsNaming(const QByteArray& code) const {
    int n = 0;
    for (const QuoteRequestFrame& r : quoteServer()->requests())
      n += r.payload.contains(code);
    return n;
  }
};

}  // namespace

// "品种叠加▼" > "品种叠加" opens the chooser; 600036 from its keyboard
// wizard, with Yes to the chart's questions, is overlaid: the chart asks
// for its bars.
TEST_F(AnalysisFlow, TheOverlayChooserOverlaysAStockPickedInItsWizard) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  openKLine(frame);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 635, 78)));  // 品种叠加▼
  ASSERT_TRUE(otherWindow(frame, kReactMs)) << "no menu";
  ASSERT_TRUE(desktop.click(fromLeft(frame, 632, 101)));  // 品种叠加
  const auto chooser = desktop.waitForWindow(QStringLiteral("^选择叠加的品种$"), kReactMs);
  ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_overlay_chooser"), chooser->geometry).isEmpty());
  const int asked = requestsNaming("600036");
  ASSERT_TRUE(desktop.type(QStringLiteral("600036")));
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_overlay_chooser_wizard"), chooser->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_TRUE(desktop.waitForNoWindow(QStringLiteral("^选择叠加的品种$"), kReactMs));
  // The chart's notice of missing local bars and its two questions.
  for (int answered = 0; answered < 3; ++answered) {
    const auto box = otherWindow(frame, 3000);
    if (!box)
      break;
    desktop.waitForStill(box->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_overlay_question_%1").arg(answered), box->geometry);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
  }
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return requestsNaming("600036") > asked; }, kReactMs, 100))
      << "the overlay asked for no bars";
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_overlay_600036"), frame.geometry);
}

// On the day chart: Left brings the cross, Space marks its bar, four Left
// and Space mark the other end: the statistics window of five bars opens.
TEST_F(AnalysisFlow, TwoSpacesMarkAnIntervalAndOpenItsStatistics) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  openKLine(frame);
  // The chart marks' "显示" on the period bar pushes 日线 past its visible
  // end: the bar's right arrow brings it in. The chart shows day bars
  // already (K线分析 keeps the period); 日线 keeps them.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 493, 78)));
  desktop.waitForStill(QRect(fromLeft(frame, 0, 60), QSize(900, 40)), 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_kline_period_bar"), QRect(fromLeft(frame, 0, 60), QSize(900, 40)));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 425, 78)));  // 日线
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 300)));
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.key(QStringLiteral("Left space Left Left Left Left space")));
  const auto window = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(window->geometry.width(), 180);
  EXPECT_GE(window->geometry.height(), 250);
  desktop.waitForStill(window->geometry, 300, kReactMs);
  const QString shot = desktop.saveScreenshot(QStringLiteral("e2e_section_count"), window->geometry);
  ASSERT_FALSE(shot.isEmpty());
  // Drawn on the skin's "BACK", with texts.
  EXPECT_GT(orvex::testing::colourCount(QImage(shot)), 4);
  desktop.saveScreenshot(QStringLiteral("e2e_section_count_screen"), frame.geometry);
}

// "另存模板" names the chart's indicators; the program writes the
// combination to the user's setting.xml by the time it has closed.
TEST_F(AnalysisFlow, ASavedCombinationIsInTheSettingsAfterTheProgramClosed) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  openKLine(frame);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 932, 979)));  // 另存模板
  const auto dialog = desktop.waitForWindow(QStringLiteral("^另存模版$"), kReactMs);
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(dialog->geometry.size(), QSize(290, 120));
  ASSERT_TRUE(desktop.waitForFocus(dialog->id, kReactMs)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.type(QStringLiteral("e2ecombo")));
  desktop.waitForStill(dialog->geometry, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_save_combination"), dialog->geometry).isEmpty());
  ASSERT_TRUE(desktop.click(dialog->geometry.topLeft() + QPoint(115, 90)));  // 保存
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs));
  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  QStringList holding;
  QDirIterator it(host.home(), {QStringLiteral("setting.xml")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains("e2ecombo"))
      holding << file.fileName();
  }
  EXPECT_FALSE(holding.isEmpty()) << "no setting.xml under " << qPrintable(host.home()) << " holds it";
}

// The save dialog bypasses the window manager and stays on top: its warning
// for an empty name and its question for a name already saved open over
// it, where the user reads and clicks them. 确定 and 否 leave the dialog
// open; 是 overwrites and closes it.
TEST_F(AnalysisFlow, TheSaveDialogsWarningAndQuestionOpenOverIt) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  openKLine(frame);
  const QString title = QStringLiteral("^另存模版$");
  const auto openDialog = [&]() -> std::optional<VirtualDesktop::Window> {
    if (!desktop.click(fromLeft(frame, 932, 979)))  // 另存模板
      return std::nullopt;
    const auto dialog = desktop.waitForWindow(title, kReactMs);
    if (!dialog || !desktop.waitForFocus(dialog->id, kReactMs))
      return std::nullopt;
    desktop.waitForStill(dialog->geometry, 300, kReactMs);
    return dialog;
  };
  // 保存, then the box it opens, still; none within the bound.
  const auto save = [&](const VirtualDesktop::Window& dialog) -> std::optional<VirtualDesktop::Window> {
    const QList<unsigned long> known = desktop.windowIds();
    if (!desktop.click(dialog.geometry.topLeft() + QPoint(115, 90)))
      return std::nullopt;
    const auto box = desktop.waitForNewWindow(known, kReactMs);
    if (box)
      desktop.waitForStill(box->geometry, 300, kReactMs);
    return box;
  };

  auto dialog = openDialog();
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  auto box = save(*dialog);  // no name yet
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(QStringLiteral("e2e_save_combination_no_name"), frame.geometry);
  EXPECT_EQ(boxButtons(*box).size(), 1) << "the warning's 确定 is not to be seen";
  ASSERT_TRUE(clickBoxButton(*box, 0));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << "确定 as seen did not close the warning";
  ASSERT_EQ(desktop.windows(title).size(), 1) << "the dialog closed with the warning";
  ASSERT_TRUE(desktop.waitForFocus(dialog->id, kReactMs));
  ASSERT_TRUE(desktop.click(dialog->geometry.topLeft() + QPoint(155, 57)));  // the name, as 保存 took the keys
  ASSERT_TRUE(desktop.type(QStringLiteral("e2etwice")));
  desktop.waitForStill(dialog->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_save_combination_named"), dialog->geometry);
  ASSERT_TRUE(desktop.click(dialog->geometry.topLeft() + QPoint(115, 90)));
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << "a new name was not saved";

  // The same name again: 否 keeps the dialog, 是 overwrites.
  dialog = openDialog();
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.type(QStringLiteral("e2etwice")));
  desktop.waitForStill(dialog->geometry, 300, kReactMs);
  box = save(*dialog);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(QStringLiteral("e2e_save_combination_same_name"), frame.geometry);
  EXPECT_EQ(boxButtons(*box).size(), 2) << "the question's 是 and 否 are not to be seen";
  ASSERT_TRUE(clickBoxButton(*box, 1));  // 否
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << "否 as seen did not close the question";
  ASSERT_EQ(desktop.windows(title).size(), 1) << "否 closed the dialog";
  box = save(*dialog);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(clickBoxButton(*box, 0));  // 是
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << "是 did not overwrite";

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}

// The watch list's title, right button, "新增指标列", "技术指标" > "趋势型" >
// MACD and OK: a column "MACD.DIF" takes its place at the menu's column and
// shows the values computed from the day bars kept on this computer, which
// the data download (".933") fetched first.
TEST_F(AnalysisFlow, TheIndicatorChooserAddsAColumnToTheWatchList) {
  keepMarketStill();  // the value is checked against today's last price
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_NO_FATAL_FAILURE(downloadAShares(frame));
  int mark = host.log().size();
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  const QRect grid(fromLeft(frame, 0, 70), QSize(frame.geometry.width(), 90));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 596, 84), 3));  // the title of 总量
  ASSERT_TRUE(otherWindow(frame, kReactMs)) << "no column menu";
  ASSERT_TRUE(desktop.click(fromLeft(frame, 653, 101)));  // 新增指标列
  const auto chooser = desktop.waitForWindow(QStringLiteral("^选择指标$"), kReactMs);
  ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  const QImage titles = desktop.grab(grid);
  // Rows 20 pixels apart from the root at 50: 趋势型 is the third group.
  ASSERT_TRUE(desktop.click(chooser->geometry.topLeft() + QPoint(39, 110)));
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  // Its formulas by code: DMA, DMI, FSL, MACD.
  ASSERT_TRUE(desktop.click(chooser->geometry.topLeft() + QPoint(100, 190)));
  desktop.waitForStill(chooser->geometry, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_indicator_chooser_macd"), chooser->geometry).isEmpty());
  ASSERT_TRUE(desktop.click(chooser->geometry.topLeft() + QPoint(387, 415)));  // 确定
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^选择指标$"), kReactMs));
  EXPECT_TRUE(desktop.waitForChange(grid, titles, kReactMs)) << "no new column";
  desktop.waitForStill(grid, 300, kReactMs);
  const QImage placeholders = desktop.grab(grid);

  // DIF of 600000 (no dividend, so no adjustment) = EMA12 - EMA26 of its
  // closes: the downloaded day bars and today's from its last price.
  const orvex::testing::MarketStock* stock = market().find(1, "600000");
  ASSERT_NE(stock, nullptr);
  QVector<double> closes;
  for (const orvex::testing::CodedBar& bar : market().dayBars(*stock))
    closes << float(bar.close / 1000.0);
  closes << float(market().nowPrice(*stock) / 1000.0);
  double fast = closes[0], slow = closes[0];
  for (int i = 1; i < closes.size(); ++i) {
    fast = (2 * closes[i] + 11 * fast) / 13;
    slow = (2 * closes[i] + 25 * slow) / 27;
  }
  const double expected = fast - slow;
  const std::optional<double> shown = waitForFormulaCell(orvex::testing::QuoteMarket::stockKey(1, "600000"), mark);
  ASSERT_TRUE(shown) << "no value for 600000: " << qPrintable(host.log().mid(mark).right(3000));
  EXPECT_NEAR(*shown, expected, 0.0005);
  EXPECT_GT(std::abs(expected), 0.0005) << "a flat series proves nothing";
  // The rows show the values when they are filled again: the quotes of
  // the loopback market stand still, so sorting by the new column (its
  // title) refills them.
  const QRect cells(fromLeft(frame, 560, 94), QSize(95, 60));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 596, 84)));
  EXPECT_TRUE(desktop.waitForChange(cells, placeholders.copy(cells.translated(-grid.topLeft())), kReactMs))
      << "the cells still show the placeholders";
  desktop.waitForStill(grid, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_indicator_column"), frame.geometry).isEmpty());
}

// The diagnosis view (35) of the user's screen scheme: 000001's seven
// scores from the quote server as seven bars, and its industry grid with
// the quotes of the industry's members.
TEST_F(AnalysisFlow, TheDiagnosisViewOfTheSchemeShowsScoresAndItsIndustry) {
  chooseSkin(QStringLiteral("dark"));
  const QByteArray scheme = R"({"names": ["诊断"], "current": "诊断",
    "诊断": {"name": "诊断", "frames": [{"current": 0, "views": [{"class": "CLayoutView",
      "cmd": {"type": 35, "param1": 0, "param2": 0, "param3": 0, "param4": 0},
      "panels": [], "stock": {}, "page": 1, "propertys": {}}]}]}})";
  QDir(host.home()).mkpath(QStringLiteral("userdata"));
  QFile file(host.home() + QStringLiteral("/userdata/scheme.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(scheme);
  file.close();

  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=35"), kReactMs))
      << qPrintable(host.log());
  const auto askedFor = [&](qint16 type, const QByteArray& code) {
    for (const QuoteRequestFrame& r : quoteServer()->requests())
      if (r.type == type && r.payload.contains(code))
        return true;
    return false;
  };
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return askedFor(20150, "000001"); }, kReactMs, 50));
  // The industry of 000001 holds 600036 and 601398 too: their quotes.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return requestsNaming("601398") > 0; }, kReactMs, 50));
  desktop.waitForStill(frame.geometry, 1000, kReactMs);
  const QImage shot = desktop.grab(frame.geometry);
  desktop.saveScreenshot(QStringLiteral("e2e_stock_diagnosis"), frame.geometry);

  // Seven bars, 38 pixels apart: runs of the bars' red of at least 18
  // pixels (no text stroke is that long) in the left half.
  int barRows = 0, last = -100;
  QStringList tops;
  for (int y = 0; y < shot.height(); ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < shot.width() / 2; ++x) {  // the bands of the header lie right
      const QColor c = shot.pixelColor(x, y);
      run = c.red() > 180 && c.green() < 140 && c.blue() < 120 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 18) {
      if (y > last + 19) {  // bars are 20 rows apart; a value drawn over a bar splits its rows
        ++barRows;
        tops << QString::number(y);
      }
      last = y;
    }
  }
  EXPECT_EQ(barRows, 7) << "the score bars, from y " << qPrintable(tops.join(", "));
  EXPECT_TRUE(quitThroughQuestion(frame));
}
