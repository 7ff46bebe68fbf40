/*
 * Lets the user collect conditions as tags, runs them over a stock category and publishes the
 * matches to the inner group. OnOk turns the tags into the plan of engine_, then OnCarryout checks
 * the connection, has the data downloaded and starts evaluate. Block menus and one-key strategies
 * bypass the engine and end in the same publish. Dialogs and the run process events, during which
 * the panel can be destroyed, so those paths hold a QPointer to it and touch no member once it is
 * null. running_ keeps the plan fixed during a run, and prepared_ tells the destructor whether
 * engine data are still held.
 */
#include "quote/strategy/yzxg_base.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QJsonObject>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <cstring>

#include "common/dialogs/message_box.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/kline/line_button.h"
#include "quote/picking/download_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"
#include "quote/services/quote_time.h"
#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"
#include "quote/strategy/pick_clock.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(90, &MakePanel<CYzxgBase>);

constexpr int kListAnswer = 20104;
constexpr int kPickAnswer = 20106;
constexpr PanelAttibute kStockList = 6006;
constexpr int kCategory = 6;  // the A shares of Shanghai and Shenzhen
constexpr short kDayPeriod = 4;
constexpr int kSpanDays = 366;
constexpr int kPickCount = 20;
const char* const kGroups[] = {"xt", "ts", "bd", "qs"};

// Ties a button's object name in the form to a condition id. Names the form does not have are
// skipped when the buttons are connected.
struct ItemButton {
  const char* name;
  int id;
};
const ItemButton kItemButtons[] = {{"btnMgsy", 28}, {"btnMgjzc", 25}, {"btnMggjj", 26}, {"btnMgwfp", 27},
                                   {"btnZzc", 9},   {"btnLtsz", 8},   {"btnLtgb", 1},   {"btnZsz", 7},
                                   {"btnZgb", 0},   {"btnJlrv", 34},  {"btnSyl", 50},   {"btnQtly", 16},
                                   {"btnYyly", 17}, {"btnTzly", 18},  {"btnBtsr", 19},  {"btnJly", 22},
                                   {"btnPrice", 40}, {"btnZdf", 47},  {"btnHsl", 51},   {"btnLB", 52}};
const ItemButton kOneKeyButtons[] = {{"btnDCX", 70},  {"btnYBY", 71},  {"btnQZD", 72},  {"btnHSB", 73},
                                     {"btnJZTD", 74}, {"btnSGCX", 75}, {"btnYYSX", 76}, {"btnQzsr", 77},
                                     {"btnZjy", 78},  {"btnDxzz", 79}, {"btnDknl", 80}, {"btnCpbs", 81},
                                     {"btnBzqd", 82}, {"btnSjgz", 83}, {"btnWlsj", 84}};

// Packs the date as decimal digits, so comparing two of these numbers compares the dates.
int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// A request that SendRequest refuses still belongs to the caller and is deleted here; after a
// successful send it must not be touched. A null request is ignored.
void sendOwned(CQuoteComm* comm, CQuoteRequest* request) {
  if (request && !comm->SendRequest(request))
    delete request;
}

}  // namespace

CYzxgBase::CYzxgBase(COrvexWidget* host) : CBasePanel(host) {
  domains_[0].kind = 0;
  domains_[0].index = kCategory;
  domains_[0].name = categoryName();
  FiltMulGpDomain(context(), domains_.data(), domainCount_, domainStocks_);
  // Creates the widgets on the host. It has to come before connectButtons and InitCondBtn, which
  // look them up.
  ui.setupUi(this->host());
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    connect(skin, &OrvexSkin::CSkinImplement::skinChanged, this, [this] { changeSkin(); });
  connectButtons();
  engine_ = new MyStrategy(&context());
  scratch_ = new SingleCon;
  // Taken once per panel: every condition's text and nDate use this moment, not the time of the
  // click on OK.
  condDate_ = PickNow();
  InitCondBtn();
}

CYzxgBase::~CYzxgBase() {
  // True here only if the panel is destroyed while evaluate processes events. A run that ends
  // normally has released the data already, so they are released once either way.
  if (prepared_)
    engine_->UnInitAllData();
  delete engine_;
  delete scratch_;
}

