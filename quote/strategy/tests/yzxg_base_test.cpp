// The condition stock-picking panel (kind 90) in a host over the loopback
// market: its form, tags and the conditions they give, the run into block
// 9999 with the download offer, the block menus, the one-key service, and
// what it draws.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/kline/line_button.h"
#include "quote/picking/download_dlg.h"
#include "quote/picking/tests/download_fixture.h"
#include "quote/picking/tests/sel_gp_fixture.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/quote_time.h"
#include "quote/strategy/my_strategy.h"
#include "quote/strategy/yzxg_base.h"
#include "skin/skin_implement.h"
#include "testing/bytes_at.h"
#include "testing/bus_observer.h"
#include "testing/menu_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using Orvex::CCwxgCond;
using Orvex::CYzxgBase;
using Orvex::tagCodeWithMultiNames;
using orvex::testing::QuoteRequestFrame;

namespace {

// The stored daily bars end on this day. The conditions are dated by it, 20240301, and not by the
// market's later trading date.
const QDate kLastBar(2024, 3, 1);
constexpr int kTradingDate = 20261216;  // the loopback market's
const QString kDownloadQuestion = QStringLiteral("本周期的本地数据不全，是否下载数据?");

using orvex::testing::bytesAt;

// Reads a text field of fixed width: up to the first zero byte, or all of size when there is none.
// A field of 64 bytes holding S1 gives two bytes. The caller has to make sure that offset + size
// lies inside b.
QByteArray textAt(const QByteArray& b, int offset, int size) {
  return QByteArray(b.constData() + offset, int(qstrnlen(b.constData() + offset, size_t(size))));
}

// The order of the set-up matters: the market is changed first, then the calendar bars are stored,
// then the observer listens, and the panel comes last because it sends requests as soon as it is
// created.
class CondPanel : public selgptest::SelGpFixture {
 protected:
  void SetUp() override {
    // The hook is assigned before the base SetUp runs, so that the market brought up there already
    // has these changes.
    adjustMarket = [this](orvex::testing::QuoteMarket& m) {
      // The extended market begins with the standard stocks, so mid() skips as many as the
      // standard market has. Otherwise they would be in the list twice.
      const orvex::testing::QuoteMarket more = orvex::testing::QuoteMarket::withExtraStocks(30);
      m.stocks += more.stocks.mid(orvex::testing::QuoteMarket::standard().stocks.size());
      m.codePageSize = 1000;
      // A third industry block without members.
      orvex::testing::MarketStock empty = *m.find(1, "880380");
      // This is a copy of the record of 880380, so the new code and name leave that block as it
      // is, and the append below may move the list's storage freely.
      empty.code = "880500";
      empty.name = QStringLiteral("煤炭");
      m.stocks.append(empty);
      // The match depends on the exact text and spacing of the block list. If nothing matched,
      // replace would change nothing, and the block menu test, which expects three industries,
      // would fail.
      m.blockXml.replace(QStringLiteral("  </bigblock>\n  <bigblock code=\"DYBK\"/>"),
                         QStringLiteral("    <block code=\"880500\" setcode=\"SH\"></block>\n"
                                        "  </bigblock>\n  <bigblock code=\"DYBK\"/>"));
      if (marketChange)
        marketChange(m);
    };
    ASSERT_NO_FATAL_FAILURE(SelGpFixture::SetUp());
    // The reference calendar of the runs.
    ASSERT_NO_FATAL_FAILURE(storeBars(stock(1, "000001"), dayBars(60, kLastBar, 3000)));
    // The observer joins the groups makePanel() gives the host, and it does so before the panel
    // exists, so that no early message is missed.
    bus = std::make_unique<orvex::testing::BusObserver>(context->RouterName());
    ASSERT_TRUE(bus->endpoint().subscribe("view", QByteArray("in")));
    ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), "view", "in"));
    ASSERT_NO_FATAL_FAILURE(makePanel());
  }
  void TearDown() override {
    // The host goes first because it was built on *context. A test may have reset it already, and
    // a second reset does nothing.
    host.reset();
    bus.reset();
    SelGpFixture::TearDown();
  }
  // Name and groups are set before the panel is created. The object name comes back as the sender
  // of the lists the panel publishes.
  void makePanel() {
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    host->setObjectName("yzxg");
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->resize(1507, 296);
    ASSERT_TRUE(host->createPanel(90, 0, nullptr));
    panel = qobject_cast<CYzxgBase*>(host->panel());
    ASSERT_NE(panel, nullptr);
  }
  // An unknown name gives null. Most callers click the result without a check, so a misspelt name
  // crashes the test.
  QPushButton* button(const char* name) const { return panel->form().buttons.value(QString::fromLatin1(name)); }
  // Clicks a data-item button and chooses range `entry` in the dialog.
  void addTag(const char* name, int entry) {
    // The reaction is queued before the click, because click() does not return until the choice
    // dialog has closed.
    responder->act([entry](QDialog* shown) {
      auto* d = qobject_cast<CCwxgCond*>(shown);
      ASSERT_NE(d, nullptr);
      d->form().selCond->setCurrentIndex(entry);
      d->ClickOk();
    });
    // A repeated range also adds a tag. Repeats are refused later, when OK turns the tags into
    // conditions.
    const int before = panel->tagCount();
    button(name)->click();
    ASSERT_EQ(panel->tagCount(), before + 1) << name;
  }
  QStringList tagTexts() const {
    QStringList out;
    for (int i = 0; i < panel->tagCount(); ++i)
      out << panel->tag(i).button->GetInfo();
    return out;
  }
  QStringList conditionTexts() const {
    QStringList out;
    panel->engine().GetListStrings(out);
    return out;
  }
  // The message texts the responder saw from `from` on.
  QStringList messages(int from = 0) const {
    // Dialogs count as well as message boxes, so a test notes seen().size() first and then reads
    // from there.
    QStringList out;
    for (int i = from; i < responder->seen().size(); ++i)
      out << responder->seen()[i].text;
    return out;
  }
  // Picks the published stock lists, key 6006, out of everything the observer saw. Text that is
  // not a JSON object gives an empty object and drops out at the comparison.
  QList<QJsonObject> stockLists() const {
    QList<QJsonObject> out;
    for (const auto& m : bus->messages()) {
      const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
      if (m.topic == "in" && o.value("cmd").toString() == "AttributeChanged" && o.value("key").toInt() == 6006)
        out << o;
    }
    return out;
  }
  // A block choice that always publishes, as a marker that every earlier
  // message has arrived.
  void publishMarker() {
    // The count is taken before the choice, so that lists published earlier do not satisfy the
    // wait.
    const int n = stockLists().size();
    panel->OnSwitchContentAction(200);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == n + 1; }));
  }
  QJsonArray marker() {
    QVector<tagCodeWithMultiNames> members;
    // Builds the array for block 200 afresh, in the form the panel publishes it, to compare with
    // the marker message.
    Orvex::FilterCode(*context, 200, members);
    return Orvex::BuildStockArray(members);
  }
  // The A shares the panel picks from, and the total shares (10,000s)
  // their base data give.
  QVector<tagCodeWithMultiNames> aShares() const {
    QVector<tagCodeWithMultiNames> out;
    Orvex::FilterCode(*context, 6, out);
    return out;
  }
  // A figure of the stock's financial record: total shares (10,000s) at
  // 49, net assets per share at 161.
  double baseFigure(const tagCodeWithMultiNames& s, int offset) const {
    Orvex::BaseInfo base{};
    // The -1 for a stock without base data lies outside the range 5 to 10, so such a stock is not
    // expected among the picks.
    if (!context->communication().GetBaseInfo(s, base))
      return -1;
    // The bytes are copied because the offset need not be aligned for a float: 161 is not a
    // multiple of four.
    float v;
    std::memcpy(&v, reinterpret_cast<const char*>(&base) + offset, sizeof v);
    return v;
  }
  // The tag 每股净资产:5~10元 and the A shares whose records meet it.
  void addNetAssetsTag() { ASSERT_NO_FATAL_FAILURE(addTag("btnMgjzc", 2)); }
  // Works out the expected picks without the engine. Both bounds are strict, like the two
  // conditions of the tag, so a value of exactly 5 or 10 is left out. The order of the domain is
  // kept, and the tests compare in that order.
  QVector<tagCodeWithMultiNames> netAssetsPicks() const {
    QVector<tagCodeWithMultiNames> out;
    for (const tagCodeWithMultiNames& s : panel->domainStocks()) {
      const double v = baseFigure(s, 161);
      if (v > 5 && v < 10)
        out << s;
    }
    return out;
  }
  void prefill9999(int n) {
    // The block is emptied first, so that it holds these n stocks and nothing from before. The
    // copy in `before` is what tests compare with when a run must leave the block alone.
    comm().DeleteZXG(CYzxgBase::kResultBlock);
    const QVector<tagCodeWithMultiNames> some = extraStocks(n);
    ASSERT_TRUE(comm().AddZXG(some.constData(), some.size(), CYzxgBase::kResultBlock));
    before = resultCodes();
    ASSERT_EQ(before.size(), n);
  }
  // Bars for every A share, so that only the condition decides.
  void storeAllBars() {
    for (const tagCodeWithMultiNames& s : aShares())
      ASSERT_NO_FATAL_FAILURE(storeBars(s, dayBars(60, kLastBar, 10)));
  }
  // No to the download question; the snapshot refresh ends by itself.
  void expectNoDownload() {
    // Both reactions have to be queued before OK is pressed, in the order in which the question
    // and the dialog appear. The dialog appears after No as well, for the snapshots.
    responder->answer(QMessageBox::No);
    responder->act([](QDialog* shown) { EXPECT_NE(qobject_cast<Orvex::CDownloadDlg*>(shown), nullptr); });
  }
  // `act` from the run's event round once the progress reached `value`.
  void during(int value, std::function<void()> act) {
    // The flag is shared because the connected lambda outlives this function, and it lets `act`
    // run once even if the bar reaches the value again.
    auto done = std::make_shared<bool>(false);
    QObject::connect(panel->form().progressBar, &QProgressBar::valueChanged, panel,
                     [done, value, act](int v) {
                       if (v == value && !*done) {
                         *done = true;
                         // The zero timer moves `act` out of the progress bar's own signal. It may
                         // then close the whole view, which would otherwise destroy the bar in the
                         // middle of emitting.
                         QTimer::singleShot(0, act);
                       }
                     });
  }

  // Further market changes of a derived fixture. They are applied last in the hook, so they have
  // to be set before CondPanel::SetUp runs.
  std::function<void(orvex::testing::QuoteMarket&)> marketChange;
  std::unique_ptr<orvex::testing::BusObserver> bus;
  std::unique_ptr<Orvex::COrvexWidget> host;
  // Belongs to the host. It dangles once the host is reset.
  CYzxgBase* panel = nullptr;
  QStringList before;
};

