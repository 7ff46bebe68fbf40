// The history quote calculator over the real communicator and the loopback
// quote server: form, categories, blocks, refusals and a full run.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/picking/calhishq_dlg.h"
#include "quote/picking/download_dlg.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"
#include "testing/analysis_dialog_standins.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"

using Orvex::CCalHisHqDlg;

namespace {

// Splits a yyyymmdd number: 20261116 gives 2026, then 202611 % 100 = 11, then 16. A 0 gives an
// invalid date, which the form test checks for.
QDate dateOf(long n) { return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100)); }

// High and low lie 0.5 beyond open and close, so a bar from 10 to 11 reaches from 9.5 to 11.5.
// Expected figures in the run test rely on this.
Orvex::AnalyData bar(const QDate& date, double open, double close, double volume, double amount) {
  Orvex::AnalyData b;
  b.time = uint32_t(Orvex::hisstat::DateNumber(date));
  b.open = open;
  b.close = close;
  b.high = std::max(open, close) + 0.5;
  b.low = std::min(open, close) - 0.5;
  b.volume = volume;
  b.amount = amount;
  b.count = 0;
  return b;
}

QStringList items(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i)
    out << box.itemText(i);
  return out;
}

// Gives each test a connected market, a responder for message boxes and dialogs with a fixed
// sample. A run looks for missing bars in a few sampled stocks only, so a test that knows the
// sample can store just the bars the run will ask about.
class CalHisHq : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(connectMarket());
    orvex::testing::registerAnalysisDialogStandIns();
    responder = std::make_unique<orvex::testing::DialogResponder>();
  }
  void TearDown() override {
    responder.reset();
    PanelFixture::TearDown();
  }
  std::unique_ptr<CCalHisHqDlg> makeDialog() {
    auto dialog = std::make_unique<CCalHisHqDlg>(*context, "screen", "message");
    // The seed must stay the same as the one in sampled(), or the tests would store bars for other
    // stocks than the dialog samples.
    dialog->setSampleSeed([] { return 7u; });
    return dialog;
  }
  QVector<Orvex::tagCodeWithMultiNames> aShares() const {
    QVector<Orvex::tagCodeWithMultiNames> out;
    Orvex::FilterCode(*context, 6, out);
    return out;
  }
  // The stocks the data test samples with seed 7.
  QVector<Orvex::tagCodeWithMultiNames> sampled(const QVector<Orvex::tagCodeWithMultiNames>& all) const {
    QVector<Orvex::tagCodeWithMultiNames> out;
    for (int i : CCalHisHqDlg::sampleIndices(7, all.size()))
      out << all[i];
    return out;
  }
  void store(const Orvex::tagCodeWithMultiNames& stock, const std::vector<Orvex::AnalyData>& bars) {
    // Period 4 stands for day bars. The assertion leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(comm().SaveAnalyData(stock.setcode, stock.code, 4, bars)) << stock.code;
  }

  std::unique_ptr<orvex::testing::DialogResponder> responder;
};

}  // namespace