QString CYzxgBase::categoryName() const { return context().config().getGPType().value(kCategory); }

CQuoteComm* CYzxgBase::communicator() const { return context().quoteLink().communicator(); }

void CYzxgBase::connectButtons() {
  for (const ItemButton& b : kItemButtons) {
    if (QPushButton* button = ui.buttons.value(QString::fromLatin1(b.name)))
      connect(button, &QPushButton::clicked, this, [this, id = b.id] { OnAddCondition(kDataItem, id); });
  }
  for (const ItemButton& b : kOneKeyButtons) {
    if (QPushButton* button = ui.buttons.value(QString::fromLatin1(b.name)))
      connect(button, &QPushButton::clicked, this, [this, id = b.id] { OnAddYJXG(id); });
  }
  connect(ui.buttons.value(QStringLiteral("btnDy")), &QPushButton::clicked, this, &CYzxgBase::OnArea);
  connect(ui.buttons.value(QStringLiteral("btnHy")), &QPushButton::clicked, this, &CYzxgBase::OnIndustry);
  connect(ui.buttons.value(QStringLiteral("btnConcept")), &QPushButton::clicked, this, &CYzxgBase::OnConcept);
  connect(ui.btnOK, &QPushButton::clicked, this, &CYzxgBase::OnOk);
  connect(ui.btnClear, &QPushButton::clicked, this, &CYzxgBase::OnClear);
}

// Binds each slot to one button for the panel's lifetime. Deleting a tag moves the contents
// between slots, not the buttons, so the index captured for delClick stays right.
void CYzxgBase::InitCondBtn() {
  for (int i = 0; i < kMaxTags; ++i) {
    TagSlot& slot = tags_[size_t(i)];
    slot.button = ui.btnCon[size_t(i)];
    connect(slot.button, &CLineButton::delClick, this, [this, i] { OnDelCond(i); });
    slot.button->hide();
  }
}

// Only data items have an entry in the condition table; other kinds give -1, which callers must
// check before indexing g_nCustCon.
int CYzxgBase::FindCondIndex(int kind, int id) { return kind == kDataItem ? CustConIndex(id) : -1; }

bool CYzxgBase::create() {
  CQuoteComm* comm = communicator();
  // Stays -1 without a connection object; OnAddYJXG then asks for the date again.
  tradingDate_ = comm ? comm->GetMarketOpenDate(0) : -1;
  SendXGReq(tradingDate_);
  return true;
}

void CYzxgBase::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QRectF area(*this);
  painter.fillRect(area, skin->GetColor(QStringLiteral("BACK")));
  QPen pen(skin->GetColor(QStringLiteral("BORDER")), 1.0, Qt::SolidLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
}

void CYzxgBase::changeSkin() {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  // The search is recursive, so widgets nested deeper in the form are restyled as well.
  for (QWidget* widget : host()->findChildren<QWidget*>())
    skin->setStyleSheet(widget);
}

// Tags

void CYzxgBase::OnAddCondition(int kind, int id) {
  if (tagCount_ >= kMaxTags) {
    CMessageBox::message(host(), QMessageBox::Critical, tr("条件太多不能再加入!"));
    return;
  }
  QString caption;
  for (const ItemButton& b : kItemButtons) {
    if (b.id == id)
      caption = ui.buttons.value(QString::fromLatin1(b.name))->text();
  }
  caption += tr("的条件");
  // Heap-held: closing the view during the dialog deletes it with the host.
  QPointer<CCwxgCond> dialog = new CCwxgCond(host());
  QPointer<CYzxgBase> self(this);
  dialog->InitData(kind, id);
  dialog->setWindowTitle(caption);
  const int result = dialog->exec();
  // The host may have been closed while the dialog ran. Nothing of the panel may be used then, not
  // even to report the result.
  if (!self || !dialog)
    return;
  // Both values are read before the dialog that holds them is deleted.
  const QString chosen = dialog->chosenText();
  const int entry = dialog->chosenIndex();
  delete dialog;
  // The limit is tested again because the dialog's event loop ran since the first test, and tags_
  // has no slot beyond kMaxTags.
  if (result != QDialog::Accepted || tagCount_ >= kMaxTags)
    return;
  const int at = FindCondIndex(kind, id);
  TagSlot& slot = tags_[size_t(tagCount_)];
  slot.button->SetInfo((at >= 0 ? g_nCustCon[at].name : QString()) + QLatin1Char(':') + chosen);
  slot.kind = kind;
  slot.id = id;
  // Only the position of the choice is stored; OnOk has GetSelCond turn it into bounds.
  slot.entry = entry;
  slot.button->show();
  ++tagCount_;
}