TEST_F(CondPanel, TheFormHoldsBothTabsEveryButtonAndHiddenTags) {
  const Orvex::Ui_CYzxgBase& ui = panel->form();
  EXPECT_EQ(host->size(), QSize(1507, 296));
  ASSERT_EQ(ui.tabWidget->count(), 2);
  EXPECT_EQ(ui.tabWidget->tabText(0), QStringLiteral("基本面"));
  EXPECT_EQ(ui.tabWidget->tabText(1), QStringLiteral("技术面"));
  EXPECT_EQ(ui.tabWidget->currentIndex(), 0);
  struct Expected {
    const char* name;
    const char* text;
    QWidget* page;
  };
  // A sample of 15 of the 38 buttons, with the page each one has to sit on. The count below covers
  // the rest.
  const Expected buttons[] = {
      {"btnMgsy", "每股收益", ui.tabBase},   {"btnZgb", "总股本", ui.tabBase},     {"btnDy", "地域", ui.tabBase},
      {"btnHy", "行业", ui.tabBase},         {"btnConcept", "概念", ui.tabBase},   {"btnJlrv", "净利润率", ui.tabBase},
      {"btnJly", "净利益", ui.tabBase},      {"btnPrice", "股价", ui.tabSkill},    {"btnZdf", "涨跌幅", ui.tabSkill},
      {"btnLB", "量比", ui.tabSkill},        {"btnDCX", "倒锤线", ui.tabSkill},    {"btnYYSX", "一阳三线", ui.tabSkill},
      {"btnQzsr", "起涨首日", ui.tabSkill}, {"btnZjy", "做交易", ui.tabSkill},    {"btnWlsj", "五里三金", ui.tabSkill},
  };
  EXPECT_EQ(ui.buttons.size(), 12 + 7 + 11 + 8);
  for (const Expected& e : buttons) {
    QPushButton* b = button(e.name);
    ASSERT_NE(b, nullptr) << e.name;
    EXPECT_EQ(b->text(), QString::fromUtf8(e.text));
    EXPECT_EQ(b->parentWidget(), e.page) << e.name;
    EXPECT_EQ(b->height(), 26);
  }
  EXPECT_EQ(button("btnMgsy")->width(), 90);
  EXPECT_EQ(button("btnPrice")->width(), 76);
  EXPECT_EQ(button("btnZdf")->width(), 100);
  EXPECT_EQ(button("btnZjy")->width(), 100);
  EXPECT_EQ(ui.btnOK->text(), QStringLiteral("确定"));
  EXPECT_EQ(ui.btnClear->text(), QStringLiteral("清空"));
  // The tags are fixed slots made with the form and hidden until used. Slots count from 0, but
  // their object names count from 1.
  for (int i = 0; i < CYzxgBase::kMaxTags; ++i) {
    EXPECT_EQ(panel->tag(i).button->objectName(), QStringLiteral("btnCon_%1").arg(i + 1));
    EXPECT_TRUE(panel->tag(i).button->isHidden());
  }
  EXPECT_EQ(ui.progressBar->value(), 0);
  EXPECT_EQ(panel->tagCount(), 0);
  // The domain: the A shares of category 6.
  EXPECT_EQ(codes(panel->domainStocks()), codes(aShares()));
  // More than 30 stocks also means that a run's progress passes 20, the value at which the tests
  // step into it.
  EXPECT_GT(panel->domainStocks().size(), 30);
}

