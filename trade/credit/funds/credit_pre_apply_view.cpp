/*
 * Builds the form that reserves securities for short selling, checks the code entered and files
 * the application. Six digits in the code field start two queries in a row, stock information and
 * then the underlying-security check, whose answer fills the name, market and holder account that
 * the application later sends. Confirming runs the send guard, the input checks and the question
 * box before the request goes out. The guard is shared by the application and the refresh, since a
 * code checked again can settle an application that timed out. The end date is derived from the
 * start date and the period wherever it is shown or sent.
 */
#include "trade/credit/funds/credit_pre_apply_view.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include <optional>

#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/shell/translator.h"

namespace {

// The underlying-security check answers in the counter's market codes
// ("101", "102") or already in the trade market's ("1", "2"): both reach
// the reservation as the trade market's.
QString reservationMarket(const QString& market) {
  // Codes already in the trade market's form must skip the conversion, which takes the counter's
  // codes.
  if (market == QLatin1String("1") || market == QLatin1String("2")) return market;
  return CreditFunc::convertLTSMkt2JZJYMkt(market);
}

// The same id prepares the request, goes to the log and names the application to the guard, so the
// three stay in step.
constexpr char kApplyFuncId[] = "11360031";

// A static inside the function is built on first use, so a source can be set at any point of
// start-up. The returned reference is the one shared slot: setDateSource writes it and today()
// reads it.
std::function<QDate()>& dateSource() {
  static std::function<QDate()> source;
  return source;
}

// The slot is empty until a source is set, and calling an empty std::function throws, hence the
// test before the call.
QDate today() { return dateSource() ? dateSource()() : QDate::currentDate(); }

QLabel* rightLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The value is a percentage: 8.35 in the box leaves as 0.0835, because sendApplication divides by
// 100. The spin box keeps Qt's default range of 0 to 99.99 with two decimals, which matches the
// step of 0.01.
QDoubleSpinBox* rateBox(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setSingleStep(0.01);
  box->setValue(8.35);
  box->setProperty("InputType", 2);
  return box;
}


// Puts the box up at once. The answer handlers go through noticeLater instead, so that no box
// opens while an answer is still being handled.
void notice(const QString& text, QWidget* parent) {
  CZoDialog::information(CCreditPreApplyView::tr("提示"), text, CCreditPreApplyView::tr("确定"), parent);
}

// The same once the answer being handled is done with.
void noticeLater(const QString& text, QWidget* parent) {
  // The text is captured by value because the caller's string is gone by the time the box opens.
  credit::later(parent, [text, parent] { notice(text, parent); }, credit::After::Notice);
}

// A quantity as the page sends it: digits only, at most nine of them.
std::optional<qint64> quantityOf(const QString& text) {
  // Nine digits cap the value at 999999999, so the conversion cannot overflow. An empty text, a
  // sign or a tenth digit gives no value, but "000" gives 0, so callers still have to test for a
  // positive quantity.
  if (text.isEmpty() || text.size() > 9 || !CreditFunc::isPureDigit(text)) return std::nullopt;
  return text.toLongLong();
}

// The constant exists for its initializer, which enters the maker under the page's name during
// static initialization. The page is made without a parent, so whoever asks for it has to place
// it.
const bool registered = credit::registerPageMaker(
    "CCreditPreApplyView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow&) {
      return new CCreditPreApplyView(trade, params);
    });

}  // namespace