TEST_F(CalHisHq, FormAndInitialChoices) {
  auto dialog = makeDialog();
  const Orvex::Ui_CCalHisHqDlg& ui = dialog->form();
  EXPECT_EQ(dialog->size(), QSize(590, 420));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("历史行情计算器"));
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(ui.pushButton_start->text(), QStringLiteral("确定"));
  EXPECT_EQ(ui.pushButton_cancel->text(), QStringLiteral("取消"));
  EXPECT_EQ(ui.radioButton_block->text(), QStringLiteral("板块    "));
  EXPECT_EQ(items(*ui.comboBox_fq), (QStringList{"不复权", "前复权", "后复权"}));
  EXPECT_EQ(ui.pushButton_start->geometry(), QRect(380, 370, 91, 36));
  EXPECT_EQ(ui.comboBox_find->geometry(), QRect(21, 136, 291, 24));
  // The pointers of the form struct would not show a missing object name; findChild does.
  for (const char* name : {"caption", "dateEdit_start", "dateEdit_end", "label_tjlx", "label_tjfw", "groupBox",
                           "groupBox_2", "radioButton_zf", "radioButton_hsl", "radioButton_amount",
                           "radioButton_zhenf", "radioButton_stock", "radioButton_ex", "label_find",
                           "lineEdit_find", "progressBar", "label_3"})
    EXPECT_NE(dialog->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

  const QDate server = dateOf(comm().GetServerDate());
  ASSERT_TRUE(server.isValid());
  EXPECT_EQ(ui.dateEdit_end->date(), server);
  EXPECT_EQ(ui.dateEdit_start->date(), server.addDays(-15));
  EXPECT_TRUE(ui.radioButton_zf->isChecked());
  EXPECT_TRUE(ui.radioButton_stock->isChecked());
  EXPECT_EQ(dialog->sortColumn(), 360);
  EXPECT_EQ(ui.progressBar->format(), QStringLiteral("%p%"));
  EXPECT_EQ(ui.progressBar->value(), 0);

  const QHash<int, QString>& names = context->config().getGPType();
  QStringList expected;
  // The names come from the configuration, so this fixes which categories are offered and in which
  // order, not their wording.
  for (int id : {6, 0, 2, 7, 13, 9, 8, 28, 9002, 9999})
    expected << names.value(id);
  EXPECT_EQ(items(*ui.comboBox_find), expected);
  EXPECT_EQ(ui.comboBox_find->currentText(), QStringLiteral("沪深Ａ股"));
  // isHidden is used because the dialog is not shown here: isVisible would be false for every
  // child, hidden or not.
  EXPECT_TRUE(ui.label_find->isHidden());
  EXPECT_TRUE(ui.lineEdit_find->isHidden());

  struct Sort {
    QRadioButton* button;
    int column;
  };
  // radioButton_zf comes last because it is checked at the start; by then another button is
  // checked and its click is a real change back to 360.
  for (const Sort& s : {Sort{ui.radioButton_hsl, 362}, Sort{ui.radioButton_amount, 357},
                        Sort{ui.radioButton_zhenf, 361}, Sort{ui.radioButton_zf, 360}}) {
    s.button->click();
    EXPECT_EQ(dialog->sortColumn(), s.column) << s.button->text().toStdString();
  }
}

TEST_F(CalHisHq, BlocksAndTheirSearch) {
  const Orvex::CConfig& config = context->config();
  // Empty lists would make the comparisons below pass without proving anything.
  ASSERT_FALSE(config.getAllIndustryBlock().isEmpty()) << "the market serves industry blocks";
  auto dialog = makeDialog();
  const Orvex::Ui_CCalHisHqDlg& ui = dialog->form();
  const QLocale locale;
  auto namesOf = [&](const QVector<Orvex::BlockData>& blocks) {
    QStringList out;
    for (const Orvex::BlockData& b : blocks)
      out << Orvex::GetStockNameByLocale(b.stock, locale);
    return out;
  };
  ui.radioButton_block->click();
  EXPECT_EQ(dialog->rangeKind(), 1);
  EXPECT_FALSE(ui.label_find->isHidden());
  EXPECT_FALSE(ui.lineEdit_find->isHidden());
  EXPECT_EQ(items(*ui.comboBox_find), namesOf(config.getAllIndustryBlock()));
  EXPECT_EQ(ui.comboBox_find->currentIndex(), 0);

  struct Query {
    const char* text;
    QStringList expected;
  };
  QStringList matched;
  for (const Orvex::BlockData* b : config.matchAllBlockData(QStringLiteral("行")))
    matched << Orvex::GetStockNameByLocale(b->stock, locale);
  const Query queries[] = {{"行业板块", namesOf(config.getAllIndustryBlock())},
                           {"行业", namesOf(config.getAllIndustryBlock())},
                           {"概念", namesOf(config.getAllConceptBlock())},
                           {"地域板块", namesOf(config.getAllAreaBlock())},
                           {"系统", namesOf(config.getAllSystemBlock())},
                           {"行", matched}};
  for (const Query& q : queries) {
    ui.lineEdit_find->clear();
    // As an input method commits the text.
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8(q.text));
    // sendEvent delivers at once, so the list can be checked on the next lines. Unlike setText, a
    // commit also emits textEdited, as typing does.
    QCoreApplication::sendEvent(ui.lineEdit_find, &typed);
    ASSERT_EQ(ui.lineEdit_find->text(), QString::fromUtf8(q.text));
    EXPECT_EQ(items(*ui.comboBox_find), q.expected) << q.text;
  }
  // Extended markets leave the list empty, which the refusal test below builds on.
  ui.radioButton_ex->click();
  EXPECT_EQ(ui.comboBox_find->count(), 0);
  EXPECT_TRUE(ui.lineEdit_find->isHidden());
}