TEST_F(CondPanel, ATwoSidedRangeGivesAGreaterAndALessCondition) {
  // Without a connection OK still builds the plan from the tags but stops before the download
  // question and the run, so the conditions can be checked by themselves.
  comm().Disconnect();
  ASSERT_NO_FATAL_FAILURE(addTag("btnMgsy", 1));
  EXPECT_EQ(tagTexts(), QStringList{"每股收益:0.2~0.5元"});
  EXPECT_FALSE(panel->tag(0).button->isHidden());
  EXPECT_EQ(responder->seen().last().title, QStringLiteral("每股收益的条件"));
  panel->form().btnOK->click();
  EXPECT_EQ(conditionTexts(), QStringList({"2024-03-01 每股收益大于0.2元", "2024-03-01 每股收益小于0.5元"}));
  const QVector<Orvex::SingleCon>& cons = panel->engine().m_curPlans.myCons;
  ASSERT_EQ(cons.size(), 2);
  // The first condition is the lower bound, with sProc 1 and the value 0.2. The second is the
  // upper bound, with sProc 2 and 0.5. Everything else is the same in both.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cons[i].nKind, 2);
    EXPECT_EQ(cons[i].nCode, 28);
    EXPECT_EQ(cons[i].sProc, i == 0 ? 1 : 2);
    EXPECT_EQ(cons[i].mainLine.sType, 2);
    ASSERT_EQ(cons[i].otherLines.size(), 1);
    EXPECT_EQ(cons[i].otherLines[0].sType, 4);
    EXPECT_DOUBLE_EQ(cons[i].otherLines[0].dValue, i == 0 ? 0.2 : 0.5);
    EXPECT_EQ(cons[i].nDate, 20240301);
  }
  EXPECT_EQ(panel->planCount(), 2);
  // Not connected: nothing more was asked.
  EXPECT_EQ(responder->seen().size(), 1);
}

