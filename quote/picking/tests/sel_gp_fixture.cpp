/*
 * Builds the surroundings of the picking dialogs and the data their tests feed in. SetUp prepares
 * the market, files and hooks, lets PanelFixture start the context, connects, and waits for the
 * formula store before a test may look up formulas. Stocks, bars and blocks then go through the
 * communicator, and requestsOf and resultCodes read back what the server was asked and what block
 * 9999 holds. The clock, the responder and the request mark are shared by the tests and set afresh
 * each time.
 */
#include "quote/picking/tests/sel_gp_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QTreeWidget>

#include <cstring>

#include "formula/compiler/selfface.h"
#include "quote/facade/config.h"
#include "quote/picking/condition_load_dlg.h"
#include "quote/services/context/data_provider.h"
#include "quote/strategy/pick_clock.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

namespace selgptest {

const QDateTime SelGpFixture::kNow(QDate(2024, 3, 1), QTime(15, 0));

void SelGpFixture::SetUp() {
  // A test that has set its own adjustment keeps it, and `extra` then has no effect.
  if (!adjustMarket) {
    const int count = extra;
    adjustMarket = [count](orvex::testing::QuoteMarket& m) {
      const orvex::testing::QuoteMarket more = orvex::testing::QuoteMarket::withExtraStocks(count);
      // The enlarged market begins with the standard stocks, so only the part after them is
      // appended; the whole list would bring them in twice.
      m.stocks += more.stocks.mid(orvex::testing::QuoteMarket::standard().stocks.size());
      m.codePageSize = 1000;
    };
  }
  // The engine loads its plug-ins once per process, from the first folder
  // that starts it: every test has them.
  ASSERT_TRUE(QDir(folders.app()).mkpath("extern"));
  ASSERT_TRUE(QFile::link(TARVO_PATH, folders.appFile("extern/libtarvo.so")));
  ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
  // Set before PanelFixture::SetUp, like the market adjustment and the files, as the context is
  // started there.
  adjustHooks = [](Orvex::ContextHooks& hooks) { hooks.dataProvider = &Orvex::CalcCallBackFunc; };
  ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
  ASSERT_NO_FATAL_FAILURE(connectMarket());
  // The store becomes available some time after the connection; formulaIndex uses it without a
  // null check.
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return context->SelfFace() != nullptr; }));
  Orvex::SetPickClock([this] { return now; });
  responder = std::make_unique<orvex::testing::DialogResponder>();
  // Taken last, so the requests of connecting don't count as the test's own.
  mark = server.requests().size();
}

void SelGpFixture::TearDown() {
  responder.reset();
  // The clock function holds this fixture's pointer and must be gone before the fixture is.
  Orvex::SetPickClock({});
  PanelFixture::TearDown();
}

std::unique_ptr<Orvex::CMySelGpDlg> SelGpFixture::makeDialog() {
  auto dialog = std::make_unique<Orvex::CMySelGpDlg>(*context, "screen", "message");
  now = now.addSecs(60);
  return dialog;
}

QVector<Orvex::tagCodeWithMultiNames> SelGpFixture::extraStocks(int n) const {
  QVector<Orvex::tagCodeWithMultiNames> out;
  for (int i = 0; i < n; ++i)
    out << stock(1, QByteArray::number(603000 + i).constData());
  return out;
}

QTreeWidgetItem* SelGpFixture::leaf(const Orvex::CMySelGpDlg& dialog, int top, int index) {
  QTreeWidgetItem* node = dialog.form().ZBTree->topLevelItem(top);
  for (QTreeWidgetItemIterator it(node ? node->treeWidget() : nullptr); node && *it; ++it) {
    QTreeWidgetItem* item = *it;
    QTreeWidgetItem* root = item;
    while (root->parent())
      root = root->parent();
    // The iterator walks the entire tree, hence the climb to the root to keep to one top-level
    // node. An item without the index role reads as 0, so items with children are left out, or a
    // folder could pass for index 0.
    if (root == node && item->childCount() == 0 && item != node && item->data(0, Qt::UserRole).toInt() < 10000 &&
        item->data(0, Qt::UserRole + 1).toInt() == index)
      return item;
  }
  return nullptr;
}