// Each case spoils one input of a fresh dialog and expects one message box, nothing on the bus and
// a dialog that stays open for another try. Equal dates are refused as well as reversed ones; one
// day apart is accepted, as the run test shows.
TEST_F(CalHisHq, RefusalsKeepTheDialogOpen) {
  struct Case {
    const char* what;
    std::function<void(CCalHisHqDlg&)> arrange;
    const char* text;
  };
  const Case cases[] = {
      {"extended markets", [](CCalHisHqDlg& d) { d.form().radioButton_ex->click(); }, "统计板块不能为空"},
      {"start equals end",
       [](CCalHisHqDlg& d) { d.form().dateEdit_start->setDate(d.form().dateEdit_end->date()); },
       "开始时间不能大于等于结束时间"},
      {"start after end",
       [](CCalHisHqDlg& d) { d.form().dateEdit_start->setDate(d.form().dateEdit_end->date().addDays(3)); },
       "开始时间不能大于等于结束时间"},
  };
  for (const Case& c : cases) {
    auto dialog = makeDialog();
    dialog->show();
    orvex::testing::BusObserver observer(context->RouterName());
    ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
    c.arrange(*dialog);
    // Set up before the click, because the box opens and is answered inside it.
    responder->answer(QMessageBox::Ok);
    dialog->form().pushButton_start->click();
    ASSERT_EQ(responder->seen().size(), 1) << c.what;
    EXPECT_EQ(responder->seen().last().text, QString::fromUtf8(c.text)) << c.what;
    EXPECT_EQ(dialog->form().pushButton_start->text(), QStringLiteral("开始")) << c.what;
    EXPECT_FALSE(dialog->isRunning()) << c.what;
    EXPECT_TRUE(dialog->isVisible()) << c.what;
    EXPECT_EQ(observer.count(), 0) << c.what;
    // A new responder starts with an empty list, so the count of 1 above holds for each case by
    // itself.
    responder = std::make_unique<orvex::testing::DialogResponder>();
  }
}

TEST_F(CalHisHq, NotConnectedRefusesAndTheNextClickStartsARun) {
  auto dialog = makeDialog();
  dialog->show();
  comm().Disconnect();
  // Disconnect may return before the state has changed, so the test waits; a click too early could
  // still find a connection.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !comm().IsConnected(); }, orvex::testing::kEventMs));
  responder->answer(QMessageBox::Ok);
  dialog->form().pushButton_start->click();
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen()[0].text, QStringLiteral("请先连接行情主站!"));
  EXPECT_EQ(dialog->form().pushButton_start->text(), QStringLiteral("开始"));
  EXPECT_FALSE(dialog->isRunning());
  // The next click starts a run again (refused again here, still offline).
  responder->answer(QMessageBox::Ok);
  dialog->form().pushButton_start->click();
  // The second box proves that the second click tried to start a run rather than stop one.
  EXPECT_EQ(responder->seen().size(), 2);
}