TEST_F(CondPanel, OpenRangesGiveOneCondition) {
  comm().Disconnect();
  struct Case {
    const char* button;
    int entry;
    const char* tag;
    const char* condition;
  };
  // The condition may use another unit or sign than the tag. 50亿 is 5,000,000,000, which is
  // 5,000,000 thousands, hence 5000000千元. A fall of more than 5% becomes a rise below -5%.
  const Case cases[] = {
      {"btnMgsy", 4, "每股收益:大于2元", "2024-03-01 每股收益大于2元"},
      {"btnZzc", 0, "总资产:小于50亿", "2024-03-01 总资产小于5000000千元"},
      {"btnZdf", 0, "涨幅:跌幅大于5%", "2024-03-01 涨幅小于-5%"},
      {"btnSyl", 4, "市盈率:大于40", "2024-03-01 市盈率大于40"},
  };
  for (const Case& c : cases) {
    // The tags of the case before are removed, so that OK builds the plan from the one new tag.
    panel->OnClear();
    ASSERT_NO_FATAL_FAILURE(addTag(c.button, c.entry));
    EXPECT_EQ(tagTexts(), QStringList{QString::fromUtf8(c.tag)});
    panel->OnOk();
    EXPECT_EQ(conditionTexts(), QStringList{QString::fromUtf8(c.condition)}) << c.tag;
  }
}

TEST_F(CondPanel, FifteenTagsGiveThirtyConditionsAndASixteenthIsRefused) {
  comm().Disconnect();
  // Fifteen different two-sided ranges.
  const std::pair<const char*, int> ranges[] = {
      {"btnMgsy", 0}, {"btnMgsy", 1}, {"btnMgsy", 2}, {"btnMgsy", 3}, {"btnMgjzc", 0},
      {"btnMgjzc", 1}, {"btnMgjzc", 2}, {"btnMggjj", 0}, {"btnMggjj", 1}, {"btnZzc", 1},
      {"btnZzc", 2}, {"btnPrice", 0}, {"btnPrice", 1}, {"btnHsl", 1}, {"btnLB", 2}};
  for (const auto& [name, entry] : ranges)
    ASSERT_NO_FATAL_FAILURE(addTag(name, entry));
  EXPECT_EQ(panel->tagCount(), 15);
  for (int i = 0; i < 15; ++i)
    EXPECT_FALSE(panel->tag(i).button->isHidden());
  // Taken after the fifteen choice dialogs, so that the later comparison covers what OK itself
  // shows.
  const int seen = responder->seen().size();
  panel->OnOk();
  EXPECT_EQ(panel->planCount(), 30);
  EXPECT_EQ(panel->engine().m_curPlans.myCons.size(), 30);
  EXPECT_EQ(responder->seen().size(), seen) << "all thirty accepted without a message";

  // A thirty-first condition is refused; another kind adds nothing.
  Orvex::SelCondData entry;
  // The entry is fetched without the dialog and given straight to AddCond. Through the form the
  // limit of fifteen tags would stop the test before the limit of thirty conditions is reached.
  CCwxgCond::GetSelCond(2, 52, 3, entry);
  responder->answer(QMessageBox::Ok);
  panel->AddCond(0, 2, 52, entry);
  EXPECT_EQ(messages(seen), QStringList{"条件太多，不能再加入!"});
  EXPECT_EQ(panel->planCount(), 30);

  // The tag limit has its own message, and it appears in place of the choice dialog, so the queued
  // answer goes to a message box.
  responder->answer(QMessageBox::Ok);
  button("btnMgsy")->click();
  EXPECT_EQ(messages(seen + 1), QStringList{"条件太多不能再加入!"});
  EXPECT_EQ(panel->tagCount(), 15);
}

TEST_F(CondPanel, TheSameRangeTwiceIsRefusedForEachBound) {
  comm().Disconnect();
  ASSERT_NO_FATAL_FAILURE(addTag("btnMgsy", 1));
  ASSERT_NO_FATAL_FAILURE(addTag("btnMgsy", 1));
  const int seen = responder->seen().size();
  // Two tags give four conditions. The first pair is accepted, and each of the second pair is
  // refused with its own message, so two answers are needed and two conditions stay.
  responder->answer(QMessageBox::Ok);
  responder->answer(QMessageBox::Ok);
  panel->OnOk();
  EXPECT_EQ(messages(seen), QStringList({"添加条件重复，请重新设置!", "添加条件重复，请重新设置!"}));
  EXPECT_EQ(panel->planCount(), 2);
}

TEST_F(CondPanel, OnlyDataItemConditionsOfKnownItemsAreAdded) {
  Orvex::SelCondData entry;
  // The entry is valid for item 28, so the kind or the item number is the one reason for each
  // refusal below.
  CCwxgCond::GetSelCond(2, 28, 1, entry);
  panel->AddCond(0, 1, 28, entry);  // a kind the panel does not build
  panel->AddCond(0, 2, 999, entry);  // no such data item
  EXPECT_EQ(panel->planCount(), 0);
  EXPECT_TRUE(conditionTexts().isEmpty());
  EXPECT_TRUE(responder->seen().isEmpty());
  EXPECT_EQ(CYzxgBase::FindCondIndex(2, 999), -1);
  EXPECT_EQ(CYzxgBase::FindCondIndex(1, 28), -1);
  EXPECT_GE(CYzxgBase::FindCondIndex(2, 28), 0);
}

