// Formula columns on the loopback market with the shipped formula store and
// function plug-in: values against plain means and the formula's own
// identities, the workers' life, and the column menu that drives them.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/menu_responder.h"
#include "testing/analysis_dialog_standins.h"
#include "testing/recording_dialog.h"
#include "testing/wait.h"

using namespace Orvex;
using gridtest::GridProbe;
using orvex::testing::DialogResponder;
using orvex::testing::MenuResponder;
using orvex::testing::RecordingDialog;
using orvex::testing::waitUntil;

namespace {

constexpr char kChooser[] = "Orvex::CSelectZbDlg";
const QStringList kCodes = {"600000", "600036", "000001"};

QVariant params(std::initializer_list<double> first) {
  QVector<double> v(32, 0.0);
  std::copy(first.begin(), first.end(), v.begin());
  return QVariant::fromValue(v);
}

class FormulaTest : public panelstest::HostedPanelFixture<GridProbe> {
 protected:
  void SetUp() override {
    // The engine loads its plug-ins once per process, from the first
    // folder that starts it: every test has them.
    ASSERT_TRUE(QDir(folders.app()).mkpath("extern"));
    ASSERT_TRUE(QFile::link(TARVO_PATH, folders.appFile("extern/libtarvo.so")));
    ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
    ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
    HostedPanelFixture::SetUp();
    ASSERT_TRUE(waitUntil([this] { return context->SelfFace() != nullptr; }));
    COrvexGlobal::registerDialogClass(&CSelectZbDlg::staticMetaObject);
    RecordingDialog::reset();
    gridSettings().workers = 4;
    for (const QString& code : kCodes) {
      const tagCodeWithMultiNames s = stock(code.startsWith('6') ? 1 : 0, code.toLatin1().constData());
      ASSERT_NE(s.nkey, context->invalidStock().nkey) << qPrintable(code);
      rows << s;
      fetchDayBars(s);
    }
    panel->setRect(QRectF(0, 0, 800, 300));
  }
  void TearDown() override {
    RecordingDialog::reset();
    gridSettings() = GridSettings();
    HostedPanelFixture::TearDown();
  }

  void fetchDayBars(const tagCodeWithMultiNames& s) {
    const QVector<orvex::testing::CodedBar> days = market->dayBars(*market->find(s.setcode, s.code));
    tagCode code{};
    code.setcode = s.setcode;
    std::memcpy(code.code, s.code, sizeof code.code);
    CQuoteRequest* request = comm().GetAnalyData(code, long_short(days.first().time), long_short(days.last().time),
                                  PERIOD_DAY, 1);
    ASSERT_NE(request, nullptr);
    auto answered = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(request, &CQuoteRequest::response, [answered] { *answered = true; });
    ASSERT_TRUE(comm().SendRequest(request));
    ASSERT_TRUE(waitUntil([&] { return answered->load(); }));
  }

  // Loads a set of the fields and shows the three stocks.
  void show(const QVector<int>& fields, int sortField = -1) {
    context->config().saveReportGridColumn(8700, gridtest::columnSet(8700, fields, sortField));
    ASSERT_TRUE(panel->LoadGridConfig(8700));
    panel->SetDomain(rows, 9011);
    ASSERT_EQ(panel->GetTotalRow(), rows.size());
  }

  SelfIndex* formula(const char* code) { return context->SelfFace()->GetIt(0, code); }

  // The plain mean of the last n forward-adjusted closes, today's last
  // price the newest.
  double meanOfCloses(const tagCodeWithMultiNames& s, int n) {
    const orvex::testing::MarketStock& m = *market->find(s.setcode, s.code);
    const QVector<orvex::testing::CodedBar> bars =
        market->adjustedBars(m, 4, orvex::testing::QuoteMarket::Adjust::Forward);
    double sum = market->nowPrice(m) / 1000.0;
    for (int i = 1; i < n; ++i)
      sum += bars[bars.size() - i].close / 1000.0;
    return sum / n;
  }