// Closes the gap by moving later tags forward: removing the first of A, B, C puts B in slot 0 and
// C in slot 1, then hides slot 2. Visible buttons thus stay the first tagCount_ slots, which
// OnAddCondition relies on when it fills the next one.
void CYzxgBase::OnDelCond(int index) {
  if (index < 0 || index >= kMaxTags || index >= tagCount_)
    return;
  for (int k = index; k < tagCount_ - 1; ++k) {
    TagSlot& to = tags_[size_t(k)];
    const TagSlot& from = tags_[size_t(k + 1)];
    to.button->SetInfo(from.button->GetInfo());
    to.kind = from.kind;
    to.id = from.id;
    to.entry = from.entry;
  }
  --tagCount_;
  tags_[size_t(tagCount_)].button->hide();
}

// Clears the tags only. The engine keeps its plan until the next OnOk replaces it.
void CYzxgBase::OnClear() {
  for (int i = 0; i < tagCount_; ++i)
    tags_[size_t(i)].button->hide();
  tagCount_ = 0;
}

// Plan and run

void CYzxgBase::OnOk() {
  // The running evaluation uses the plan; it is not rebuilt under it.
  if (running_)
    return;
  // Deletes the first entry once per planned condition, so planCount_ must match what AddCond
  // really added.
  for (int i = 0; i < planCount_; ++i)
    engine_->DelSingleCon(0);
  planCount_ = 0;
  for (int i = 0; i < tagCount_; ++i) {
    const TagSlot& slot = tags_[size_t(i)];
    SelCondData entry;
    // A choice with both bounds becomes two conditions: 5 to 10 gives one "大于" 5 and one "小于" 10.
    // An empty bound adds nothing.
    CCwxgCond::GetSelCond(slot.kind, slot.id, slot.entry, entry);
    if (!entry.lower.isEmpty())
      AddCond(0, slot.kind, slot.id, entry);
    if (!entry.upper.isEmpty())
      AddCond(1, slot.kind, slot.id, entry);
  }
  OnCarryout();
}

void CYzxgBase::AddCond(int relation, int kind, int id, SelCondData& entry) {
  const QString word = relation == 0 ? tr("大于") : tr("小于");
  const QString bound = relation == 0 ? entry.lower : entry.upper;
  if (planCount_ >= kMaxConditions) {
    CMessageBox::message(host(), QMessageBox::Critical, tr("条件太多，不能再加入!"));
    return;
  }
  const int at = FindCondIndex(kind, id);
  if (kind != kDataItem || at < 0)
    return;
  const QString prefix = condDate_.toString(QStringLiteral("yyyy-MM-dd "));
  // The text also identifies the condition. CompCurCon compares it below, so two tags with the
  // same item and bound are caught as duplicates.
  QString text = prefix + g_nCustCon[at].name + word + bound + entry.unit;
  if (text.size() <= prefix.size()) {
    CMessageBox::message(host(), QMessageBox::Critical, tr("条件设置有误，请重新设置!"));
    return;
  }
  if (engine_->CompCurCon(text)) {
    CMessageBox::message(host(), QMessageBox::Critical, tr("添加条件重复，请重新设置!"));
    return;
  }
  // One scratch object serves all conditions, so each field used has to be set anew. Without
  // clearing otherLines the bound of the previous condition would still be in the list.
  SingleCon& con = *scratch_;
  con.nKind = kDataItem;
  con.nCode = id;
  // 1 stands for greater than, 2 for less than, matching the word put into the text.
  con.sProc = relation == 0 ? 1 : 2;
  con.mainLine = CalcLine{2, 0, 0.0};
  con.otherLines.clear();
  con.otherLines.append(CalcLine{4, 0, bound.toDouble()});
  con.nDate = yyyymmdd(condDate_.date());
  con.strText = text;
  engine_->AddSingleCon(con);
  // Counted only after the engine has the condition; the early returns above leave count and plan
  // in step.
  ++planCount_;
}