// No bars are stored here, so the sampled stocks lack them and the dialog asks. Answering No gives
// up the run, not the dialog.
TEST_F(CalHisHq, MissingDataIsOfferedAndNoAbandons) {
  auto dialog = makeDialog();
  dialog->show();
  responder->answer(QMessageBox::No);
  dialog->form().pushButton_start->click();
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen()[0].text, QStringLiteral("本周期的本地数据不全，是否下载数据？"));
  EXPECT_EQ(responder->seen()[0].buttons.size(), 2);
  EXPECT_EQ(dialog->form().pushButton_start->text(), QStringLiteral("开始"));
  EXPECT_FALSE(dialog->isRunning());
  EXPECT_TRUE(dialog->isVisible());
}

// 沪深Ａ股 by 换手率排名: bars stored for the sampled stocks only, the
// message on the screen group carries the figures of exactly those.
TEST_F(CalHisHq, RunSendsTheStageStatisticsView) {
  const QVector<Orvex::tagCodeWithMultiNames> all = aShares();
  // With fewer than three stocks only one would be sampled, and this test would prove less.
  ASSERT_GE(all.size(), 3);
  const QVector<Orvex::tagCodeWithMultiNames> withBars = sampled(all);

  auto dialog = makeDialog();
  const QDate end = dialog->form().dateEdit_end->date();
  const QDate start = end.addDays(-1);  // a one-day span is accepted
  dialog->form().dateEdit_start->setDate(start);
  dialog->form().radioButton_hsl->click();

  Orvex::TJInfo expected;
  expected.name = QStringLiteral("沪深Ａ股");
  expected.start = start;
  expected.end = end;
  for (const Orvex::tagCodeWithMultiNames& s : withBars) {
    // The reference bar 5 days before, one bar on the start (its close 10),
    // one on the end.
    ASSERT_NO_FATAL_FAILURE(store(s, {bar(start.addDays(-5), 9, 10, 1000, 10000), bar(start, 10, 11, 200000, 2100000),
                                      bar(end, 11, 10.5, 100000, 1080000)}));
    Orvex::BaseInfo info{};
    const float f = comm().GetBaseInfo(s, info) ? info.circulatingA() : 0.0f;
    // Two days count: 10 to 11, then 11 to 10.5. The earlier bar only supplies pre_close, 10. High
    // 11.5 and low 9.5 come from the first day's bar, whose edges lie 0.5 outside its prices.
    Orvex::TJStock r = Orvex::hisstat::FreshRecord();
    r.name = Orvex::GetStockNameByLocale(s, QLocale());
    r.pre_close = 10;
    r.open = 10;
    r.close = 10.5;
    r.high = 11.5;
    r.low = 9.5;
    // Volumes add up to 300000, held as 3000 hundreds; amounts add up to 2100000 + 1080000 =
    // 3180000. The average is 3180000 / 300000 = 10.6.
    r.vol = 3000;
    r.amount = 3180000;
    r.average = 10.6;
    // Change and swing are measured against pre_close: 10.5 - 10 = 0.5 is 5 percent, and 11.5 -
    // 9.5 = 2 is 20 percent.
    r.zdv = 0.5;
    r.zdf = 5;
    r.zf = QStringLiteral("0.50(5.00%)");
    r.zefv = 2;
    r.zeff = 20;
    r.zef = QStringLiteral("2.00(20.00%)");
    // A base of 5000 gives 300000 / 500000 = 0.6; without a base the figure is 0, not a division
    // by zero. The product is formed in float before the division, and rounding counts because the
    // whole message is compared exactly.
    r.hsl = f > 0 ? 300000 / double(f * 100.0f) : 0;
    // The first day rises and the second falls, both from open to close and from one close to the
    // next, so all four counters end at 1.
    r.sun = 1;
    r.shade = 1;
    r.inc = 1;
    r.dec = 1;
    expected.stocks.insert(s.nkey, r);
  }

  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // A message sent before the subscription has reached the router would be lost, so the run starts
  // only after it works.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  dialog->show();
  QSignalSpy closed(dialog.get(), &QDialog::finished);
  dialog->form().pushButton_start->click();
  EXPECT_TRUE(responder->seen().isEmpty()) << "the sampled stocks have their bars";
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
  const QJsonObject want{{"type", 37},
                         {"param1", 6},
                         {"param2", 362},
                         {"param3", 1},
                         {"param4", 9018},
                         {"attrs", QJsonArray{QJsonObject{{"key", 6015}, {"value", Orvex::BuildTJInfo(expected)}}}}};
  EXPECT_EQ(sent, want) << QJsonDocument(sent).toJson().toStdString();
  QSet<qint64> keys;
  for (const Orvex::tagCodeWithMultiNames& s : withBars)
    keys << s.nkey;
  // The result holds the sampled stocks alone although the progress bar counts through the whole
  // category: stocks without bars in the range are passed over.
  EXPECT_EQ(dialog->result().stocks.size(), keys.size());
  EXPECT_FALSE(dialog->isVisible()) << "the dialog closes after sending";
  EXPECT_EQ(dialog->form().progressBar->format(), QStringLiteral("计算完毕!"));
  EXPECT_EQ(dialog->form().progressBar->value(), all.size());
}