QTreeWidgetItem* SelGpFixture::leaf(const Orvex::CMySelGpDlg& dialog, int top, const QString& text) {
  QTreeWidgetItem* node = dialog.form().ZBTree->topLevelItem(top);
  for (QTreeWidgetItemIterator it(node ? node->treeWidget() : nullptr); node && *it; ++it) {
    QTreeWidgetItem* root = *it;
    while (root->parent())
      root = root->parent();
    if (root == node && (*it)->parent() && (*it)->text(0) == text)
      return *it;
  }
  return nullptr;
}

int SelGpFixture::formulaIndex(short set, const char* code) const {
  char name[100] = {};
  // The zeroed buffer and the limit of 99 characters keep the name terminated.
  std::strncpy(name, code, sizeof name - 1);
  return context->SelfFace()->GetIndexNo(set, name);
}

std::vector<Orvex::AnalyData> SelGpFixture::dayBars(int n, const QDate& last, double first) {
  std::vector<QDate> dates;
  // Goes back from `last`, skips weekends and inserts at the front, so the dates end up oldest
  // first. Three bars to 2024-03-01 fall on February 28, 29 and March 1; a `last` on a Sunday
  // gives a final bar on Friday.
  for (QDate d = last; int(dates.size()) < n; d = d.addDays(-1)) {
    if (d.dayOfWeek() <= 5)
      dates.insert(dates.begin(), d);
  }
  std::vector<Orvex::AnalyData> bars;
  for (size_t i = 0; i < dates.size(); ++i) {
    Orvex::AnalyData a{};
    a.time = uint32_t(dates[i].year() * 10000 + dates[i].month() * 100 + dates[i].day());
    // Closes rise by 0.1 a bar: 60 bars from 10 end at 15.9. High and low enclose open and close.
    a.close = first + 0.1 * double(i);
    a.open = a.close - 0.05;
    a.high = a.close + 0.1;
    a.low = a.open - 0.1;
    a.volume = 10000;
    a.amount = a.volume * a.close;
    bars.push_back(a);
  }
  return bars;
}

void SelGpFixture::storeBars(const Orvex::tagCodeWithMultiNames& s, const std::vector<Orvex::AnalyData>& bars) {
  ASSERT_TRUE(comm().SaveAnalyData(s.setcode, s.code, 4, bars.data(), int(bars.size()))) << s.code;
}

int SelGpFixture::makeBlock(const char* name, const QVector<Orvex::tagCodeWithMultiNames>& stocks) {
  const int id = comm().CreateBlock(name, name);
  // Ids above 9999 keep a new block apart from the result block.
  EXPECT_GT(id, 9999);
  if (!stocks.isEmpty()) {
    EXPECT_TRUE(comm().AddZXG(stocks.constData(), stocks.size(), id));
  }
  QVector<Orvex::UserBlock> blocks;
  comm().GetBlock(blocks);
  for (int i = 0; i < blocks.size(); ++i) {
    if (blocks[i].id == id)
      return i;
  }
  return -1;
}

QList<orvex::testing::QuoteRequestFrame> SelGpFixture::requestsOf(qint16 type, int from) const {
  QList<orvex::testing::QuoteRequestFrame> out;
  const QList<orvex::testing::QuoteRequestFrame> all = server.requests();
  // `from` is a count taken earlier, so it is also the index of the first newer request.
  for (int i = from; i < all.size(); ++i) {
    if (all[i].type == type)
      out << all[i];
  }
  return out;
}

QStringList SelGpFixture::resultCodes() {
  QVector<Orvex::tagCodeWithMultiNames> members;
  comm().GetZXG(Orvex::CMySelGpDlg::kResultBlock, members);
  return codes(members);
}

QStringList SelGpFixture::codes(const QVector<Orvex::tagCodeWithMultiNames>& stocks) {
  QStringList out;
  for (const Orvex::tagCodeWithMultiNames& s : stocks)
    out << QString::number(s.setcode) + QString::fromLatin1(s.code);
  return out;
}

QString SelGpFixture::planFolder() const { return Orvex::CConditionLoadDlg::planFolder(*context).path(); }

bool SelGpFixture::screenshots(QWidget* widget, const QString& name) {
  return screenshotsInBothSkins(widget, QStringLiteral(SCREENSHOT_DIR), name);
}

}  // namespace selgptest