void CYzxgBase::OnCarryout() {
  if (planCount_ < 1) {
    CMessageBox::message(host(), QMessageBox::Critical, tr("请设定选股条件!"));
    return;
  }
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsConnected())
    return;
  QPointer<CYzxgBase> self(this);
  // Runs dialogs with their own event loops, so the panel has to be checked before any member is
  // used again.
  const bool finished = download();
  if (!self || !finished)
    return;
  engine_->SetIsAndRatio(anyFlag_ == 0);
  // Built again after the download, so the run works on the stock list as it is now and not as it
  // was when the panel was made.
  FiltMulGpDomain(context(), domains_.data(), domainCount_, domainStocks_);
  if (domainStocks_.isEmpty()) {
    CMessageBox::message(host(), QMessageBox::Information, tr("请选定选品种!"));
    return;
  }
  evaluate();
}

// Returns true only if the download reported its end; a cancelled one gives false and OnCarryout
// stops. After the dialog's loop no member is touched, since the panel may be gone by then.
bool CYzxgBase::download() {
  CQuoteComm* comm = communicator();
  CConfig& config = context().config();
  const int last = config.getLastDownloadDate();
  int reference = comm->GetMarketOpenDate(1);
  // Before the market has opened, that day has no data to expect, so the local data are measured
  // against the date GetBackDate gives.
  if (!comm->IsMarketOpend(1))
    reference = GetBackDate(reference);
  // On the stack and without a parent: a host destroyed during the dialog would otherwise try to
  // delete it too.
  CDownloadDlg dialog(context(), screenGroup(), messageGroup(), nullptr);
  bool finished = false;
  bool history = false;
  // The data count as current only once the history download completed.
  connect(&dialog, &CDownloadDlg::downloadFinished, &dialog, [&] {
    finished = true;
    if (history)
      config.setLastDownloadDate(reference);
    dialog.accept();
  });
  connect(&dialog, &CDownloadDlg::cancleDownload, &dialog, [&] {
    finished = false;
    dialog.reject();
  });
  QPointer<CYzxgBase> self(this);
  if (last < reference &&
      CMessageBox::question(host(), QMessageBox::Question, tr("本周期的本地数据不全，是否下载数据?")) ==
          QMessageBox::Yes) {
    if (!self)
      return false;
    // Set before DoConditionSelect, because the download can finish inside that call and the
    // handler reads the flag.
    history = true;
    QVector<tagCodeWithMultiNames> all;
    // The history download covers the whole category, not just the chosen domain, because the date
    // it records counts for all local data.
    FilterCode(context(), kCategory, all);
    dialog.DoConditionSelect(all, categoryName(), true, false);
  } else {
    if (!self)
      return false;
    dialog.DoConditionSelect(domainStocks_, categoryName(), false, false);
  }
  // A download that ended inside DoConditionSelect needs no event loop.
  if (!finished && dialog.isDownloading())
    dialog.exec();
  return finished;
}