// Creates the widgets and their layout only. Validators, signals and start values come from
// initWidget, which needs the pointers set here.
void Ui_CCreditPreApplyView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CCreditPreApplyView"));
  page->setFont(CreditGlobal::cjkFont(11));
  page->setMaximumWidth(500);
  verticalLayout = new QVBoxLayout(page);
  verticalLayout->setSpacing(6);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A page shorter than the form (docked, standalone) scrolls to its remark.
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The contents follow the width of the area. With the horizontal bar off, anything narrower than
  // their 360 minimum is cut off rather than scrolled.
  scrollArea->setWidgetResizable(true);
  // Made without a parent; setWidget at the end of this function hands it to the scroll area,
  // which then owns it.
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  scrollAreaWidgetContents->setMinimumWidth(360);
  auto* contents = new QVBoxLayout(scrollAreaWidgetContents);
  gridLayout = new QGridLayout();
  gridLayout->setHorizontalSpacing(1);
  gridLayout->setVerticalSpacing(6);
  for (int c = 0; c < 3; ++c) gridLayout->setColumnStretch(c, 1);
  QWidget* w = scrollAreaWidgetContents;
  using V = CCreditPreApplyView;

  label_sym = rightLabel(w, "label_sym", V::tr("证券代码："));
  stockcodeLedt = new QLineEdit(w);
  stockcodeLedt->setObjectName(QStringLiteral("stockcodeLedt"));
  stknameShowLbl = new QLabel(w);
  stknameShowLbl->setObjectName(QStringLiteral("stknameShowLbl"));
  stknameShowLbl->setMinimumWidth(60);
  label_3 = rightLabel(w, "label_3", V::tr("预约数量："));
  applyVolumeLedt = new QLineEdit(w);
  applyVolumeLedt->setObjectName(QStringLiteral("applyVolumeLedt"));
  label = rightLabel(w, "label", V::tr("最低满足数量："));
  minVolumeLedt = new QLineEdit(w);
  minVolumeLedt->setObjectName(QStringLiteral("minVolumeLedt"));
  label_4 = rightLabel(w, "label_4", V::tr("申请融券费率%："));
  creditDspx = rateBox(w, "creditDspx");
  label_5 = rightLabel(w, "label_5", V::tr("申请管理费率%："));
  mgfeeDspx = rateBox(w, "mgfeeDspx");
  label_6 = rightLabel(w, "label_6", V::tr("预约有效起始日期："));
  startDedt = new QDateEdit(w);
  startDedt->setObjectName(QStringLiteral("startDedt"));
  label_7 = rightLabel(w, "label_7", V::tr("预约有效结束日期："));
  endDedt = new QDateEdit(w);
  endDedt->setObjectName(QStringLiteral("endDedt"));
  label_8 = rightLabel(w, "label_8", V::tr("使用期限（天）："));
  useDaysCombx = new QComboBox(w);
  useDaysCombx->setObjectName(QStringLiteral("useDaysCombx"));
  // Editable from the start, so its line edit sits beside it in the focus
  // chain and the tab order takes both.
  useDaysCombx->setEditable(true);
  statementCbx = new QCheckBox(V::tr("申明："), w);
  statementCbx->setObjectName(QStringLiteral("statementCbx"));
  statementCbx->setMaximumWidth(70);
  label_9 = new QLabel(V::tr("本人承诺不是预约标的的战略投资者或关联方，预约融券交易不存在法律、行政法规、规章及其他规范性"
                             "文件等禁止或限制的情形"),
                       w);
  label_9->setObjectName(QStringLiteral("label_9"));
  label_9->setWordWrap(true);
  resetInputBtn = new QPushButton(V::tr("重填"), w);
  resetInputBtn->setObjectName(QStringLiteral("resetInputBtn"));
  confirmBtn = new QPushButton(V::tr("预约"), w);
  confirmBtn->setObjectName(QStringLiteral("confirmBtn"));

  // The position in this list is the grid row: the code is row 0 and the period row 7. The
  // statement in row 8 and the buttons in row 9 are placed by fixed numbers below, so a field
  // added here moves them too.
  const QList<QPair<QLabel*, QWidget*>> rows = {
      {label_sym, stockcodeLedt}, {label_3, applyVolumeLedt}, {label, minVolumeLedt},
      {label_4, creditDspx},      {label_5, mgfeeDspx},       {label_6, startDedt},
      {label_7, endDedt},         {label_8, useDaysCombx}};
  for (int r = 0; r < rows.size(); ++r) {
    gridLayout->addWidget(rows[r].first, r, 0);
    gridLayout->addWidget(rows[r].second, r, 1);
  }
  gridLayout->addWidget(stknameShowLbl, 0, 2);
  auto* statementRow = new QHBoxLayout();
  statementRow->addStretch(1);
  statementRow->addWidget(statementCbx);
  gridLayout->addLayout(statementRow, 8, 0);
  gridLayout->addWidget(label_9, 8, 1, 1, 2);
  gridLayout->addWidget(resetInputBtn, 9, 0);
  gridLayout->addWidget(confirmBtn, 9, 1);
  contents->addLayout(gridLayout);

  label_2 = new QLabel(V::tr("备注：预约融券到期日请以预约结果查询为准，预约有效结束日期不晚于预约有效起始日期的下一交易日"), w);
  label_2->setObjectName(QStringLiteral("label_2"));
  label_2->setFont(CreditGlobal::cjkFont(9));
  label_2->setWordWrap(true);
  label_2->setMaximumWidth(400);
  contents->addWidget(label_2);
  contents->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  scrollArea->setWidget(scrollAreaWidgetContents);
  verticalLayout->addWidget(scrollArea);
}

