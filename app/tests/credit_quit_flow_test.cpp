// Quitting after the credit order form showed its hint balloon (the
// price-limit hint of a fund whose limit is 20%): the program ends cleanly
// whether the balloon is still up, has gone by itself or never came, with
// the trade window docked or floated. Seen from outside: the program's
// exit, its output (no sanitizer report) and the log's last line.
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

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
  // The dynamic loader notes every library it maps and unmaps (its own
  // diagnostics; nothing else changes): no library of the program may be
  // unmapped before the process ends, as what it made may still run.
  void SetUp() override {
    CreditTabFlow::SetUp();
    ASSERT_TRUE(loaderNotes.isValid());
    host.setEnvironment(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    host.setEnvironment(QStringLiteral("LD_DEBUG_OUTPUT"), loaderNotes.filePath(QStringLiteral("ld")));
  }
  // The program's libraries the loader unmapped, one line each.
  QStringList unmappedLibraries() const {
    QStringList unmapped;
    for (const QString& name : QDir(loaderNotes.path()).entryList(QDir::Files)) {
      QFile notes(loaderNotes.filePath(name));
      if (!notes.open(QIODevice::ReadOnly)) continue;
      for (const QString& line : QString::fromLocal8Bit(notes.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("destroying link map")) && line.contains(QLatin1String(ORVEX_BIN_DIR)))
          unmapped << line.trimmed();
    }
    return unmapped;
  }
  bool loaderNoted(const QString& library) const {
    for (const QString& name : QDir(loaderNotes.path()).entryList(QDir::Files)) {
      QFile notes(loaderNotes.filePath(name));
      if (notes.open(QIODevice::ReadOnly) && notes.readAll().contains(library.toLocal8Bit())) return true;
    }
    return false;
  }
  void expectEveryLibraryMappedToTheEnd() const {
    // The notes are live: the libraries the session loaded at run time.
    for (const char* library : {"libzocomm.so", "libcredit.so", "libstock.so"})
      EXPECT_TRUE(loaderNoted(QString::fromLatin1(library))) << library;
    const QStringList unmapped = unmappedLibraries();
    EXPECT_TRUE(unmapped.isEmpty()) << qPrintable(unmapped.join(QLatin1Char('\n')));
  }

  // The side menu's 独立交易: the trade window floats out, still.
  void floatTradeWindow(const orvex::testing::VirtualDesktop::Window& frame) {
    const QList<unsigned long> shown = desktop.windowIds();
    ASSERT_TRUE(desktop.click(fromLeft(frame, kFloat.x(), kFloat.y())));
    const auto window = desktop.waitForNewWindow(shown, kReactMs);
    ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(window->geometry, 800, kReactMs);
  }
  // The frame closed with 是: exit 0, no sanitizer report, "程序关闭" last
  // and every library still mapped at the end.
  void quitCleanly() {
    quit();
    EXPECT_TRUE(clean()) << qPrintable(host.output().right(8000));
    EXPECT_TRUE(lastLogLine().contains(QStringLiteral("程序关闭"))) << qPrintable(host.log().right(3000));
    expectEveryLibraryMappedToTheEnd();
  }

  QTemporaryDir loaderNotes;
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
    ASSERT_NO_FATAL_FAILURE(floatTradeWindow(*frame));
  }
  quitCleanly();
}

INSTANTIATE_TEST_SUITE_P(Quits, CreditQuitFlow,
                         ::testing::Values("BalloonShownDocked", "BalloonGoneDocked", "NoBalloonDocked",
                                           "BalloonShownFloated", "NoBalloonFloated"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

// Rows of the credit tree (groups closed) and the pages opened under them.
struct PageGroup {
  int row;
  std::vector<int> pages;  // rows below the group's own
};
const PageGroup kPageGroups[] = {{6, {4, 7}}, {7, {1, 3}}, {9, {1}}, {10, {1}}};

}  // namespace

// A long session as a user has one: the accessibility bridge on, an order
// the gateway refuses and its notice, pages of every group opened in turn
// (each a page library's widgets and requests), a page answered late, the
// trade window floated, then the frame closed with 是.
TEST_F(CreditQuitFlow, LongSessionEndsCleanlyWithEveryLibraryMapped) {
  host.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420411=600000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("100")));
  const auto confirm = askToOrder(*frame);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  const QList<unsigned long> beforeNotice = desktop.windowIds();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
  const auto notice = desktop.waitForNewWindow(beforeNotice, kReactMs);
  ASSERT_TRUE(notice) << "the refusal is said" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs));

  for (const PageGroup& group : kPageGroups) {
    SCOPED_TRACE(group.row);
    ASSERT_TRUE(toggleGroup(*frame, group.row)) << "the group opens";
    for (int page : group.pages) {
      EXPECT_TRUE(openPage(*frame, group.row + page)) << page << qPrintable(host.log().right(3000));
      desktop.waitForStill(pageArea(*frame), 800, kReactMs);
    }
    ASSERT_TRUE(toggleGroup(*frame, group.row)) << "the group closes";
  }
  // Late answers: a page asked while the gateway is held, answered when it
  // is let go again.
  ASSERT_NO_FATAL_FAILURE(holdGateway());
  ASSERT_TRUE(toggleGroup(*frame, kPageGroups[1].row));
  EXPECT_TRUE(openPage(*frame, kPageGroups[1].row + 2)) << "a page not made before";
  desktop.waitForStill(pageArea(*frame), 1500, kReactMs);
  releaseGateway();
  desktop.waitForStill(pageArea(*frame), 1500, kReactMs);
  ASSERT_TRUE(toggleGroup(*frame, kPageGroups[1].row));

  ASSERT_NO_FATAL_FAILURE(floatTradeWindow(*frame));
  quitCleanly();
}
