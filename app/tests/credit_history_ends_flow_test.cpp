// How the credit history pages end a query or an export that cannot go
// through, as a user meets it: 交割单, 历史委托, 历史成交 and 对账单 asked for a
// start date after the end date warn, ask for nothing and say so in the
// caption (not "querying" for ever, nor the earlier count, over an emptied
// list), and take the next good range; the batch export of 历史成交 whose
// page the gateway refuses writes nothing, and the dialog opened again runs
// afresh. Seen from outside: windows, the program's log (the caption's
// state lines, the requests), the loopback gateway's lines, the exported
// file, the screen.
#include <QDate>
#include <QDir>
#include <QFile>

#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::VirtualDesktop;
using orvex::testing::waitUntil;

// Rows of the credit tree with 历史查询 open, and places on the maximised
// frame: the history pages' start date, 交割单's 查询 (the code field is
// hidden there), 历史成交's 批量导出.
constexpr int kHistoryGroup = 9, kOrderRow = 10, kDealRow = 11, kStatementRow = 12, kDeliveryRow = 13;
const QPoint kStartDate(300, 594), kDeliveryQuery(612, 594), kDealExport(848, 595);
// 查询 of the pages with a code field (历史委托, 历史成交); 对账单 hides the
// field, its 查询 stands where 交割单's does.
const QPoint kCodePageQuery(798, 594);
// In the export dialog: the code field from its top left, 导出 from its
// bottom right.
const QPoint kExportCode(470, 67), kExportButton(-47, -20);

const QString kCaptionLine = QStringLiteral("credit caption result ");
const QString kDay = QStringLiteral("yyyyMMdd");

class CreditHistoryEndsFlow : public credittest::CreditTabFlow {
 protected:
  // The caption's states the log shows after `from`, in order.
  QList<int> captionStates(int from) const {
    QList<int> states;
    const QString log = host.log().mid(from);
    for (int at = log.indexOf(kCaptionLine); at >= 0; at = log.indexOf(kCaptionLine, at + 1)) {
      const int start = at + kCaptionLine.size();
      int end = start;
      while (end < log.size() && (log[end].isDigit() || log[end] == QLatin1Char('-'))) ++end;
      states << log.mid(start, end - start).toInt();
    }
    return states;
  }
  // Types a start date into the page's field.
  bool typeStartDate(const VirtualDesktop::Window& frame, const QDate& date) {
    if (!desktop.click(fromLeft(frame, kStartDate.x(), kStartDate.y()))) return false;
    desktop.waitForStill(pageArea(frame), 300, kReactMs);
    if (!desktop.type(date.toString(kDay))) return false;
    desktop.waitForStill(pageArea(frame), 500, kReactMs);
    return true;
  }
};

}  // namespace

TEST_F(CreditHistoryEndsFlow, AReversedRangeOnTheDeliveryListEndsOnItsWarning) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  ASSERT_TRUE(toggleGroup(*frame, kHistoryGroup));
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kDeliveryRow));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryDelieveryReq:411520"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(3000));
  ASSERT_TRUE(waitUntil([&] { return captionStates(mark).value(captionStates(mark).size() - 1, -2) > 0; },
                        kReactMs, 40))
      << "the slips are listed: " << qPrintable(host.log().mid(mark).right(3000));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_delivery_listed"));

  // A start date a week after today's end date, then 查询: the warning.
  ASSERT_TRUE(typeStartDate(*frame, QDate::currentDate().addDays(7)));
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kDeliveryQuery.x(), kDeliveryQuery.y())));
  const auto warning = desktop.waitForWindow(QStringLiteral("^提示$"), kReactMs);
  ASSERT_TRUE(warning) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(warning->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_delivery_reversed_warning"));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(warning->id, kReactMs)) << qPrintable(desktop.describeWindows());
  // The caption ends on the warning, not on "querying"; nothing is asked.
  EXPECT_TRUE(waitUntil([&] { return captionStates(mark).value(captionStates(mark).size() - 1) == -3; }, kReactMs,
                        40))
      << "the caption's states after the reversed query: " << qPrintable(host.log().mid(mark).right(2000));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_delivery_reversed"));

  // 查询 again with the same dates: no second box, the same end.
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kDeliveryQuery.x(), kDeliveryQuery.y())));
  EXPECT_TRUE(waitUntil([&] { return !captionStates(mark).isEmpty(); }, kReactMs, 40));
  EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^提示$"), 1500)) << "told once";
  EXPECT_EQ(captionStates(mark).value(captionStates(mark).size() - 1), -3)
      << qPrintable(host.log().mid(mark).right(2000));
  EXPECT_EQ(host.log().mid(mark).count(QStringLiteral("sendQueryDelieveryReq")), 0);

  // A good range again: the slips come back.
  ASSERT_TRUE(typeStartDate(*frame, QDate::currentDate().addMonths(-1).addDays(1)));
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kDeliveryQuery.x(), kDeliveryQuery.y())));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryDelieveryReq:411520"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(3000));
  EXPECT_TRUE(waitUntil([&] { return captionStates(mark).value(captionStates(mark).size() - 1, -2) > 0; },
                        kReactMs, 40))
      << qPrintable(host.log().mid(mark).right(2000));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_delivery_again"));
  quit();
}