// A page reads the date once, while it is built, so a source set now reaches pages created
// afterwards. An empty function brings back the system date.
void CCreditPreApplyView::setDateSource(std::function<QDate()> source) { dateSource() = std::move(source); }

// The order matters: initWidget uses the widgets setupUi creates. The caption comes last and goes
// in at index 0, above the scroll area. sayInCaption needs it, which holds because nothing in
// initWidget sends a query.
CCreditPreApplyView::CCreditPreApplyView(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);
  initWidget();
  m_pCaption = new CCreditCaption(this, true);
  m_pCaption->setTitle(tr("信用-预约融券"));
  m_pCaption->hideRstLbl();
  ui.verticalLayout->insertWidget(0, m_pCaption);
}

CCreditPreApplyView::~CCreditPreApplyView() = default;

void CCreditPreApplyView::initWidget() {
  // Fewer than six digits count as unfinished input, so they can be typed but are not complete:
  // "12345" is partial, "123456" is whole. For typed text, a length of 6 therefore means six
  // digits, the test that textChanged and checkData rely on.
  ui.stockcodeLedt->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{6}")), ui.stockcodeLedt));
  ui.stockcodeLedt->setProperty("InputType", 3);
  // The validator lets 0 through and does not stop an empty field, so checkData has to test the
  // quantity again before it is sent.
  ui.applyVolumeLedt->setValidator(new QIntValidator(0, 100000000, ui.applyVolumeLedt));
  ui.applyVolumeLedt->setInputMethodHints(Qt::ImhDigitsOnly);
  ui.applyVolumeLedt->setProperty("InputType", 1);
  ui.minVolumeLedt->setValidator(new QIntValidator(0, 100000000, ui.minVolumeLedt));
  ui.minVolumeLedt->setInputMethodHints(Qt::ImhDigitsOnly);
  ui.minVolumeLedt->setProperty("InputType", 1);

  // The start date is set here once. Its field is disabled, so the date stays put and endDate()
  // counts from it.
  const QDate start = today();
  ui.startDedt->setCalendarPopup(true);
  ui.startDedt->setEnabled(false);
  ui.startDedt->setStyleSheet(QStringLiteral("color: rgb(150,150,150);"));
  ui.startDedt->setDate(start);
  ui.endDedt->setCalendarPopup(true);
  ui.endDedt->setProperty("InputType", 1);
  // The end date sent is the start plus the period: the field shows that
  // date and follows the period, never one of its own.
  ui.endDedt->setEnabled(false);
  ui.endDedt->setStyleSheet(QStringLiteral("color: rgb(150,150,150);"));
  // calendarWidget() returns a calendar only when the calendar popup is on, so this loop has to
  // follow the setCalendarPopup calls above.
  for (QDateEdit* edit : {ui.startDedt, ui.endDedt}) {
    CreditFunc::setCalendarLanguage(edit->calendarWidget());
    CreditFunc::typeIntoSections(edit);
  }

  // These are suggestions only: the box is editable and any text can stand in it, so endDate() and
  // checkData both parse what is there.
  ui.useDaysCombx->addItems({"3", "7", "14", "28", "182"});
  ui.useDaysCombx->setCurrentIndex(0);
  ui.useDaysCombx->setProperty("InputType", 1);
  connect(ui.useDaysCombx, &QComboBox::currentTextChanged, this, &CCreditPreApplyView::showEndDate);
  // The period was filled before the signal was connected, so the first end date has to be worked
  // out by hand: with "3" selected, three days after the start.
  showEndDate();

  ui.resetInputBtn->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);\nborder-width:0px;") +
                                  CreditGlobal::Style::FONT_COLOR_BLUE);
  ui.stknameShowLbl->setStyleSheet(ui.stknameShowLbl->styleSheet() + CreditGlobal::Style::FONT_COLOR_BLUE);

  // The same sequence is written out in moveFocus for the Enter and arrow keys; a change to one
  // belongs in the other.
  QWidget::setTabOrder(ui.stockcodeLedt, ui.applyVolumeLedt);
  QWidget::setTabOrder(ui.applyVolumeLedt, ui.minVolumeLedt);
  QWidget::setTabOrder(ui.minVolumeLedt, ui.creditDspx);
  QWidget::setTabOrder(ui.creditDspx, ui.mgfeeDspx);
  QWidget::setTabOrder(ui.mgfeeDspx, ui.endDedt);
  QWidget::setTabOrder(ui.endDedt, ui.useDaysCombx);
  QWidget::setTabOrder(ui.useDaysCombx, ui.confirmBtn);

  connect(ui.stockcodeLedt, &QLineEdit::textChanged, this, &CCreditPreApplyView::textChanged);
  // The copy runs one way and on every change of the quantity. Quantity 500 sets the minimum to
  // 500; lowered to 200 it stays so until the quantity changes, and 600 then makes it 600.
  // Clearing the quantity clears the minimum as well, which resetInput and handleApplyRsp rely on.
  connect(ui.applyVolumeLedt, &QLineEdit::textChanged, ui.minVolumeLedt, &QLineEdit::setText);
  connect(ui.resetInputBtn, &QPushButton::clicked, this, &CCreditPreApplyView::resetInput);
  connect(ui.confirmBtn, &QPushButton::clicked, this, &CCreditPreApplyView::onConfirmClicked);
  for (QWidget* w : std::initializer_list<QWidget*>{ui.stockcodeLedt, ui.applyVolumeLedt, ui.creditDspx, ui.mgfeeDspx,
                                                    ui.endDedt, ui.useDaysCombx, ui.confirmBtn})
    w->installEventFilter(this);
  // The minimum holds the quantity's copy: entering it takes the whole
  // copy, so that what is typed replaces it rather than extending it.
  ui.minVolumeLedt->installEventFilter(this);

  m_guard = new CSendGuard(this);
  m_stockFigures.label(ui.stknameShowLbl);
  // The three values are registered together with the name label, so that what one code's answer
  // filled is dropped as a set. The application sends all three, and they have to come from the
  // same answer.
  m_stockFigures.value(this, [this] {
    m_stkName.clear();
    m_market.clear();
    m_secuId.clear();
  });
  m_guard->addButton(ui.confirmBtn);
}