  int results() {
    std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
    return panel->m_zbResults.size();
  }
  bool allIn(int expected) {
    return waitUntil([&] { return results() >= expected; });
  }
  // The text of the cell of `row` at display position `column`.
  QString cell(int row, int column) {
    const tagCodeWithMultiNames s = panel->GetAllGP()[row];
    return panel->FillCellData(s, row, panel->m_rowData[s.nkey], column).text;
  }
  QStringList columnTexts(int column) {
    QStringList out;
    for (int r = 0; r < panel->GetTotalRow(); ++r)
      out << cell(r, column);
    return out;
  }
  int positionOf(int field) {
    for (int p = 0; p < panel->GetTotalColumn(); ++p)
      if (panel->GetColumn(p).id == field)
        return p;
    return -1;
  }

  QVector<tagCodeWithMultiNames> rows;
};

TEST_F(FormulaTest, MovingAverageMatchesPlainMeanOfAdjustedClosesWithTodaysBar) {
  show({0, 1, 6, 14});
  gridSettings().workers = 0;  // queued, nothing computes yet
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(formula("MA"))}, {"period", 4},
                           {"output", 0}, {"name", "均线5"}, {"params", params({5, 10, 20, 60})}});
  panel->m_menuColumn = 2;
  panel->OnAddZBColunm();
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  EXPECT_FALSE(RecordingDialog::openings()[0].inputs.value("modify").toBool());
  ASSERT_EQ(panel->GetColumn(2).id, 87);
  EXPECT_EQ(panel->GetColumn(2).title, "均线5");
  EXPECT_EQ(panel->workerCount(), 0);
  for (int r = 0; r < rows.size(); ++r)
    EXPECT_EQ(cell(r, 2), "--") << r;

  gridSettings().workers = 3;
  panel->CalcZbField(2);
  EXPECT_EQ(panel->workerCount(), 3);
  ASSERT_TRUE(allIn(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const tagCodeWithMultiNames s = panel->GetAllGP()[r];
    EXPECT_EQ(cell(r, 2), QString::number(meanOfCloses(s, 5), 'f', 3)) << s.code;
    EXPECT_EQ(panel->FillCellData(s, r, panel->m_rowData[s.nkey], 2).colorKey, "GRIDCODE");
  }

  // Other parameter values through "调整指标" apply to the same column.
  const tagCodeWithMultiNames first = panel->GetAllGP()[0];
  const QString three = QString::number(meanOfCloses(first, 3), 'f', 3);
  ASSERT_NE(three, cell(0, 2));
  RecordingDialog::reset();
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(formula("MA"))}, {"period", 4},
                           {"output", 0}, {"params", params({3, 10, 20, 60})}});
  panel->OnModifyColunm();
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  const QVariantMap given = RecordingDialog::openings()[0].inputs;
  EXPECT_TRUE(given.value("modify").toBool());
  EXPECT_EQ(given.value("formula").value<SelfIndex*>(), formula("MA"));
  EXPECT_EQ(given.value("params").value<QVector<double>>().value(0), 5);
  EXPECT_TRUE(waitUntil([&] { return cell(0, 2) == three; }));

  // Another output of the same formula alone applies too; the title stays.
  RecordingDialog::reset();
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(formula("MA"))}, {"period", 4},
                           {"output", 1}, {"params", params({3, 4, 20, 60})}});
  panel->OnModifyColunm();
  EXPECT_EQ(panel->GetColumn(2).nout, 1);
  EXPECT_EQ(panel->m_zbKeys.value(2).output, 1);
  EXPECT_EQ(panel->GetColumn(2).title, "均线5");
  const QString four = QString::number(meanOfCloses(first, 4), 'f', 3);
  EXPECT_TRUE(waitUntil([&] { return cell(0, 2) == four; }));
}