// 历史委托, 历史成交 and 对账单 asked for a start date after the end date: each
// warns once, asks the gateway for nothing and ends its caption on the
// warning over the emptied list, and a good range lists again. Orders and
// trades log each request; the statement logs none, so the loopback gateway
// prints one line per statement answer (its list made 30 rows long).
TEST_F(CreditHistoryEndsFlow, AReversedRangeOnOrdersTradesAndTheStatementEndsOnItsWarning) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_ROWS"), QStringLiteral("411521=30"));
  struct Page {
    int row;
    QPoint query;
    const char* request;
    bool gatewayLine;
    const char* name;
  };
  const Page pages[] = {{kOrderRow, kCodePageQuery, "sendQueryFundReq:411511", false, "orders"},
                        {kDealRow, kCodePageQuery, "sendQQueryReq:411513", false, "deals"},
                        {kStatementRow, kDeliveryQuery, "answer 411521 ", true, "statement"}};
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect area = pageArea(*frame);
  ASSERT_TRUE(toggleGroup(*frame, kHistoryGroup));
  struct Mark {
    int log, out;
  };
  const auto markNow = [&] { return Mark{int(host.log().size()), int(host.output().size())}; };
  const auto lastState = [&](Mark from, int otherwise) {
    const QList<int> states = captionStates(from.log);
    return states.value(states.size() - 1, otherwise);
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const QString request = QString::fromLatin1(page.request);
    const auto asked = [&](Mark from) {
      return page.gatewayLine ? host.output().mid(from.out).count(request) : host.log().mid(from.log).count(request);
    };
    const auto since = [&](Mark from) { return host.log().mid(from.log).right(2000); };
    const QString shot = QStringLiteral("e2e_history_%1_").arg(QLatin1String(page.name));
    const QPoint query = fromLeft(*frame, page.query.x(), page.query.y());
    Mark mark = markNow();
    ASSERT_TRUE(openPage(*frame, page.row));
    ASSERT_TRUE(waitUntil([&] { return asked(mark) > 0; }, kReactMs, 40)) << qPrintable(since(mark));
    ASSERT_TRUE(waitUntil([&] { return lastState(mark, -2) > 0; }, kReactMs, 40))
        << "the rows are listed: " << qPrintable(since(mark));
    desktop.waitForStill(area, 1000, kReactMs);
    desktop.saveScreenshot(shot + QStringLiteral("listed"));

    // A start date a week after today's end date, then 查询: the warning.
    ASSERT_TRUE(typeStartDate(*frame, QDate::currentDate().addDays(7)));
    mark = markNow();
    ASSERT_TRUE(desktop.click(query));
    const auto warning = desktop.waitForWindow(QStringLiteral("^提示$"), kReactMs);
    ASSERT_TRUE(warning) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(warning->geometry, 500, kReactMs);
    desktop.saveScreenshot(shot + QStringLiteral("reversed_warning"));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(warning->id, kReactMs)) << qPrintable(desktop.describeWindows());
    // The caption ends on the warning, not on "querying" nor on the
    // earlier count; the gateway is not asked.
    EXPECT_TRUE(waitUntil([&] { return lastState(mark, 0) == -3; }, kReactMs, 40))
        << "the caption's states after the reversed query: " << qPrintable(since(mark));
    desktop.waitForStill(area, 1000, kReactMs);
    EXPECT_EQ(asked(mark), 0) << qPrintable(since(mark));
    EXPECT_EQ(lastState(mark, 0), -3) << qPrintable(since(mark));
    desktop.saveScreenshot(shot + QStringLiteral("reversed"));

    // 查询 again with the same dates: no second box, the same end.
    mark = markNow();
    ASSERT_TRUE(desktop.click(query));
    EXPECT_TRUE(waitUntil([&] { return !captionStates(mark.log).isEmpty(); }, kReactMs, 40));
    EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^提示$"), 1500)) << "told once";
    EXPECT_EQ(lastState(mark, 0), -3) << qPrintable(since(mark));
    EXPECT_EQ(asked(mark), 0);

    // A good range again: asked for and listed.
    ASSERT_TRUE(typeStartDate(*frame, QDate::currentDate().addMonths(-1).addDays(1)));
    mark = markNow();
    ASSERT_TRUE(desktop.click(query));
    ASSERT_TRUE(waitUntil([&] { return asked(mark) > 0; }, kReactMs, 40)) << qPrintable(since(mark));
    EXPECT_TRUE(waitUntil([&] { return lastState(mark, -2) > 0; }, kReactMs, 40)) << qPrintable(since(mark));
    desktop.waitForStill(area, 1000, kReactMs);
    desktop.saveScreenshot(shot + QStringLiteral("again"));
  }
  quit();
}