// refreshAsked() opens a round that refreshAnswered() ends: with true below when no full code is
// entered, with false when a query is refused on sending or the first one fails, and otherwise
// with the outcome of the second answer.
void CCreditPreApplyView::RefreshFormInfo() {
  // The code's check asked again answers for an application whose outcome is unknown.
  m_guard->refreshAsked();
  if (ui.stockcodeLedt->text().length() == 6)
    sendQueryStockInfo();
  else
    m_guard->refreshAnswered(true);  // nothing entered to look at again
}

// Runs on every edit, including those made by code, and asks only at the sixth digit. Shorter text
// sends nothing; the name shown is cleared in eventFilter.
void CCreditPreApplyView::textChanged(const QString& text) {
  if (text.length() == 6) sendQueryStockInfo();
}

// First of the two queries, started by typing or by a refresh. A result of 1 or more from
// RequestAsyn means that an answer will be handled in handleQueryStockInfoRsp. Anything lower ends
// the chain here, so the refresh is closed and the earlier code's values are dropped.
void CCreditPreApplyView::sendQueryStockInfo() {
  if (!m_pTrade || !m_pSession) return;
  const char* funcid = CreditGlobal::RTSFuncID::QueryStockInfo;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, 2);
  if (!request) return;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  request->SetParam("fundid", info ? info->credit_fundid.c_str() : "", false);
  request->SetParam("stkcode", ui.stockcodeLedt->text().toUtf8().constData(), false);
  request->SetParam("bsflag", "0", false);
  credit::onAnswer(request, this, &CCreditPreApplyView::handleQueryStockInfoRsp);
  qInfo("sendQueryStockInfo funcid %s", funcid);
  // The request belongs to the trader from here on.
  if (m_pTrade->RequestAsyn(request) >= 1) return;
  m_guard->refreshAnswered(false);
  m_stockFigures.clear();
  CZoDialog::requestError();
}