TEST_F(CondPanel, DeletingATagMovesTheLaterOnesForward) {
  comm().Disconnect();
  ASSERT_NO_FATAL_FAILURE(addTag("btnMgsy", 1));
  ASSERT_NO_FATAL_FAILURE(addTag("btnZgb", 3));
  ASSERT_NO_FATAL_FAILURE(addTag("btnLB", 0));
  panel->tag(0).button->deleteButton()->click();
  EXPECT_EQ(panel->tagCount(), 2);
  EXPECT_EQ(tagTexts(), QStringList({"总股本:大于10亿", "量比:0~1"}));
  // Id and entry move along with the text. An id of 0 is a real data item here, that of btnZgb,
  // and does not mark an empty slot.
  EXPECT_EQ(panel->tag(0).id, 0);
  EXPECT_EQ(panel->tag(0).entry, 3);
  EXPECT_EQ(panel->tag(1).id, 52);
  EXPECT_EQ(panel->tag(1).entry, 0);
  EXPECT_FALSE(panel->tag(1).button->isHidden());
  // The slot that became free at the end is hidden again, since two tags are left for the first
  // two slots.
  EXPECT_TRUE(panel->tag(2).button->isHidden());
  // The plan follows the tags that are left.
  panel->OnOk();
  EXPECT_EQ(conditionTexts(),
            QStringList({"2024-03-01 总股本大于100000万股", "2024-03-01 量比大于0", "2024-03-01 量比小于1"}));
  // A hidden slot's delete changes nothing.
  panel->OnDelCond(5);
  // With fifteen tags at most the last slot is 14, so 15 is one past the end and has to be
  // refused.
  panel->OnDelCond(15);
  EXPECT_EQ(panel->tagCount(), 2);
}

TEST_F(CondPanel, ClearKeepsThePlanUntilOkWhichThenHasNothingToRun) {
  comm().Disconnect();
  ASSERT_NO_FATAL_FAILURE(addTag("btnMgsy", 1));
  panel->OnOk();
  ASSERT_EQ(panel->planCount(), 2);
  // Clear removes the tags alone. The plan is rebuilt by OK, which then finds no tag, empties the
  // plan and asks for conditions. That message comes although the market is disconnected, so this
  // check precedes the one for the connection.
  panel->form().btnClear->click();
  EXPECT_EQ(panel->tagCount(), 0);
  EXPECT_TRUE(panel->tag(0).button->isHidden());
  EXPECT_EQ(panel->planCount(), 2);
  EXPECT_EQ(conditionTexts().size(), 2);
  const int seen = responder->seen().size();
  responder->answer(QMessageBox::Ok);
  panel->form().btnOK->click();
  EXPECT_EQ(messages(seen), QStringList{"请设定选股条件!"});
  EXPECT_EQ(panel->planCount(), 0);
  EXPECT_TRUE(conditionTexts().isEmpty());
}

TEST_F(CondPanel, ARejectedChoiceAddsNoTag) {
  responder->answer(QDialog::Rejected);
  button("btnZgb")->click();
  EXPECT_EQ(panel->tagCount(), 0);
  EXPECT_TRUE(panel->tag(0).button->isHidden());
}

TEST_F(CondPanel, WithoutAConnectionOkIsSilentAndBlock9999Stays) {
  ASSERT_NO_FATAL_FAILURE(prefill9999(3));
  ASSERT_NO_FATAL_FAILURE(addTag("btnZgb", 3));
  // The connection is dropped after the block is filled and the tag chosen, so that OK alone meets
  // the missing connection.
  comm().Disconnect();
  const int seen = responder->seen().size();
  panel->OnOk();
  EXPECT_EQ(responder->seen().size(), seen);
  EXPECT_EQ(resultCodes(), before);
  EXPECT_FALSE(panel->running());
  ASSERT_NO_FATAL_FAILURE(publishMarker());
  EXPECT_EQ(stockLists().size(), 1) << "only the marker";
}

TEST_F(CondPanel, AFinishedRunFillsBlock9999InOrderAndPublishesThePicks) {
  ASSERT_NO_FATAL_FAILURE(storeAllBars());
  ASSERT_NO_FATAL_FAILURE(prefill9999(2));
  const QVector<tagCodeWithMultiNames> expected = netAssetsPicks();
  // These two guards keep the test meaningful: a condition that picks no stock, or all of them,
  // would not show that the condition decides.
  ASSERT_GT(expected.size(), 0);
  ASSERT_LT(expected.size(), panel->domainStocks().size());
  ASSERT_NO_FATAL_FAILURE(addNetAssetsTag());
  const int seen = responder->seen().size();
  // Marks the place in the request list, so that requests from creating the panel are not counted
  // for the run.
  const int served = server.requests().size();
  expectNoDownload();
  panel->form().btnOK->click();
  EXPECT_EQ(messages(seen).value(0), kDownloadQuestion);
  EXPECT_FALSE(panel->running());
  EXPECT_EQ(codes(panel->results()), codes(expected));
  EXPECT_EQ(resultCodes(), codes(expected));
  // The bar ends at the number of stocks looked at, not at the number picked.
  EXPECT_EQ(panel->form().progressBar->value(), panel->domainStocks().size());
  // No: snapshots only, no bars.
  EXPECT_FALSE(requestsOf(1728, served).isEmpty());
  EXPECT_TRUE(requestsOf(1367, served).isEmpty());
  EXPECT_EQ(context->config().getLastDownloadDate(), 0);
  // The list travels over the bus and may arrive after OnOk has returned, hence the wait.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == 1; }));
  const QJsonObject sent = stockLists().first();
  EXPECT_EQ(sent.value("value").toArray(), Orvex::BuildStockArray(expected));
  EXPECT_EQ(sent.value("sender").toString(), QStringLiteral("yzxg"));
}

TEST_F(CondPanel, AnEmptyResultEmptiesBlock9999AndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(storeAllBars());
  // The old picks must not survive a run without a result, so the block starts with three stocks.
  ASSERT_NO_FATAL_FAILURE(prefill9999(3));
  // 总股本 小于2亿: the market's companies all have more.
  ASSERT_NO_FATAL_FAILURE(addTag("btnZgb", 0));
  expectNoDownload();
  panel->OnOk();
  EXPECT_TRUE(panel->results().isEmpty());
  EXPECT_TRUE(resultCodes().isEmpty());
  ASSERT_NO_FATAL_FAILURE(publishMarker());
  // The marker was published after the run, so being the single list shows that the empty result
  // sent none.
  ASSERT_EQ(stockLists().size(), 1);
  EXPECT_EQ(stockLists().first().value("value").toArray(), marker());
}