TEST_F(CreditHistoryEndsFlow, ABatchExportWhosePageIsRefusedWritesNothingAndRunsAgainOpenedAnew) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("411513=600000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  ASSERT_TRUE(toggleGroup(*frame, kHistoryGroup));
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, kDealRow)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQQueryReq:411513"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(3000));
  desktop.waitForStill(pages, 1000, kReactMs);

  ASSERT_TRUE(desktop.click(fromLeft(*frame, kDealExport.x(), kDealExport.y())));
  const auto exporter = desktop.waitForWindow(QStringLiteral("^数据批量导出$"), kReactMs);
  ASSERT_TRUE(exporter) << qPrintable(desktop.describeWindows());
  const QRect box = exporter->geometry;
  desktop.waitForStill(box, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_export_open"), box);
  const auto at = [&](QPoint p) { return box.topLeft() + p; };
  const QPoint exportButton = box.bottomRight() + kExportButton;

  // 600000 is refused: the run's first page fails.
  ASSERT_TRUE(desktop.click(at(kExportCode)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  // An export from before at the chosen name: the dialog asks to replace it.
  const QString file = QDir(host.home()).filePath(QStringLiteral("deals.csv"));
  const QByteArray earlier = "成交日期,证券代码\n20231229\t,600000\t\n";
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(earlier) == earlier.size());
  }
  const auto readAll = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  const auto save = [&]() -> bool {
    const auto chooser = desktop.waitForWindow(QStringLiteral("^选择保存路径$"), kReactMs);
    if (!chooser) return false;
    desktop.waitForStill(chooser->geometry, 500, kReactMs);
    const QList<unsigned long> known = desktop.windowIds();
    if (!desktop.key(QStringLiteral("ctrl+a")) || !desktop.type(file) || !desktop.key(QStringLiteral("Return")))
      return false;
    const auto question = desktop.waitForNewWindow(known, kReactMs);
    if (!question) return false;
    desktop.waitForStill(question->geometry, 300, kReactMs);
    if (!desktop.key(QStringLiteral("alt+y"))) return false;
    return desktop.waitForWindowGone(chooser->id, kReactMs);
  };
  QImage before = desktop.waitForStill(box, 300, kReactMs);
  ASSERT_TRUE(desktop.click(exportButton));
  ASSERT_TRUE(save()) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.waitForChange(box, before, kReactMs)) << "the run shows its progress";
  // The refused page comes back as failed at once, with the gateway's refusal.
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CRtsTrader error answer"), kReactMs)) << "the failed page is told";
  desktop.waitForStill(box, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_export_refused"), box);
  EXPECT_EQ(readAll(), earlier) << "nothing was answered: the earlier export stays as it was";

  // 导出 stays disabled after a failed page: the dialog opened again runs
  // afresh and writes the account's trades.
  ASSERT_TRUE(desktop.click(exportButton));
  EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^选择保存路径$"), 2000)) << "no second run from the failed dialog";
  ASSERT_TRUE(desktop.click(QPoint(box.right() - 16, box.top() + 10)));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^数据批量导出$"), kReactMs));
  desktop.waitForStill(pages, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kDealExport.x(), kDealExport.y())));
  const auto again = desktop.waitForWindow(QStringLiteral("^数据批量导出$"), kReactMs);
  ASSERT_TRUE(again) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(again->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.click(again->geometry.bottomRight() + kExportButton));
  ASSERT_TRUE(save()) << "the dialog opened again runs: " << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(waitUntil([&] { return readAll() != earlier; }, kReactMs, 40)) << "the second run writes its file";
  desktop.waitForStill(again->geometry, 1500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_export_again"), again->geometry);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = written.readAll().split('\n');
  EXPECT_GT(lines.size(), 2) << "a header and the trades";
  EXPECT_TRUE(lines.value(0).contains("证券代码")) << lines.value(0).constData();

  ASSERT_TRUE(desktop.click(QPoint(again->geometry.right() - 16, again->geometry.top() + 10)));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^数据批量导出$"), kReactMs));
  quit();
}