// Of a successful answer only the success counts; none of its fields are read. The second query is
// put off until this answer is done with, and a failure ends the chain without it.
void CCreditPreApplyView::handleQueryStockInfoRsp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  if (rsp->success()) {
    credit::later(this, [this] { sendQueryUnderlying(); });
    return;
  }
  m_guard->refreshAnswered(false);
  m_stockFigures.clear();
  sayInCaption(CSendGuard::isTimeOut(rsp) ? tr("证券信息查询超时...")
                                          : credit::refusalText(tr("证券信息查询失败"), rsp));
}

// The page's own queries say their failures beside its title, and put no
// box over whatever page is in view.
void CCreditPreApplyView::sayInCaption(const QString& text) {
  // An empty text hides the label, which is how a later successful check removes an earlier
  // failure.
  CResultLabel* label = m_pCaption->form().queryResult;
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

// Second query, asked only after the first succeeded. Its answer decides whether the code can be
// reserved and supplies the name, market and holder account.
void CCreditPreApplyView::sendQueryUnderlying() {
  if (!m_pTrade || !m_pSession) return;
  const char* funcid = CreditGlobal::RTSFuncID::QueryUnderlyingSecurity;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, 2);
  if (!request) return;
  request->SetParam("stkcode", ui.stockcodeLedt->text().toUtf8().constData(), false);
  request->SetParam("market", "", false);
  request->SetParam("poststr", "", false);
  request->SetParam("count", "", false);
  request->SetParam("qryflag", "1", false);
  credit::onAnswer(request, this, &CCreditPreApplyView::handleQueryStock);
  qInfo("sendQueryUnderlying funcid %s", funcid);
  if (m_pTrade->RequestAsyn(request) >= 1) return;
  m_guard->refreshAnswered(false);
  m_stockFigures.clear();
  notice(tr("请求失败！"), this);
}