TEST_F(CondPanel, OkDuringARunChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(storeAllBars());
  ASSERT_NO_FATAL_FAILURE(addNetAssetsTag());
  QStringList plan;
  bool ranMeanwhile = false;
  // The lambda may capture local variables by reference, because OnOk handles events during the
  // run and returns after it has ended.
  during(20, [&] {
    ranMeanwhile = panel->running();
    // A new tag, then OK: the running plan stays as it is.
    panel->OnClear();
    // The tags are gone at this point. If OK rebuilt the plan now, the running search would lose
    // its conditions and the message asking for conditions would appear.
    panel->form().btnOK->click();
    plan = conditionTexts();
  });
  expectNoDownload();
  panel->OnOk();
  EXPECT_TRUE(ranMeanwhile);
  EXPECT_EQ(plan, QStringList({"2024-03-01 每股净资产大于5元", "2024-03-01 每股净资产小于10元"}));
  EXPECT_EQ(panel->planCount(), 2);
  // Answers were queued for one run. None may be left over, and the question may appear just once.
  EXPECT_EQ(responder->pending(), 0);
  EXPECT_EQ(messages().count(kDownloadQuestion), 1) << "no second run was started";
  EXPECT_FALSE(panel->results().isEmpty());
}

TEST_F(CondPanel, ABlockChosenMidRunLeavesTheRunsPicksIntact) {
  ASSERT_NO_FATAL_FAILURE(storeAllBars());
  ASSERT_NO_FATAL_FAILURE(addNetAssetsTag());
  const QVector<tagCodeWithMultiNames> expected = netAssetsPicks();
  // The chosen block is published from inside the run. Its members must not mix with the picks
  // gathered so far, so the run's list still equals the picks worked out beforehand.
  during(20, [&] { panel->OnSwitchContentAction(200); });
  expectNoDownload();
  panel->OnOk();
  EXPECT_EQ(codes(panel->results()), codes(expected));
  EXPECT_EQ(resultCodes(), codes(expected));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == 2; }));
  // The block's list comes first because it was sent while the run was still going on. The picks
  // follow at the end.
  EXPECT_EQ(stockLists()[0].value("value").toArray(), marker());
  EXPECT_EQ(stockLists()[1].value("value").toArray(), Orvex::BuildStockArray(expected));
}

TEST_F(CondPanel, TheViewClosedMidRunEndsTheRunWithoutTouchingTheBlock) {
  ASSERT_NO_FATAL_FAILURE(storeAllBars());
  ASSERT_NO_FATAL_FAILURE(prefill9999(2));
  ASSERT_NO_FATAL_FAILURE(addNetAssetsTag());
  // The guarded pointer turns null when the panel is destroyed. The raw `panel` must not be used
  // after OnOk returns.
  QPointer<CYzxgBase> watched(panel);
  // Destroys the panel while its own OnOk is still on the stack, so OnOk has to notice this and
  // return without touching its members.
  during(20, [this] { host.reset(); });
  expectNoDownload();
  panel->OnOk();
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(resultCodes(), before);
}

TEST_F(CondPanel, YesDownloadsTheAShareHistoryAndRecordsTheDateWhenItFinished) {
  ASSERT_NO_FATAL_FAILURE(addTag("btnZgb", 3));
  const int served = server.requests().size();
  responder->answer(QMessageBox::Yes);
  // Starts at -1, so that the 0 checked later proves the dialog was shown and the configuration
  // read.
  int dateDuring = -1;
  responder->act([&](QDialog* shown) {
    EXPECT_NE(qobject_cast<Orvex::CDownloadDlg*>(shown), nullptr);
    dateDuring = context->config().getLastDownloadDate();
  });
  panel->OnOk();
  EXPECT_EQ(dateDuring, 0) << "not current before the download ended";
  // The trading date of Shanghai, or the day before it while closed.
  const int reference =
      comm().IsMarketOpend(1) ? comm().GetMarketOpenDate(1) : Orvex::GetBackDate(comm().GetMarketOpenDate(1));
  // The lower bound allows for the day before the trading date, 20261215. The plain subtraction
  // holds because both days lie in one month.
  ASSERT_GE(reference, kTradingDate - 1);
  EXPECT_EQ(context->config().getLastDownloadDate(), reference);
  // A set is enough here: a stock may be asked for more than once, and the order of the requests
  // does not matter.
  QSet<QByteArray> fetched;
  for (const QuoteRequestFrame& r : requestsOf(1367, served))
    fetched << downloadtest::barsAsked(r).code;
  for (const tagCodeWithMultiNames& s : aShares())
    EXPECT_TRUE(fetched.contains(QByteArray(s.code))) << s.code;

  // Current now: OK asks nothing and refreshes the snapshots.
  const int seen = responder->seen().size();
  // A single reaction is queued, for the snapshot dialog, because the download question must no
  // longer come.
  responder->act([](QDialog* shown) { EXPECT_NE(qobject_cast<Orvex::CDownloadDlg*>(shown), nullptr); });
  panel->OnOk();
  EXPECT_FALSE(messages(seen).contains(kDownloadQuestion));
}