TEST_F(FormulaTest, OutputsPastTheLastComputeTheLastAndNullFormulaChangesNothing) {
  show({0, 1, 6});
  const QVector<int> before = panel->m_visibleColumns;
  EXPECT_FALSE(panel->AddZbColumn(nullptr, 1, false, PERIOD_DAY, 0, "x"));
  EXPECT_EQ(panel->m_visibleColumns, before);
  EXPECT_EQ(panel->columnSet().columns.size(), 3);
  EXPECT_TRUE(panel->m_zbKeys.isEmpty());

  // KDJ has the outputs K, D and J: 5 gives J, checked as 3K - 2D.
  ASSERT_TRUE(panel->AddZbColumn(formula("KDJ"), 3, false, PERIOD_DAY, 5, nullptr));
  ASSERT_TRUE(panel->AddZbColumn(formula("KDJ"), 3, false, PERIOD_DAY, 1, nullptr));
  ASSERT_TRUE(panel->AddZbColumn(formula("KDJ"), 3, false, PERIOD_DAY, 0, nullptr));
  EXPECT_EQ(panel->GetColumn(5).nout, 2);
  EXPECT_EQ(panel->m_zbKeys.value(5).output, 2);
  EXPECT_EQ(panel->GetColumn(5).title, "KDJ");
  ASSERT_TRUE(allIn(3 * rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const double k = cell(r, 3).toDouble(), d = cell(r, 4).toDouble(), j = cell(r, 5).toDouble();
    EXPECT_NE(cell(r, 5), "--");
    EXPECT_NEAR(j, 3 * k - 2 * d, 0.006) << r;
  }
}

// The page draws the texts its rows keep: values computed after the column
// came reach them without a sort or any other refill of the page.
TEST_F(FormulaTest, ComputedValuesReachTheDrawnRowsByThemselves) {
  show({0, 1, 6});
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 2, false, PERIOD_DAY, 0, "MA5"));
  ASSERT_TRUE(allIn(rows.size()));
  auto drawn = [&](int r) { return panel->GetRowLine(r).split(',').value(2); };
  EXPECT_TRUE(waitUntil(
      [&] {
        for (int r = 0; r < rows.size(); ++r)
          if (drawn(r) != cell(r, 2)) return false;
        return true;
      }))
      << "drawn " << qPrintable(drawn(0)) << ", computed " << qPrintable(cell(0, 2));
  for (int r = 0; r < rows.size(); ++r) EXPECT_NE(drawn(r), "--") << r;
}

// A page of one row: the rows below it get their values while hidden, and a
// column inserted in front of a formula column moves its cells. Scrolled
// to, every row shows its own values at once, before any quote answers.
TEST_F(FormulaTest, RowsScrolledToShowTheValuesComputedWhileTheyWereHidden) {
  show({0, 1, 6, 9});
  for (int h = 20; h < 200 && panel->m_pageRows != 1; ++h)
    panel->setRect(QRectF(0, 0, 800, h));
  ASSERT_EQ(panel->m_pageRows, 1);
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 2, false, PERIOD_DAY, 0, "MA5"));
  ASSERT_TRUE(allIn(rows.size()));
  ASSERT_TRUE(panel->AddZbColumn(formula("KDJ"), 2, false, PERIOD_DAY, 0, "K"));
  ASSERT_TRUE(allIn(2 * rows.size()));
  const QStringList k = columnTexts(2), ma = columnTexts(3);
  ASSERT_NE(k, ma);
  auto drawn = [&](int r, int column) { return panel->GetRowLine(r).split(',').value(column); };
  ASSERT_TRUE(waitUntil([&] { return drawn(0, 2) == k[0] && drawn(0, 3) == ma[0]; }));
  panel->m_requestTimer->stop();  // no quote tick refills the page meanwhile
  for (int r = 1; r < rows.size(); ++r) {
    panel->OnLineDown(1);
    ASSERT_EQ(panel->GetFirstVisibleRow(), r);
    EXPECT_EQ(drawn(r, 2).toStdString(), k[r].toStdString()) << "row " << r;
    EXPECT_EQ(drawn(r, 3).toStdString(), ma[r].toStdString()) << "row " << r;
  }
}