// Ends the chain and with it an open refresh. Failure and an empty result are kept apart: a failed
// query goes to the caption, while a successful answer without rows means that the code is no
// underlying security and gets a box.
void CCreditPreApplyView::handleQueryStock(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  m_guard->refreshAnswered(rsp->success());
  if (m_stockFigures.failed(rsp)) {
    sayInCaption(CSendGuard::isTimeOut(rsp) ? tr("标的证券查询超时...")
                                            : credit::refusalText(tr("标的证券查询失败"), rsp));
    return;
  }
  sayInCaption(QString());
  const int rows = rsp->GetArraySize();
  // Each pass overwrites the values of the one before, so with several rows the last one is kept.
  for (int r = 0; r < rows; ++r) {
    // A field the row lacks comes back as nullptr and is stored as an empty string.
    const auto field = [&](const char* name) {
      const char* text = rsp->GetArrayStringField(r, name, nullptr);
      return QString::fromUtf8(text ? text : "");
    };
    m_stkName = field("stkname");
    m_market = field("market");
    m_secuId = field("secuid");
    // Only the label gets the formatted name; m_stkName keeps the answer's own text, which is what
    // the application sends.
    ui.stknameShowLbl->setText(CTranslator::format(m_stkName));
  }
  // A row means the code can be reserved, so the cursor moves on to the quantity.
  if (rows > 0)
    ui.applyVolumeLedt->setFocus(Qt::OtherFocusReason);
  else
    noticeLater(tr("非标的证券，不可预约。"), this);
}

// The tests run left to right and stop at the first that fails. The guard comes first, so a second
// click during an open application raises no box, and the question is asked only about values that
// passed checkData. Cancelling it sends nothing.
void CCreditPreApplyView::onConfirmClicked() {
  // An application is out, or one timed out and may have been filed.
  if (!m_guard->ready() || !checkData() || !ensureRequest()) return;
  sendApplication();
}

// Only the first failure is reported, and the order carries meaning. The two optionals are
// dereferenced in the comparison only after the branches before it have ruled out missing values.
// Quantity 100 with minimum 100 passes; quantity 99, minimum 0, or minimum 200 for quantity 100 is
// refused. An unreadable period makes the end date equal the start, so it passes the date test and
// is caught by the last branch.
bool CCreditPreApplyView::checkData() {
  QString error;
  bool daysRead = false;
  // toInt reads the whole text or fails: "7" gives 7, while "7x" leaves daysRead false.
  const int days = ui.useDaysCombx->currentText().toInt(&daysRead);
  if (!ui.statementCbx->isChecked())
    error = tr("委托前请勾选申明!");
  else if (ui.stockcodeLedt->text().length() != 6)
    error = tr("请输入正确的证券代码!");
  else if (quantityOf(ui.applyVolumeLedt->text()).value_or(0) < 100)
    error = tr("预约数量不能小于100!");
  // The minimum goes as typed: a number of shares from 1 to the quantity.
  else if (quantityOf(ui.minVolumeLedt->text()).value_or(0) <= 0)
    error = tr("请输入正确的最低满足数量!");
  else if (*quantityOf(ui.minVolumeLedt->text()) > *quantityOf(ui.applyVolumeLedt->text()))
    error = tr("最低满足数量不能大于预约数量!");
  else if (ui.startDedt->date() > ui.endDedt->date())
    error = tr("起始日期不能大于结束日期！");
  // A period that is no positive number of days would send a wrong end date.
  else if (ui.useDaysCombx->currentText().isEmpty() || !daysRead || days <= 0)
    error = tr("请输入正确的使用期限!");
  if (error.isEmpty()) return true;
  notice(error, this);
  return false;
}

bool CCreditPreApplyView::ensureRequest() {
  return CZoDialog::question(tr("委托确认"), tr("融券预约"), confirmationText(), 3, tr("确定"), tr("取消"));
}

QString CCreditPreApplyView::confirmationText() const {
  // Every value the application sends, the end date as sent: the start
  // plus the period.
  const QString format = QStringLiteral("yyyy/MM/dd");
  const QDate start = ui.startDedt->date();
  // The call with all values at once fills the places in a single pass, so a percent sign inside a
  // value is never taken for a place. In "%4%" the second sign is literal: the rate reads 8.35%,
  // although the request carries 0.0835.
  return tr("证券代码: %1\n预约数量: %2\n最低满足数量: %3\n申请融券费率: %4%\n申请管理费率: %5%\n"
            "预约有效起始日期: %6\n预约有效结束日期: %7\n使用期限: %8天")
      .arg(ui.stockcodeLedt->text(), ui.applyVolumeLedt->text(), ui.minVolumeLedt->text(), ui.creditDspx->text(),
           ui.mgfeeDspx->text(), start.toString(format), endDate().toString(format), ui.useDaysCombx->currentText());
}