bool CYzxgBase::evaluate() {
  // A copy, because handlers run by processEvents could refill domainStocks_ during the loop.
  const QVector<tagCodeWithMultiNames> stocks = domainStocks_;
  const int n = stocks.size();
  ui.progressBar->setRange(0, n);
  ui.progressBar->setValue(0);
  running_ = true;
  ui.btnClear->setFocus(Qt::OtherFocusReason);
  results_.clear();
  calcEnd_ = engine_->ParseCalcDate();
  // 366 days reach back a full year even across a leap day.
  calcStart_ = calcEnd_.addDays(-kSpanDays);
  engine_->InputCalcDataTime(yyyymmdd(calcStart_.date()), yyyymmdd(calcEnd_.date()), kDayPeriod);
  engine_->CalcEndGap();
  engine_->InitAllData();
  // From here until UnInitAllData the engine holds data that the destructor has to release if the
  // panel goes away in the loop.
  prepared_ = true;
  engine_->ParseType();
  qInfo("condition panel picking started:stocks=%d,conditions=%d", n, planCount_);

  QPointer<CYzxgBase> self(this);
  for (int i = 0; i < n; ++i) {
    // Events are handled once every kEventsEvery stocks, starting with the first, so the window
    // stays responsive without the cost of doing so for each stock.
    if (i % kEventsEvery == 0) {
      QCoreApplication::processEvents();
      if (!self)
        return false;  // the destructor released the engine's data
      // A cleared running_ ends the loop early. The block below is then skipped too, so a stopped
      // run leaves the result block and the linked panels unchanged.
      if (!running_) {
        ui.progressBar->setValue(0);
        break;
      }
    }
    engine_->SetCurGpIndex(stocks[i]);
    // The plan is only evaluated for a stock whose data could be fetched; one without data is
    // passed over but still counts as progress.
    if (engine_->GetMyAnalData() && engine_->CalcMyPlan())
      results_.append(stocks[i]);
    ui.progressBar->setValue(i + 1);
  }
  if (running_) {
    CQuoteComm* comm = communicator();
    // Done even when nothing matched, so the block does not keep the picks of an earlier run. In
    // that case nothing is published and linked panels keep their list.
    if (comm)
      comm->DeleteZXG(kResultBlock);
    running_ = false;
    if (!results_.isEmpty()) {
      if (comm)
        comm->AddZXG(results_.constData(), results_.size(), kResultBlock);
      publish(results_);
    }
    qInfo("condition panel picking finished:stocks=%d,picked=%d", n, int(results_.size()));
  }
  engine_->UnInitAllData();
  prepared_ = false;
  return true;
}

// Shared by the run, the block menus and the one-key picks. Callers leave out empty lists, so
// receivers are not cleared by a search without result.
void CYzxgBase::publish(const QVector<tagCodeWithMultiNames>& stocks) {
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kStockList},
                           {QStringLiteral("value"), BuildStockArray(stocks)},
                           {QStringLiteral("sender"), host()->objectName()}});
}

// Block menus

void CYzxgBase::OnIndustry() {
  blockMenu(ui.buttons.value(QStringLiteral("btnHy")), context().config().getAllIndustryBlock(), 200);
}

void CYzxgBase::OnConcept() {
  blockMenu(ui.buttons.value(QStringLiteral("btnConcept")), context().config().getAllConceptBlock(), 300);
}

void CYzxgBase::OnArea() {
  blockMenu(ui.buttons.value(QStringLiteral("btnDy")), context().config().getAllAreaBlock(), 100);
}

// Numbers the entries from base, which becomes the domain to filter: with base 200 the third
// industry block is domain 202. The order of blocks must therefore be that of the configuration.
void CYzxgBase::blockMenu(QPushButton* button, const QVector<BlockData>& blocks, int base) {
  QMenu menu(host());
  for (int i = 0; i < blocks.size(); ++i) {
    QAction* action = menu.addAction(GetStockNameByLocale(blocks[i].stock, QLocale()));
    connect(action, &QAction::triggered, this, [this, domain = base + i] { OnSwitchContentAction(domain); });
  }
  // Limited before adjustSize, so that menuPlace tests the size the menu will really have.
  menu.setMaximumHeight(600);
  menu.adjustSize();
  ExecuteMenu(button, menu);
}

// Puts the menu under the button if it fits there completely. With 1040 px available, a 300 px
// menu under a button ending at y 900 would reach 1200, so the button's top left corner is used
// instead.
QPoint CYzxgBase::menuPlace(QPushButton* button, const QSize& size, const QRect& available) {
  const QPoint below = button->mapToGlobal(button->rect().bottomLeft());
  if (available.contains(QRect(below, size)))
    return below;
  return button->mapToGlobal(button->rect().topLeft());
}

void CYzxgBase::ExecuteMenu(QPushButton* button, QMenu& menu) {
  const QRect available = QApplication::desktop()->availableGeometry(host());
  menu.exec(menuPlace(button, menu.size(), available));
}

