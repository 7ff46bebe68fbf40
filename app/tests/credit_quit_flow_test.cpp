// Quitting after the credit order form showed its hint balloon (the
// price-limit hint of a fund whose limit is 20%): the program ends cleanly
// whether the balloon is still up, has gone by itself or never came, with
// the trade window docked or floated. Seen from outside: the program's
// exit, its output (no sanitizer report) and the log's last line.
#include <QDirIterator>
#include <QFile>

#include <cstring>

#include "app/tests/credit_tab_flow.h"

namespace {

enum class Balloon { Shown, ShownAndGone, Never };

struct QuitCase {
  const char* name;
  Balloon balloon;
  bool floated;
};

// The 独立交易 button on the maximised frame.
const QPoint kFloat(1232, 721);

class CreditQuitFlow : public credittest::CreditTabFlow {
 protected:
  // The one-time hints the credit pages noted in the user's home.
  QString shownHints() const {
    QDirIterator it(host.home(), {QStringLiteral("history_data.ini")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext()) return QString();
    QFile file(it.next());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  bool clean() const {
    for (const char* sign : {"AddressSanitizer", "runtime error", "Segmentation fault", "Aborted"})
      if (host.output().contains(QLatin1String(sign))) return false;
    return true;
  }
  QString lastLogLine() const {
    const QStringList lines = host.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
  }
};


const QuitCase kCases[] = {
    {"BalloonShownDocked", Balloon::Shown, false},
    {"BalloonGoneDocked", Balloon::ShownAndGone, false},
    {"NoBalloonDocked", Balloon::Never, false},
    {"BalloonShownFloated", Balloon::Shown, true},
    {"NoBalloonFloated", Balloon::Never, true},
};

const QuitCase& caseNamed(const char* name) {
  for (const QuitCase& c : kCases)
    if (std::strcmp(c.name, name) == 0) return c;
  return kCases[0];
}

}  // namespace

// 买入, a code typed (510050 brings the balloon, 600000 none), the trade
// window floated where the case says, then the frame closed with 是.
TEST_P(CreditQuitFlow, EndsCleanlyWithProgramClosedLast) {
  const QuitCase& c = caseNamed(GetParam());
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, 0)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(desktop.click(treeRow(*frame, 0)));
  desktop.waitForStill(pageArea(*frame), 1500, kReactMs);
  const QString code = c.balloon == Balloon::Never ? QStringLiteral("600000") : QStringLiteral("510050");
  const int out = host.output().size();
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(buyForm(*frame).code));
  ASSERT_TRUE(desktop.type(code));
  ASSERT_TRUE(outputSays(QStringLiteral("stock info ") + code, out)) << qPrintable(host.output().right(2000));
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  if (c.balloon == Balloon::Never) {
    EXPECT_FALSE(shownHints().contains(QStringLiteral("ID_R_MRR20")));
  } else {
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return shownHints().contains(QStringLiteral("ID_R_MRR20")); },
                                          kReactMs, 40))
        << "the balloon was noted as shown" << qPrintable(host.log().mid(mark).right(3000));
    desktop.saveScreenshot(QStringLiteral("e2e_quit_balloon_") + QLatin1String(c.name), tradeArea(*frame));
  }
  if (c.balloon == Balloon::ShownAndGone) {
    ASSERT_TRUE(host.waitForLog(QStringLiteral("CTooltip destoryed"), kReactMs, mark)) << "the balloon closes by itself";
  }
  if (c.floated) {
    const QList<unsigned long> shown = desktop.windowIds();
    ASSERT_TRUE(desktop.click(fromLeft(*frame, kFloat.x(), kFloat.y())));
    const auto window = desktop.waitForNewWindow(shown, kReactMs);
    ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(window->geometry, 800, kReactMs);
  }
  quit();
  EXPECT_TRUE(clean()) << qPrintable(host.output().right(8000));
  EXPECT_TRUE(lastLogLine().contains(QStringLiteral("程序关闭"))) << qPrintable(host.log().right(3000));
}

INSTANTIATE_TEST_SUITE_P(Quits, CreditQuitFlow,
                         ::testing::Values("BalloonShownDocked", "BalloonGoneDocked", "NoBalloonDocked",
                                           "BalloonShownFloated", "NoBalloonFloated"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