// Called only after the checks and the confirmation; it validates nothing itself and reads the
// form as it stands.
void CCreditPreApplyView::sendApplication() {
  if (!m_pTrade || !m_pSession) return;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(kApplyFuncId, 4);
  if (!request) return;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  const QByteArray clientId = info ? QByteArray::fromStdString(info->client_id) : QByteArray();
  // The full credit account goes out under two names, kx_fundId and busin_account. The stock query
  // uses credit_fundid, a different field of the user information.
  const QByteArray business = info ? QByteArray::fromStdString(info->credit_fundid_full) : QByteArray();
  const QByteArray userCode = info ? QByteArray::fromStdString(info->user_code) : QByteArray();
  const QDate start = ui.startDedt->date();
  const QString days = ui.useDaysCombx->currentText();
  const QString ymd = QStringLiteral("yyyyMMdd");
  // The list owns the byte arrays, so the pointers handed to SetParam in the loop stay valid. Six
  // significant digits hold every rate the boxes allow: 8.35 becomes "0.0835", and the smallest
  // step, 0.01, becomes "0.0001", still without an exponent. The period and the end date come from
  // the same combo text, so they agree.
  const QList<QPair<const char*, QByteArray>> params = {
      {"client_id", clientId},
      {"kx_fundId", business},
      {"busin_account", business},
      {"kx_secuId", m_secuId.toUtf8()},
      {"kx_sysId", "3"},
      {"stkCode", ui.stockcodeLedt->text().toUtf8()},
      {"kx_market", reservationMarket(m_market).toUtf8()},
      {"kx_stkName", m_stkName.toUtf8()},
      {"kx_reserveQty", ui.applyVolumeLedt->text().toUtf8()},
      {"kx_minQty", ui.minVolumeLedt->text().toUtf8()},
      {"kx_minRate", "100"},
      {"minReqDays", "1"},
      {"kx_usedFeeRate", QByteArray::number(ui.creditDspx->value() / 100, 'g', 6)},
      {"kx_unusedFeeRate", QByteArray::number(ui.mgfeeDspx->value() / 100, 'g', 6)},
      {"kx_begDate", start.toString(ymd).toUtf8()},
      {"kx_endDate", endDate().toString(ymd).toUtf8()},
      {"user_code", userCode},
      {"kx_useDays", days.toUtf8()},
  };
  for (const auto& param : params) request->SetParam(param.first, param.second.constData(), false);
  credit::onAnswer(request, this, &CCreditPreApplyView::handleApplyRsp);
  qInfo("sendApplication funcid %s", kApplyFuncId);
  // The guard starts before the request leaves, so that it is already waiting when the answer
  // arrives.
  m_guard->begin(QLatin1String(kApplyFuncId));
  // Keeps the three inputs as sent, so that the answer can tell whether the user has typed
  // something new since.
  m_sent.remember({ui.stockcodeLedt, ui.applyVolumeLedt, ui.minVolumeLedt});
  if (m_pTrade->RequestAsyn(request) >= 1) return;
  // The request was refused on the spot and no answer will release the guard, so it is released
  // here and the user can try again.
  m_guard->done();
  notice(tr("请求失败！"), this);
}

// The guard is told first, whatever the outcome. A true result is the time-out whose outcome is
// unknown: it must not be reported as a failure, because the application may have been filed. A
// refusal leaves the form filled for correction; only a success clears the quantity.
void CCreditPreApplyView::handleApplyRsp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  if (m_guard->answered(rsp)) {
    noticeLater(tr("预约请求超时，结果未知，请在预约查询中确认后再申请"), this);
    return;
  }
  if (!rsp->success()) {
    noticeLater(credit::refusalText(tr("预约失败"), rsp), this);
    return;
  }
  const int rows = rsp->GetArraySize();
  // The number comes from the last row. Without rows, or without the field, the success is still
  // reported, with nothing after the text.
  const char* sno = rows > 0 ? rsp->GetArrayStringField(rows - 1, "sno", nullptr) : nullptr;
  noticeLater(tr("预约成功，预约流水号为 ") + QString::fromUtf8(sno ? sno : ""), this);
  // A quantity typed for the next application meanwhile stays.
  if (m_sent.unchanged()) ui.applyVolumeLedt->clear();
}

