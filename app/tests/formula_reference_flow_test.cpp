// References to catalogue formulas in the running program: a formula whose
// lines read the volume formula VOL's line MAVOL1, the line MA1 of the
// formula MA and the trading system MAXT's ENTERLONG through its set letter
// is submitted in the formula editor and stored.
#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"

using orvex::testing::HostFlow;

namespace {

constexpr int kButtonX = 335;  // the formula manager's column of buttons
const QPoint kCode(140, 50), kName(340, 50), kSource(600, 300), kSubmit(1055, 81);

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
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