TEST_F(CondPanel, ACancelledDownloadEndsTheRunSilentlyAndKeepsTheDate) {
  ASSERT_NO_FATAL_FAILURE(prefill9999(2));
  ASSERT_NO_FATAL_FAILURE(addTag("btnZgb", 3));
  responder->answer(QMessageBox::Yes);
  responder->act([](QDialog* shown) {
    auto* d = qobject_cast<Orvex::CDownloadDlg*>(shown);
    ASSERT_NE(d, nullptr);
    // The click is put off until the dialog is running. With the dialog as context the timer is
    // dropped if the dialog goes away first.
    QTimer::singleShot(0, d, [d] { d->form().pushButton_cancel->click(); });
  });
  responder->answer(QMessageBox::Yes);  // 是否取消下载!
  const int seen = responder->seen().size();
  panel->OnOk();
  EXPECT_EQ(responder->pending(), 0);
  EXPECT_EQ(messages(seen).size(), 3) << "question, download, cancel: no further message";
  EXPECT_EQ(context->config().getLastDownloadDate(), 0);
  // A run that ends through the cancelled download stops before it writes its results, so block
  // 9999 keeps the two stocks from before.
  EXPECT_EQ(resultCodes(), before);
  EXPECT_TRUE(panel->results().isEmpty());
}

TEST_F(CondPanel, ABlockMenuListsTheBlocksAndSendsTheChosenOnesMembers) {
  orvex::testing::MenuResponder menus;
  const QVector<Orvex::BlockData>& industries = context->config().getAllIndustryBlock();
  // The third is the block without members that the fixture adds to the market.
  ASSERT_EQ(industries.size(), 3);
  // The choice is queued before the click, because the menu opens inside click().
  menus.choose({"银行"});
  button("btnHy")->click();
  ASSERT_EQ(menus.seen().size(), 1);
  EXPECT_EQ(menus.seen().first().texts(), QStringList({"银行", "酿酒", "煤炭"}));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == 1; }));
  const QJsonArray sent = stockLists().first().value("value").toArray();
  QStringList order;
  for (const QJsonValue& v : sent)
    order << v.toObject().value("code").toString();
  // The order counts as well as the content: 000001 comes last although its code is the smallest.
  EXPECT_EQ(order, QStringList({"600000", "600036", "601398", "000001"}));

  // The empty block sends nothing.
  menus.choose({"煤炭"});
  button("btnHy")->click();
  ASSERT_NO_FATAL_FAILURE(publishMarker());
  // One list from the first block and one from the marker, so the empty block added none.
  EXPECT_EQ(stockLists().size(), 2);

  menus.choose({"芯片"});
  button("btnConcept")->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == 3; }));
  EXPECT_EQ(stockLists().last().value("value").toArray().size(), 3);
}

TEST_F(CondPanel, AMenuOpensBelowItsButtonOrAboveWhenItWouldLeaveTheScreen) {
  // The host is placed and shown first, so that the global positions of the button's corners are
  // settled before they are taken.
  host->move(0, 0);
  host->show();
  QPushButton* b = button("btnHy");
  const QPoint bottomLeft = b->mapToGlobal(b->rect().bottomLeft());
  const QPoint topLeft = b->mapToGlobal(b->rect().topLeft());
  const QSize menu(120, 300);
  EXPECT_EQ(CYzxgBase::menuPlace(b, menu, QRect(0, 0, 2000, 2000)), bottomLeft);
  // The menu is 300 high. With 299 rows below the button's bottom edge it does not fit and the top
  // left corner is used. With 300 it just fits and stays below.
  EXPECT_EQ(CYzxgBase::menuPlace(b, menu, QRect(0, 0, 2000, bottomLeft.y() + 299)), topLeft);
  EXPECT_EQ(CYzxgBase::menuPlace(b, menu, QRect(0, 0, 2000, bottomLeft.y() + 300)), bottomLeft);
}

TEST_F(CondPanel, CreateAsksForTheFourStrategyGroupsOfTheTradingDate) {
  QList<QuoteRequestFrame> lists;
  // The requests are looked up again on each try, since the four groups may reach the server one
  // after another.
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        lists = requestsOf(20104, mark);
        return lists.size() == 4;
      }));
  QList<QByteArray> groups;
  for (const QuoteRequestFrame& r : lists) {
    // The payload is 68 bytes long: 64 for the group name and 4 for the date that starts at offset
    // 64.
    EXPECT_EQ(r.payload.size() + 2, 70);
    groups << textAt(r.payload, 0, 64);
    EXPECT_EQ(bytesAt<qint32>(r.payload, 64), kTradingDate);
  }
  EXPECT_EQ(groups, QList<QByteArray>({"xt", "ts", "bd", "qs"}));
  EXPECT_EQ(panel->tradingDate(), kTradingDate);
  // The answers to the four requests are gathered in one table keyed by the strategy's name,
  // fifteen in all.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->strategies().size() == 15; }));
  EXPECT_TRUE(panel->strategies().contains(QStringLiteral("倒锤线")));
  // The code is a field of 64 bytes that need not end in a zero, so its full width is given when
  // it is copied.
  EXPECT_EQ(textAt(QByteArray(panel->strategies().value("倒锤线").code, 64), 0, 64), "S1");
}