// Clearing the quantity empties the minimum through their connection. Clearing the code sends no
// query, as the text is shorter than six digits. The rates go to 0, not to the 8.35 they start
// with, while the period and the statement's tick stay as they are.
void CCreditPreApplyView::resetInput() {
  ui.stockcodeLedt->clear();
  ui.stknameShowLbl->clear();
  ui.applyVolumeLedt->clear();
  ui.creditDspx->setValue(0);
  ui.mgfeeDspx->setValue(0);
  showEndDate();
}

// The one place the end date is worked out, used by the field, the confirmation and the request.
// It counts calendar days: "14" gives the start plus 14. While the text is empty, unreadable or
// not positive it counts as 0 and the end equals the start; checkData refuses to send such a
// period.
QDate CCreditPreApplyView::endDate() const {
  bool read = false;
  const int days = ui.useDaysCombx->currentText().toInt(&read);
  return ui.startDedt->date().addDays(read && days > 0 ? days : 0);
}

void CCreditPreApplyView::showEndDate() { ui.endDedt->setDate(endDate()); }

// Walks the fields as a ring for the Enter and arrow keys. A widget outside the ring is not found
// and the focus stays where it is.
void CCreditPreApplyView::moveFocus(QWidget* current, bool forward) {
  // Eight entries, so a step back is a step of 7 modulo 8: from the code field (0) it lands on the
  // confirm button (7). Forward from the management rate (4), the disabled end date (5) is passed
  // over and the period (6) gets the focus. Coming back to the starting widget ends the loop even
  // if all the others are disabled.
  const QList<QWidget*> order = {ui.stockcodeLedt, ui.applyVolumeLedt, ui.minVolumeLedt, ui.creditDspx,
                                 ui.mgfeeDspx,     ui.endDedt,         ui.useDaysCombx,  ui.confirmBtn};
  int index = order.indexOf(current);
  if (index < 0) return;
  // Past the fields that take no input (the end date follows the period).
  do
    index = (index + (forward ? 1 : order.size() - 1)) % order.size();
  while (!order[index]->isEnabled() && order[index] != current);
  order[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool CCreditPreApplyView::eventFilter(QObject* watched, QEvent* event) {
  // Tested on every event the code field receives, not only on keys, so the name disappears as
  // soon as the code is no longer complete.
  if (watched == ui.stockcodeLedt && ui.stockcodeLedt->text().length() < 6) ui.stknameShowLbl->clear();
  if (watched == ui.minVolumeLedt) {
    // After the click has placed the cursor: the whole copy is taken.
    if (event->type() == QEvent::FocusIn && ui.minVolumeLedt->text() == ui.applyVolumeLedt->text())
      QMetaObject::invokeMethod(ui.minVolumeLedt, &QLineEdit::selectAll, Qt::QueuedConnection);
    return CCreditPage::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Handled keys return true, so the widget itself never sees them. Otherwise Up and Down would
    // change the rate in a spin box instead of moving the focus.
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter submits only from the confirm button; in a field it moves on to the next one, so
        // an application is not filed halfway through the form.
        if (ui.confirmBtn->hasFocus())
          onConfirmClicked();
        else
          moveFocus(widget, true);
        return true;
      case Qt::Key_Up:
        moveFocus(widget, false);
        return true;
      case Qt::Key_Down:
        moveFocus(widget, true);
        return true;
      default: break;
    }
  }
  return CCreditPage::eventFilter(watched, event);
}
