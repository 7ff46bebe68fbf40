// The export through the real trader against the loopback gateway's credit
// book: the file holds exactly the rows the gateway answered.
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <memory>

#include "testing/credit_book.h"
#include "testing/credit_history_answers.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/queries/export_worker.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/queries/tests/export_fixture.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

// Logs a real trader in to the gateway as the book's customer and runs one export at a time.
// params() builds the map, run() sets the form, answers the file dialog and starts the export, and
// the tests then compare the saved file with the book.
class ExportTrader : public credittest::CreditTraderFixture {
 protected:
  void SetUp() override {
    startTrader();
    // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on a live
    // session.
    ASSERT_TRUE(logInAs(book));
    ASSERT_NE(trader()->GetSession(book.custid.toUtf8().constData()), nullptr);
  }
  // The worker sends its requests through trader(), so it is destroyed here, before the fixture
  // itself goes.
  void TearDown() override { worker.reset(); }

  // The map a history page of `funcid` builds for the demo customer.
  ExportWorker::Params params(const QString& funcid, const QString& columns, const QString& fields) {
    // insert() replaces a value already there, so the five keys below win over the defaults.
    // `columns` and `fields` must list the same columns in the same order, as titles and as server
    // names.
    ExportWorker::Params p = exporttest::historyParams(book.custid);
    p.insert("fundid", book.fundid);
    p.insert("bankcode", book.bankcode);
    p.insert("funcid", funcid);
    p.insert("columns", columns);
    p.insert("server_columns", fields);
    return p;
  }
  // A run over the book's three months into `name`; true once it ended.
  bool run(const ExportWorker::Params& p, int order, const QString& name, bool wait = true) {
    worker = std::make_unique<ExportWorker>(trader(), p);
    worker->form().startDateDedt->setDate(book.tradingDate.addMonths(-3));
    // The last day is the one before the trading date; the trading day itself is not part of the
    // history.
    worker->form().endDateDedt->setDate(book.tradingDate.addDays(-1));
    worker->form().queryorder_cbx->setCurrentIndex(order);
    const QString path = dir.filePath(name);
    responder.act([path](QDialog* d) {
      auto* files = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(files, nullptr);
      files->selectFile(path);
      QMetaObject::invokeMethod(files, "accept");
    });
    worker->onExportClicked();
    // The export button is disabled during a run and enabled again when it ends normally. After a
    // failed page it stays disabled, so such a test passes wait = false, gets true at once and
    // waits for the message instead.
    return !wait || waitUntil([&] { return worker->form().exportBtn->isEnabled(); });
  }
  QString messages() const { return worker->form().errorMsgTb->toPlainText(); }

  const CreditBook book = CreditBook::standard();
  QTemporaryDir dir;
  orvex::testing::DialogResponder responder;
  std::unique_ptr<ExportWorker> worker;
};

TEST_F(ExportTrader, ThreeMonthsOfCreditTradesAreExportedAsTheGatewayAnswered) {
  ASSERT_TRUE(run(params("411513", QString::fromUtf8(exporttest::kColumns), exporttest::kServerColumns), 1,
                  "trades.csv"));
  EXPECT_EQ(messages(), QString());
  const QStringList lines = exporttest::fileLines(dir.filePath("trades.csv"));
  // One line per trade after the line of titles.
  ASSERT_EQ(lines.size(), book.trades.size() + 1);
  EXPECT_EQ(lines[0], QStringLiteral("成交日期,证券代码,证券名称,成交数量,成交价格,定位串"));
  for (int i = 0; i < book.trades.size(); ++i) {
    const QJsonObject t = book.trades.at(i).toObject();
    // Text columns end with a tab before the comma, while quantity and price do not. The rows are
    // in the book's order because the run asks for the oldest first.
    const QString expected = QStringLiteral("%1\t,%2\t,%3\t,%4,%5,%6\t")
                                 .arg(t.value("bizdate").toString(), t.value("stkcode").toString(),
                                      t.value("stkname").toString(), t.value("matchqty").toString(),
                                      t.value("matchprice").toString(), t.value("poststr").toString());
    ASSERT_EQ(lines[1 + i], expected) << i;
  }
  // One request per month range, each for the credit fund account.
  const QDate first = book.tradingDate.addMonths(-3), last = book.tradingDate.addDays(-1);
  // Counts both end months. With a trading date of 20 March 2024 the run goes from 20 December
  // 2023 to 19 March 2024, and 12 + 3 - 12 + 1 makes four requests for three months. This holds
  // while each month fits in one page of 500.
  const int months = (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
  ASSERT_EQ(received("411513"), months);
  for (const auto& r : gateway->requests()) {
    // The gateway records other requests as well, so those with another funcid are passed over.
    if (r.json.value("funcid").toString() != QLatin1String("411513")) continue;
    EXPECT_EQ(r.json.value("fundid").toString(), book.fundid);
    EXPECT_EQ(r.json.value("count").toString(), "500");
    EXPECT_EQ(r.json.value("qryflag").toString(), "0");
  }
}

TEST_F(ExportTrader, EveryHistoryQueryNewestFirst) {
  // The book's delivery slips come from the reservation side's answers;
  // this walk reads the history rows of every query alike.
  gateway->account().setHandler("411520", orvex::testing::creditHistoryHandlers().at("411520"));
  for (const char* funcid : {"411511", "411513", "411521", "411520"}) {
    // Names the query in a failure message, since the same checks run for all four.
    SCOPED_TRACE(funcid);
    // Each query gets a file of its own in the shared directory, so no run reads or overwrites the
    // result of another.
    ASSERT_TRUE(run(params(funcid, "定位串:string,证券名称:string", "poststr,stkname"), 0,
                    QStringLiteral("h%1.csv").arg(funcid)));
    const QJsonArray rows = orvex::testing::creditHistoryRows(book, funcid);
    const QStringList lines = exporttest::fileLines(dir.filePath(QStringLiteral("h%1.csv").arg(funcid)));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    for (int i = 0; i < rows.size(); ++i) {
      const QJsonObject row = rows.at(rows.size() - 1 - i).toObject();
      ASSERT_EQ(lines[1 + i], row.value("poststr").toString() + "\t," + row.value("stkname").toString() + "\t") << i;
    }
  }
}

TEST_F(ExportTrader, TheGatewayFailingThePageStopsTheRun) {
  auto handlers = orvex::testing::creditHistoryHandlers();
  // The first two calls are answered as usual and the third fails. The handler has to be replaced
  // before the run starts.
  gateway->account().setHandler("411513", orvex::testing::failingOnCall(handlers.at("411513"), 3));
  ASSERT_TRUE(run(params("411513", QString::fromUtf8(exporttest::kColumns), exporttest::kServerColumns), 1,
                  "failed.csv", /*wait=*/false));
  ASSERT_TRUE(waitUntil([&] { return messages().contains(QString::fromUtf8(orvex::testing::kFailedPageText)); }));
  // The failing call is also the last one: the run neither repeats it nor goes on to another
  // month.
  EXPECT_EQ(received("411513"), 3);
  EXPECT_FALSE(QFile::exists(dir.filePath("failed.csv"))) << "no full page, so nothing was written";
  // This is where a failed run differs from a finished one: the export button stays disabled while
  // the order and the dates can be changed again.
  EXPECT_FALSE(worker->form().exportBtn->isEnabled());
  EXPECT_TRUE(worker->form().queryorder_cbx->isEnabled());
  EXPECT_TRUE(worker->form().startDateDedt->isEnabled());
}

}  // namespace