TEST_F(FormulaTest, ColumnsKeepTheirValuesThroughInsertsDeletesAndExchanges) {
  show({0, 1, 6, 9, 14}, 9);
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 2, false, PERIOD_DAY, 0, "MA5"));
  // The new column stands where the menu was opened, the old one behind.
  EXPECT_EQ(panel->GetColumn(2).id, 87);
  EXPECT_EQ(panel->GetColumn(3).id, 6);
  EXPECT_EQ(panel->columnSet().sort, 4);  // field 9 followed
  ASSERT_TRUE(panel->AddZbColumn(formula("KDJ"), 5, false, PERIOD_DAY, 0, "K"));
  ASSERT_TRUE(allIn(2 * rows.size()));
  const QStringList ma = columnTexts(positionOf(87));
  const QStringList k = columnTexts(5);
  ASSERT_NE(ma, k);
  // What a row keeps for drawing holds each formula column's own cell.
  panel->FillCurrentPage(true);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList drawn = panel->GetRowLine(r).split(',');
    EXPECT_EQ(drawn.value(2), ma[r]) << r;
    EXPECT_EQ(drawn.value(5), k[r]) << r;
  }

  auto check = [&](const char* step) {
    int maAt = -1, kAt = -1;
    for (int p = 0; p < panel->GetTotalColumn(); ++p) {
      if (panel->GetColumn(p).title == "MA5") maAt = p;
      if (panel->GetColumn(p).title == "K") kAt = p;
    }
    ASSERT_GE(maAt, 0) << step;
    ASSERT_GE(kAt, 0) << step;
    EXPECT_EQ(columnTexts(maAt), ma) << step;
    EXPECT_EQ(columnTexts(kAt), k) << step;
    // And what the rows keep for drawing, without a refill of the page.
    for (int r = 0; r < rows.size(); ++r) {
      const QStringList drawn = panel->GetRowLine(r).split(',');
      EXPECT_EQ(drawn.value(maAt), ma[r]) << step << ", row " << r;
      EXPECT_EQ(drawn.value(kAt), k[r]) << step << ", row " << r;
    }
  };
  panel->m_menuColumn = 0;
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 0, false, PERIOD_DAY, 1, "MA10"));
  check("insert in front");
  panel->m_menuColumn = 1;  // field 0
  panel->OnDeleteColunm();
  check("delete before");
  panel->m_menuColumn = positionOf(14);
  panel->OnExchangeColunmItem(6);  // moves nothing of the formulas' relative order
  check("exchange");
  // Exchanging a formula column itself.
  int maAt = -1;
  for (int p = 0; p < panel->GetTotalColumn(); ++p)
    if (panel->GetColumn(p).title == "MA5") maAt = p;
  panel->m_menuColumn = maAt;
  panel->OnExchangeColunmItem(1);
  check("formula column exchanged");
}

TEST_F(FormulaTest, DeletingSharesResultsAndTheSortColumn) {
  show({0, 1, 6, 9, 14}, 14);
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 2, false, PERIOD_DAY, 0, "MA5"));
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 3, false, PERIOD_DAY, 1, "MA10"));
  ASSERT_TRUE(allIn(2 * rows.size()));
  const calc_key deleted = panel->m_zbKeys.value(2);
  panel->m_menuColumn = 2;
  panel->OnDeleteColunm();
  {
    // The other column computes the same formula in the same period.
    std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
    for (const tagCodeWithMultiNames& s : rows)
      EXPECT_TRUE(panel->m_zbResults.contains(calc_item{deleted, s.nkey}));
  }
  EXPECT_EQ(panel->columnSet().sort, positionOf(14));  // followed
  const calc_key last = panel->m_zbKeys.value(2);
  panel->OnDeleteColunm();  // the last MA column: its results go
  {
    std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
    for (const tagCodeWithMultiNames& s : rows)
      EXPECT_FALSE(panel->m_zbResults.contains(calc_item{last, s.nkey}));
  }
  EXPECT_TRUE(panel->m_zbKeys.isEmpty());
  panel->m_menuColumn = positionOf(14);
  panel->OnDeleteColunm();
  EXPECT_EQ(panel->columnSet().sort, -1);
  EXPECT_EQ(positionOf(14), -1);
}

