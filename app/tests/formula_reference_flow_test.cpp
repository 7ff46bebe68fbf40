// References to catalogue formulas in the running program: a formula whose
// lines read the volume formula VOL's line MAVOL1, the line MA1 of the
// formula MA and the trading system MAXT's ENTERLONG through its set letter
// is submitted in the formula editor and stored; one reading a line its
// formula does not have is refused.
#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"

using orvex::testing::HostFlow;

namespace {

constexpr int kButtonX = 335;  // the formula manager's column of buttons
const QPoint kCode(140, 50), kName(340, 50), kSource(600, 300), kSubmit(1055, 81), kCancel(1155, 81);

class FormulaReferenceFlow : public HostFlow {};

}  // namespace

TEST_F(FormulaReferenceFlow, AFormulaReadingLinesOfFormulasNamedLikeFunctionsIsStored) {
  const auto frame = startToMainFrame();
  const auto manager = openFormulaManager(frame, QStringLiteral("e2e_formula_reference_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  const QPoint m = manager->geometry.topLeft();
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 111)));  // 新建公式
  const auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_formula_reference_editor"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  const QPoint e = editor->geometry.topLeft();
  ASSERT_TRUE(desktop.click(e + kSource));
  ASSERT_TRUE(desktop.type(QStringLiteral("X:VOL.MAVOL1;Y:MA.MA1;Z:t$MAXT.ENTERLONG;")));
  ASSERT_TRUE(desktop.click(e + kCode));
  ASSERT_TRUE(desktop.type(QStringLiteral("REFS")));
  ASSERT_TRUE(desktop.click(e + kName));
  ASSERT_TRUE(desktop.type(QStringLiteral("refs")));
  desktop.saveScreenshot(QStringLiteral("e2e_formula_reference_typed"), editor->geometry);
  ASSERT_TRUE(desktop.click(e + kSubmit));
  if (!desktop.waitForWindowGone(editor->id, kReactMs)) {
    desktop.saveScreenshot(QStringLiteral("e2e_formula_reference_refused"));
    FAIL() << "the formula was refused: " << qPrintable(desktop.describeWindows());
  }
  EXPECT_EQ(orvex::testing::sqliteOutput(host.home() + QStringLiteral("/userlab.dat"),
                                         QStringLiteral("select code from Formular where code='REFS';"))
                .trimmed(),
            QByteArray("REFS"));
  // A line the referenced formula does not have: the submit is refused,
  // the editor stays open and nothing is stored.
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 111)));  // 新建公式
  const auto missing = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_formula_reference_missing"));
  ASSERT_TRUE(missing) << qPrintable(desktop.describeWindows());
  const QPoint f = missing->geometry.topLeft();
  ASSERT_TRUE(desktop.click(f + kSource) && desktop.type(QStringLiteral("A:MACD.FOO;")));
  ASSERT_TRUE(desktop.click(f + kCode) && desktop.type(QStringLiteral("MISS")));
  ASSERT_TRUE(desktop.click(f + kName) && desktop.type(QStringLiteral("miss")));
  const QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(f + kSubmit));
  const auto refusal = openAfter(before, QStringLiteral("e2e_formula_reference_missing_refused"));
  ASSERT_TRUE(refusal) << "no refusal: " << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(clickBoxButton(*refusal, 0) && desktop.waitForWindowGone(refusal->id, kReactMs));
  ASSERT_FALSE(desktop.waitForWindowGone(missing->id, 1000)) << "the editor closed";
  desktop.saveScreenshot(QStringLiteral("e2e_formula_reference_missing_kept"), missing->geometry);
  EXPECT_EQ(orvex::testing::sqliteOutput(host.home() + QStringLiteral("/userlab.dat"),
                                         QStringLiteral("select count(*) from Formular where code='MISS';"))
                .trimmed(),
            QByteArray("0"));
  // Closed unsaved: "是否保存修改?" answered 否, the middle one of its buttons.
  const QList<unsigned long> open = desktop.windowIds();
  ASSERT_TRUE(desktop.click(f + kCancel));
  const auto question = openAfter(open, QStringLiteral("e2e_formula_reference_missing_close"));
  ASSERT_TRUE(question) << "no question: " << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(QPoint(question->geometry.center().x(), question->geometry.bottom() - 27)));
  ASSERT_TRUE(desktop.waitForWindowGone(missing->id, kReactMs));
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