// "前复权" and "后复权" adjust the stored bars before the selection: a
// cash dividend of 600900 on 2026-11-16 lowers the older prices forward and
// raises the newer ones backward; "不复权" takes them as stored.
TEST_F(CalHisHq, AdjustmentModesApplyToTheBarsBeforeTheSelection) {
  const Orvex::tagCodeWithMultiNames s = stock(1, "600900");
  ASSERT_NE(s.nkey, 0);
  std::vector<Orvex::AnalyData> stored;
  // The 9th and the 16th of November 2026 are Mondays, so this stores ten weekday bars, five
  // before the dividend date and five from it on. Every close is 30, so that any difference comes
  // from the adjustment.
  for (QDate d(2026, 11, 9); d <= QDate(2026, 11, 20); d = d.addDays(1))
    if (d.dayOfWeek() <= 5) stored.push_back(bar(d, 30, 30, 1000, 30000));
  ASSERT_NO_FATAL_FAILURE(store(s, stored));
  auto dialog = makeDialog();
  std::vector<std::vector<Orvex::AnalyData>> byMode(3);
  for (int mode = 0; mode < 3; ++mode) {
    dialog->form().comboBox_fq->setCurrentIndex(mode);
    dialog->GetSectionData(s, 20261109, 20261120, byMode[size_t(mode)]);
    ASSERT_EQ(byMode[size_t(mode)].size(), stored.size()) << mode;
  }
  for (size_t i = 0; i < stored.size(); ++i) {
    // The bar of the 16th itself counts as a newer one. Only the direction of the adjustment is
    // checked, not its size.
    const bool before = stored[i].time < 20261116;
    EXPECT_DOUBLE_EQ(byMode[0][i].close, 30) << stored[i].time;
    if (before) {
      EXPECT_LT(byMode[1][i].close, 30) << stored[i].time;
      EXPECT_DOUBLE_EQ(byMode[2][i].close, 30) << stored[i].time;
    } else {
      EXPECT_DOUBLE_EQ(byMode[1][i].close, 30) << stored[i].time;
      EXPECT_GT(byMode[2][i].close, 30) << stored[i].time;
    }
  }
}