TEST_F(FormulaTest, ExchangingWithAPriceColumnSortsByItLargestFirst) {
  show({0, 1, 9, 14, 6}, 14);
  panel->m_menuColumn = 2;  // field 9, not the sort column
  panel->OnExchangeColunmItem(6);
  EXPECT_EQ(panel->GetColumn(2).id, 6);
  EXPECT_EQ(panel->GetColumn(4).id, 9);
  EXPECT_EQ(panel->columnSet().sort, 2);
  EXPECT_TRUE(panel->IsAscendSort());
  auto descending = [&] {
    double last = 1e300;
    for (const tagCodeWithMultiNames& s : panel->GetAllGP()) {
      const double now = panel->m_rowData[s.nkey].quote.nowPrice;
      if (now > last)
        return false;
      last = now;
    }
    return true;
  };
  EXPECT_TRUE(waitUntil(descending));
  panel->OnExchangeColunmItem(1234);  // no column shows it
  EXPECT_EQ(panel->GetColumn(2).id, 6);
}

TEST_F(FormulaTest, WorkersStartOnlyForWorkAndDomainChangesDropPendingItems) {
  show({0, 1, 6});
  panel->RecalcZb();
  panel->SetDomain(rows.mid(0, 2), 9011);
  EXPECT_EQ(panel->workerCount(), 0);

  gridSettings().workers = 0;
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 1, false, PERIOD_DAY, 0, nullptr));
  EXPECT_EQ(panel->m_calcQueue.size_approx(), 2u);
  panel->SetDomain(rows.mid(2, 1), 9011);
  EXPECT_EQ(panel->m_calcQueue.size_approx(), 1u);  // only the new row's item
  EXPECT_EQ(results(), 0);
  EXPECT_EQ(cell(0, 1), "--");
}

// A column added before a stock's day bars were on this computer: the bars'
// arrival (here one answer of bars by date range, as the data download
// asks) computes its cell again, with no recalculation asked for.
TEST_F(FormulaTest, DayBarsArrivingLaterFillTheColumnWithoutARecalculation) {
  const tagCodeWithMultiNames late = stock(1, "600519");
  ASSERT_NE(late.nkey, context->invalidStock().nkey);
  rows << late;
  show({0, 1, 6});
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 2, false, PERIOD_DAY, 0, "MA5"));
  ASSERT_TRUE(allIn(rows.size()));
  ASSERT_TRUE(waitUntil([&] { return panel->m_calcQueue.size_approx() == 0; }));
  const int last = rows.size() - 1;
  ASSERT_EQ(panel->GetAllGP()[last].nkey, late.nkey);
  EXPECT_EQ(cell(last, 2), "--") << "600519 has only today's bar";
  const QString shown = cell(0, 2);

  fetchDayBars(late);
  const QString want = QString::number(meanOfCloses(late, 5), 'f', 3);
  EXPECT_TRUE(waitUntil([&] { return cell(last, 2) == want; })) << qPrintable(cell(last, 2));
  EXPECT_EQ(cell(0, 2), shown);
}