TEST_F(CondPanel, AOneKeyButtonAsksProfitAndPickAndSendsThePickedStocks) {
  // Before any answer: the strategy is unknown.
  auto early = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  ASSERT_TRUE(early->createPanel(90, 0, nullptr));
  auto* fresh = qobject_cast<CYzxgBase*>(early->panel());
  ASSERT_NE(fresh, nullptr);
  responder->answer(QMessageBox::Ok);
  // Counted before the early call. The wait for two requests further down therefore also shows
  // that the unknown strategy sent neither of these types.
  const int served = server.requests().size();
  // Called right after creation, with no event handled in between, so the panel has not yet read
  // any strategy answer.
  fresh->OnAddYJXG(70);
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("条件不存在"));
  early.reset();

  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->strategies().size() == 15; }));
  button("btnDCX")->click();
  QList<QuoteRequestFrame> asked;
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        // The list is emptied on each try, or the same requests would be counted again.
        asked.clear();
        for (const QuoteRequestFrame& r : server.requests().mid(served))
          if (r.type == 20105 || r.type == 20106)
            asked << r;
        return asked.size() == 2;
      }));
  // The two requests differ at offset 64, which is 0 in the first and the trading date in the
  // second. Both carry the strategy's code and a 20 at offset 68.
  EXPECT_EQ(asked[0].type, 20105);
  EXPECT_EQ(textAt(asked[0].payload, 0, 64), "S1");
  EXPECT_EQ(bytesAt<qint32>(asked[0].payload, 64), 0);
  EXPECT_EQ(bytesAt<qint32>(asked[0].payload, 68), 20);
  EXPECT_EQ(asked[1].type, 20106);
  EXPECT_EQ(textAt(asked[1].payload, 0, 64), "S1");
  EXPECT_EQ(bytesAt<qint32>(asked[1].payload, 64), kTradingDate);
  EXPECT_EQ(bytesAt<qint32>(asked[1].payload, 68), 20);

  ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == 1; }));
  QStringList picked;
  for (const QJsonValue& v : stockLists().first().value("value").toArray())
    picked << v.toObject().value("code").toString();
  QStringList expected;
  for (const orvex::testing::MarketStock& s : market->oneKeyPickStocks("S1"))
    expected << QString::fromLatin1(s.code);
  // The panel has to keep the order of the market's answer, since the lists are compared as they
  // are.
  EXPECT_EQ(picked, expected);
  EXPECT_GE(expected.size(), 2);
}

// Runs the same panel against a market whose strategy answers state more records than their bodies
// hold.
class CondPanelCountsPastBody : public CondPanel {
 protected:
  void SetUp() override {
    // Set before CondPanel::SetUp, whose hook applies it to the market while that is being
    // prepared.
    marketChange = [](orvex::testing::QuoteMarket& m) { m.strategyCountsPastBody = true; };
    CondPanel::SetUp();
  }
};

TEST_F(CondPanelCountsPastBody, OnlyRecordsInsideTheBodyAreRead) {
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(20104, mark).size() == 4; }));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->strategies().size() == 15; }));
  // Let any further answer in; the list stays at what the bodies hold.
  ASSERT_NO_FATAL_FAILURE(publishMarker());
  // Still fifteen: the reader has to stop at the end of the body, whatever number the answer
  // states.
  EXPECT_EQ(panel->strategies().size(), 15);
  button("btnHSB")->click();
  // Two lists are awaited, the marker from above and the picks of this button.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return stockLists().size() == 2; }));
  const QByteArray code = textAt(QByteArray(panel->strategies().value("红三兵").code, 64), 0, 64);
  EXPECT_EQ(stockLists().last().value("value").toArray().size(), market->oneKeyPickStocks(code).size());
}

TEST_F(CondPanel, PaintsTheSkinsBackgroundAndBorder) {
  orvex::testing::RecordingDevice device(host->size());
  {
    QPainter painter(&device);
    // The inner block ends the painter before the device's records are read.
    panel->paintEvent(painter);
  }
  const QColor back = context->skin()->GetColor("BACK");
  const QColor border = context->skin()->GetColor("BORDER");
  bool filled = false, outlined = false;
  for (const auto& r : device.records()) {
    if (r.kind != orvex::testing::RecordingDevice::Kind::Rect)
      continue;
    // The fill needs a brush in the background colour over the whole panel. The border is a
    // rectangle of the same size without a brush, told apart by its pen. The order of the two is
    // not checked.
    filled |= r.brush.style() != Qt::NoBrush && r.brush.color() == back && r.rect == QRectF(*panel);
    outlined |= r.brush.style() == Qt::NoBrush && r.pen.color() == border && r.rect == QRectF(*panel);
  }
  EXPECT_TRUE(filled);
  EXPECT_TRUE(outlined);
}

TEST_F(CondPanel, ScreenshotsOfThePanelWithTagsAndTheChoiceDialog) {
  comm().Disconnect();
  ASSERT_NO_FATAL_FAILURE(addTag("btnMgsy", 1));
  ASSERT_NO_FATAL_FAILURE(addTag("btnZgb", 3));
  ASSERT_NO_FATAL_FAILURE(addTag("btnZdf", 0));
  host->show();
  EXPECT_TRUE(screenshotsInBothSkins(host.get(), QStringLiteral(SCREENSHOT_DIR), "condition_panel", true));
  panel->form().tabWidget->setCurrentIndex(1);
  EXPECT_TRUE(screenshotsInBothSkins(host.get(), QStringLiteral(SCREENSHOT_DIR), "condition_panel_skill", true));
  // The dialog is opened with show() and not run as a modal one, so the test goes on and can draw
  // it. InitData(2, 28) fills it for the item behind btnMgsy.
  CCwxgCond dialog(host.get());
  dialog.InitData(2, 28);
  dialog.setWindowTitle("每股收益的条件");
  dialog.show();
  EXPECT_TRUE(screenshotsInBothSkins(&dialog, QStringLiteral(SCREENSHOT_DIR), "condition_choice", true));
}

}  // namespace