// With fewer than three stocks only the first sampled one is tested: the
// watch list of two, bars for that one only, runs without a question.
TEST_F(CalHisHq, FewerThanThreeStocksTestOne) {
  QVector<Orvex::tagCodeWithMultiNames> watch;
  Orvex::FilterCode(*context, 9002, watch);  // whatever the list holds already goes
  for (const Orvex::tagCodeWithMultiNames& s : watch)
    context->quoteLink().DeleteZXG(s.nkey, -1);
  const QVector<Orvex::tagCodeWithMultiNames> two{stock(1, "600000"), stock(0, "000001")};
  ASSERT_TRUE(context->quoteLink().AddZXG(two.constData(), two.size(), -1));
  QVector<Orvex::tagCodeWithMultiNames> listed;
  // Read back because sampleIndices gives positions in the list as FilterCode returns it, which
  // need not be the order in which the stocks were added.
  Orvex::FilterCode(*context, 9002, listed);
  ASSERT_EQ(listed.size(), 2);
  const QVector<int> picked = CCalHisHqDlg::sampleIndices(7, 2);
  ASSERT_EQ(picked.size(), 1);
  const Orvex::tagCodeWithMultiNames& tested = listed[picked[0]];

  auto dialog = makeDialog();
  const QDate end = dialog->form().dateEdit_end->date();
  // One bar lies before the range, which starts a day before the end, and one in it; there is none
  // on the start itself, and the run still accepts this.
  ASSERT_NO_FATAL_FAILURE(store(tested, {bar(end.addDays(-3), 10, 10, 100, 1000), bar(end, 10, 11, 100, 1100)}));
  dialog->form().dateEdit_start->setDate(end.addDays(-1));
  dialog->form().comboBox_find->setCurrentIndex(dialog->form().comboBox_find->findData(9002));
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  dialog->show();
  dialog->form().pushButton_start->click();
  EXPECT_TRUE(responder->seen().isEmpty()) << "the untested stock has no bars and is not asked for";
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
  EXPECT_EQ(sent.value("param1").toInt(), 9002);
  EXPECT_EQ(dialog->result().stocks.keys(), QList<qint64>{tested.nkey});
  EXPECT_EQ(dialog->result().name, context->config().getGPType().value(9002));
}

// Every date field's calendar, opened as a click on its arrow does (the
// calculator's two, the download dialog's two), shows the month's six week
// rows whole, in either skin.
TEST_F(CalHisHq, TheCalendarsShowAllSixWeeks) {
  // Makes fresh dialogs for each skin, after ChangeSkin, so that they are built under the skin
  // being tested.
  const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
      [&]() -> std::unique_ptr<QDialog> { return makeDialog(); },
      [&]() -> std::unique_ptr<QDialog> {
        return std::make_unique<Orvex::CDownloadDlg>(*context, "screen", "message");
      }};
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    for (const auto& make : dialogs) {
      std::unique_ptr<QDialog> dialog = make();
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), orvex::testing::kEventMs));
      const QList<QDateTimeEdit*> edits = dialog->findChildren<QDateTimeEdit*>();
      ASSERT_EQ(edits.size(), 2) << qPrintable(dialog->objectName());
      for (QDateTimeEdit* edit : edits) {
        const QString name = dialog->objectName() + QLatin1Char('.') + edit->objectName();
        SCOPED_TRACE(std::string(skin) + " " + name.toStdString());
        ASSERT_TRUE(edit->calendarPopup());
        // Six pixels in from the right edge at half height hits the drop-down arrow.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
        QCalendarWidget* calendar = edit->calendarWidget();
        ASSERT_TRUE(orvex::testing::waitUntil([&] { return calendar->isVisible(); }));
        // The table is a private child of QCalendarWidget, found only by the object name Qt gives
        // it; if that name changed, the assertion on the next line would say so.
        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        ASSERT_EQ(days->model()->rowCount(), 7) << "the day names over six weeks";
        const int shown = days->viewport()->height();
        // A row is whole if its bottom edge lies within the viewport: a row at 120 and 20 high
        // fits into 140 but not into 139. Row 0 holds the day names.
        for (int row = 0; row < 7; ++row)
          EXPECT_LE(days->rowViewportPosition(row) + days->rowHeight(row), shown) << "row " << row;
        calendar->window()->grab().save(
            QStringLiteral(SCREENSHOT_DIR "/calendar_%1_%2.png").arg(name, QString::fromLatin1(skin)));
        // The calendar's window is the popup, not the dialog; it is hidden so that the next field
        // starts with none open.
        calendar->window()->hide();
      }
    }
  }
}