// Cells are computed again, without the column menu, when a row's snapshot
// changes on the watch list's road (the page refilled from the quote cache)
// and when the store announces a formula stored, added or deleted; a
// snapshot that stayed queues nothing.
TEST_F(FormulaTest, ChangedQuotesAndStoredFormulasComputeTheCellsAgain) {
  show({0, 1, 6});
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 2, false, PERIOD_DAY, 0, "MA5"));
  panel->m_requestTimer->stop();  // the quote cache stays as it is
  panel->FillCurrentPage(false);   // the rows take the cache's snapshots
  ASSERT_TRUE(allIn(rows.size()));
  ASSERT_TRUE(waitUntil([&] { return panel->m_calcQueue.size_approx() == 0; }));
  orvex::testing::settle(200);
  const QString want = cell(0, 2);
  const qint64 first = panel->GetAllGP()[0].nkey;
  const auto forget = [&] {
    std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
    panel->m_zbResults.clear();
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    int computed;  // cells that get a value again
  };
  const Case cases[] = {
      {"a snapshot that stayed", [&] { panel->FillCurrentPage(false); }, 0},
      {"the first row's snapshot changed",
       [&] {
         panel->m_rowData[first].quote.nowPrice += 1;
         panel->FillCurrentPage(false);
       },
       1},
      {"a formula stored again", [&] { panel->onModuleMessage("SelfIndexModified", R"({"type":"modify"})"); },
       int(rows.size())},
      {"a formula added or deleted", [&] { panel->onModuleMessage("SelfIndexStored", R"({"type":"del","set":0})"); },
       int(rows.size())},
  };
  for (const Case& c : cases) {
    forget();
    c.change();
    if (c.computed > 0) {
      EXPECT_TRUE(allIn(c.computed)) << c.what;
    }
    ASSERT_TRUE(waitUntil([&] { return panel->m_calcQueue.size_approx() == 0; }));
    orvex::testing::settle(200);
    EXPECT_EQ(results(), c.computed) << c.what;
    if (c.computed == 1) {
      std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
      EXPECT_TRUE(panel->m_zbResults.contains(calc_item{panel->m_zbKeys.first(), first})) << c.what;
    }
  }
  panel->FillCurrentPage(true);
  EXPECT_EQ(cell(0, 2), want);
}

// A column over a formula that left the catalogue (deleted in the manager,
// renamed in the editor) shows "--" at once, with a line in the log; so does
// one whose formula refers to a formula that left.
TEST_F(FormulaTest, AColumnOverAFormulaThatLeftTheCatalogueShowsNoValue) {
  ISelfFace* face = context->SelfFace();
  const auto submit = [&](const char* code, const char* plain) {
    SelfIndex* rec = face->CreateNew();
    rec->nset = 0;
    std::strncpy(rec->code, code, sizeof rec->code - 1);
    std::strncpy(rec->name, code, sizeof rec->name - 1);
    // What the editor hands the store: Base64 of the source's RC5 cipher
    // text under the store's own key.
    std::string cipher = plain, source;
    RC5_encrypt("", cipher);
    Base64Encode(cipher, source);
    face->SetSrc(rec, source.c_str(), nullptr);
    return face->SubNew(0, code);
  };
  // The texts the page draws: a formula column's cells are kept under
  // -2 - its position.
  const auto shownCells = [&](int column) {
    QStringList out;
    for (const tagCodeWithMultiNames& s : panel->GetAllGP())
      out << panel->m_rowData[s.nkey].cells.value(short(-2 - column)).text;
    return out;
  };
  const char* del = R"({"type":"del","set":0})";
  struct Case {
    const char* what;
    const char* column;
    std::function<bool()> change;
    const char* notice;
    bool logged;
  };
  const Case cases[] = {
      {"deleted in the manager", "GRIDGONE", [&] { return face->DelOne(0, "GRIDGONE"); }, del, true},
      {"renamed in the editor", "GRIDGONE",
       [&] { return submit("GRIDRENAMED", "X:CLOSE+1;") && face->DelOne(0, "GRIDGONE"); },
       R"({"type":"new","set":0,"key":"GRIDRENAMED"})", true},
      {"the formula it refers to deleted", "GRIDREFS", [&] { return face->DelOne(0, "GRIDGONE"); }, del, false},
  };
  QStringList none;
  for (int i = 0; i < rows.size(); ++i)
    none << QStringLiteral("--");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(submit("GRIDGONE", "X:CLOSE+1;")) << face->GetLastErr();
    ASSERT_TRUE(submit("GRIDREFS", "Y:GRIDGONE.X;")) << face->GetLastErr();
    show({0, 1, 6});
    ASSERT_TRUE(panel->AddZbColumn(formula(c.column), 2, false, PERIOD_DAY, 0, nullptr));
    ASSERT_TRUE(waitUntil([&] { return !shownCells(2).contains(QStringLiteral("--")); }))
        << qPrintable(shownCells(2).join(','));
    orvex::testing::LogCapture log;
    ASSERT_TRUE(c.change());
    panel->onModuleMessage("SelfIndexStored", c.notice);
    EXPECT_EQ(shownCells(2), none);
    ASSERT_TRUE(waitUntil([&] { return panel->m_calcQueue.size_approx() == 0; }));
    orvex::testing::settle(200);
    EXPECT_EQ(shownCells(2), none) << "a value came back";
    EXPECT_EQ(log.count(QStringLiteral("formula 0/%1 is no longer in the catalogue").arg(c.column)), c.logged ? 1 : 0);
    for (const char* code : {"GRIDREFS", "GRIDRENAMED", "GRIDGONE"}) {
      if (face->GetIt(0, code)) {
        EXPECT_TRUE(face->DelOne(0, code)) << code;
      }
    }
  }
}