void CYzxgBase::OnSwitchContentAction(int domain) {
  // A list of its own: a run processing events keeps its results.
  QVector<tagCodeWithMultiNames> members;
  FilterCode(context(), domain, members);
  if (!members.isEmpty())
    publish(members);
}

// One-key service

void CYzxgBase::SendXGReq(int date) {
  // The groups are answered one by one and takeStrategies adds to the same map, so it is emptied
  // here once and not per answer.
  strategies_.clear();
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  for (const char* group : kGroups) {
    CQuoteRequest* request = comm->GetStrategyOneKey(group, date);
    // A group without a request is skipped; the others are still asked.
    if (!request)
      continue;
    connect(request, &CQuoteRequest::response, this, &CYzxgBase::response);
    sendOwned(comm, request);
  }
}

// One slot for all requests of this panel. The type stored in the answer, not the request, decides
// who takes it, and other types are dropped.
void CYzxgBase::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  const char* answer = request->answer(0);
  const int bytes = request->answerSize(0);
  switch (StoredAnswerType(answer, bytes)) {
    case kListAnswer:
      takeStrategies(answer, bytes);
      break;
    case kPickAnswer:
      takePick(answer, bytes);
      break;
    default:
      break;
  }
}

void CYzxgBase::takeStrategies(const char* answer, int bytes) {
  const int count = AnswerCountedRecords(answer, bytes, int(sizeof(StrategyOnekey_Result)));
  for (int i = 0; i < count; ++i) {
    const auto record = CountedRecord<StrategyOnekey_Result>(answer, i);
    // The name field may be filled to its last byte without a terminator, so its length is bounded
    // by the field size. The name is the key because OnAddYJXG knows a strategy only by its name
    // in the condition table.
    strategies_.insert(QString::fromUtf8(record.name, int(qstrnlen(record.name, sizeof record.name))), record);
  }
}

void CYzxgBase::takePick(const char* answer, int bytes) {
  CQuoteComm* comm = communicator();
  const int count = AnswerCountedRecords(answer, bytes, int(sizeof(tagCode)));
  QVector<tagCodeWithMultiNames> picks;
  for (int i = 0; i < count && comm; ++i) {
    const auto code = CountedRecord<tagCode>(answer, i);
    // One byte longer than the field and zeroed, so a code that fills the field completely still
    // ends with a null.
    char text[sizeof code.code + 1] = {};
    std::memcpy(text, code.code, sizeof code.code);
    tagCodeWithMultiNames stock;
    // Only stocks of the code list can be shown.
    if (comm->GetStock(CQuoteComm::GetNKey(code.setcode, text), stock))
      picks.append(stock);
  }
  if (!picks.isEmpty())
    publish(picks);
}

// Goes from button id to table name to the strategy received under that name. The message
// therefore also appears if the service has not answered yet or does not offer the strategy.
void CYzxgBase::OnAddYJXG(int id) {
  const int at = FindCondIndex(kDataItem, id);
  const auto found = at >= 0 ? strategies_.constFind(g_nCustCon[at].name) : strategies_.constEnd();
  if (found == strategies_.constEnd()) {
    CMessageBox::message(host(), QMessageBox::Critical, tr("条件不存在"));
    return;
  }
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  // Copies the code with a bounded length, which gives the requests below a terminated string.
  const QByteArray code(found->code, int(qstrnlen(found->code, sizeof found->code)));
  if (CQuoteRequest* profit = comm->GetStrategyOneKeyProfit(code.constData(), 0, kPickCount)) {
    connect(profit, &CQuoteRequest::response, this, &CYzxgBase::response);
    sendOwned(comm, profit);
  }
  // Falls back to the current market date if none was known when create ran.
  const int date = tradingDate_ != -1 ? tradingDate_ : comm->GetMarketOpenDate(0);
  if (CQuoteRequest* pick = comm->GetStrategyOneKeyResult(code.constData(), date, kPickCount)) {
    connect(pick, &CQuoteRequest::response, this, &CYzxgBase::response);
    sendOwned(comm, pick);
  }
}

}  // namespace Orvex