TEST_F(FormulaTest, ParametersChangedWhileWorkersComputeAndGridsDestroyedBusy) {
  show({0, 1, 6});
  panel->m_menuColumn = 1;
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(formula("MACD"))}, {"period", 4},
                           {"output", 0}, {"name", "MACD"}, {"params", params({12, 26, 9})}});
  panel->OnAddZBColunm();
  for (int i = 0; i < 30; ++i) {
    RecordingDialog::reset();
    RecordingDialog::preset(kChooser, QDialog::Accepted,
                            {{"formula", QVariant::fromValue(formula("MACD"))}, {"period", 4},
                             {"output", 0}, {"params", params({double(5 + i % 7), 26, 9})}});
    panel->OnModifyColunm();
    panel->RecalcZb();
  }
  EXPECT_TRUE(allIn(rows.size()));

  // Grids that go while their workers still have work.
  QVector<tagCodeWithMultiNames> many;
  for (int i = 0; i < 40; ++i)
    many << rows[i % rows.size()];
  for (int cycle = 0; cycle < 100; ++cycle) {
    auto grid = std::make_unique<GridProbe>(host.get());
    grid->LoadGridConfig(8700);
    grid->SetDomain(many, 9011);
    ASSERT_TRUE(grid->AddZbColumn(formula("KDJ"), 1, false, PERIOD_DAY, 2, nullptr));
    ASSERT_EQ(grid->workerCount(), 4);
  }
}

TEST_F(FormulaTest, ColumnMenuEntriesAndTheirChecks) {
  context->config().saveReportGridColumn(8700, gridtest::columnSet(8700, {0, 1, 6, 152, 9, 253, 14}));
  GridColumn set = context->config().getReportGridColumn(8700);
  set.columns[0].fixed = true;
  set.columns[1].fixed = true;
  context->config().saveReportGridColumn(8700, set);
  ASSERT_TRUE(panel->LoadGridConfig(8700));
  panel->SetDomain(rows, 9011);
  {
    MenuResponder menus;  // a fixed column: no menu at all
    panel->PopColunmMenu({10, 10}, 0);
    EXPECT_TRUE(menus.seen().isEmpty());
  }
  {
    MenuResponder menus;
    menus.close();
    panel->PopColunmMenu({150, 10}, 2);
    ASSERT_EQ(menus.seen().size(), 1);
    EXPECT_EQ(menus.seen()[0].texts(),
              QStringList({"新增指标列", "调整指标", "重新计算", "删除当前列", "还原默认表列",
                           "存为默认表列", "9", "14"}));
    EXPECT_TRUE(menus.seen()[0].entries[6].separator);
  }
  // "存为默认表列" answered No saves nothing; Yes saves the shown set.
  panel->m_menuColumn = 2;
  panel->OnDeleteColunm();
  for (int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
    DialogResponder responder;
    responder.answer(answer);
    panel->OnSaveColunm();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].text, "保存为默认配置将会覆盖原有设置，是否继续？");
    EXPECT_EQ(context->config().getReportGridColumn(8700).columns.size(),
              answer == QMessageBox::Yes ? 6 : 7);
  }
  // "还原默认表列" loads the saved set again.
  panel->m_menuColumn = 2;
  panel->OnDeleteColunm();
  EXPECT_EQ(panel->GetTotalColumn(), 5);
  panel->OnRestoreColunm();
  EXPECT_EQ(panel->GetTotalColumn(), 6);

  // "调整指标" on a plain column opens nothing; a chooser nobody listed
  // warns once and changes nothing.
  panel->OnModifyColunm();
  EXPECT_TRUE(RecordingDialog::openings().isEmpty());
  COrvexGlobal::layoutDialogClasses().removeAll(&CSelectZbDlg::staticMetaObject);
  orvex::testing::LogCapture log;
  panel->OnAddZBColunm();
  EXPECT_EQ(log.count("CSelectZbDlg"), 1);
  EXPECT_EQ(panel->GetTotalColumn(), 6);
  // Cancelled: nothing changes.
  COrvexGlobal::registerDialogClass(&CSelectZbDlg::staticMetaObject);
  RecordingDialog::preset(kChooser, QDialog::Rejected);
  panel->OnAddZBColunm();
  EXPECT_EQ(panel->GetTotalColumn(), 6);
}

// Two formula columns computed, then the column menu of one of them, drawn
// where they stand on the screen.
TEST_F(FormulaTest, ScreenshotOfTwoFormulaColumnsAndTheColumnMenu) {
  QDir().mkpath(SCREENSHOT_DIR);
  GridColumn set = gridtest::columnSet(8700, {0, 1, 6, 9, 14});
  for (GridColumnItem& c : set.columns)
    c.width = 90;
  context->config().saveReportGridColumn(8700, set);
  ASSERT_TRUE(panel->LoadGridConfig(8700));
  panel->SetDomain(rows, 9011);
  ASSERT_TRUE(panel->AddZbColumn(formula("MA"), 3, false, PERIOD_DAY, 0, "MA5"));
  ASSERT_TRUE(panel->AddZbColumn(formula("KDJ"), 4, false, PERIOD_DAY, 0, "K"));
  ASSERT_TRUE(allIn(2 * rows.size()));
  host->resize(800, 200);
  host->move(0, 0);
  host->show();
  ASSERT_TRUE(waitUntil([&] { return host->isVisible(); }));
  panel->setRect(QRectF(0, 0, 800, 200));
  panel->FillCurrentPage(false);
  for (int r = 0; r < rows.size(); ++r) {
    EXPECT_NE(cell(r, 3), "--") << r;
    EXPECT_NE(cell(r, 4), "--") << r;
  }
  QImage shot;
  QStringList entries;
  MenuResponder menus;
  menus.inspect([&](QMenu* menu) {
    menu->setActiveAction(menu->actions().value(1));
    orvex::testing::settle(100);
    for (QAction* action : menu->actions())
      entries << action->text();
    shot = QImage(900, 480, QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(host->mapToGlobal(QPoint()), host->grab());
    painter.drawPixmap(menu->pos(), menu->grab());
  });
  menus.close();
  panel->PopColunmMenu({300, 90}, 3);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(entries.mid(0, 6), QStringList({"新增指标列", "调整指标", "重新计算", "删除当前列", "还原默认表列",
                                            "存为默认表列"}));
  EXPECT_TRUE(entries.contains("K"));
  EXPECT_FALSE(entries.contains("MA5")) << "the menu's own column has no exchange entry";
  ASSERT_TRUE(shot.save(SCREENSHOT_DIR "/grid_formula_columns_menu.png"));
}

}  // namespace

