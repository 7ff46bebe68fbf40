/*
 * Lets the user confirm or edit a trade line that already sits in the configuration's K-line list.
 * The stock and period are set first, because the insert methods build records from them and from
 * the snapshot's last price. A new line is appended and then OpenNewDlg works on the last record;
 * OpenSetDlg works on a given index. Both copy the record, load its numbers into members and
 * fields, run the modal form, fetch the list again and write the confirmed values into it.
 */
#include "quote/kline/draw_trade_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

#include "common/controls/caption_bar.h"
#include "quote/chart/chart_letters.h"
#include "quote/comm/quote_comm.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/edit_ex.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kWidth = 329;
constexpr int kHeight = 322;

// A range test on the enumerator values: a kind added between these two also counts as a trade
// kind and is erased by ClearLines.
bool isTradeKind(int kind) { return kind >= DRAW_TRADE_REF && kind <= DRAW_BREAK_DOWN; }
bool isLevelKind(int kind) { return kind == DRAW_TAKE_PROFIT || kind == DRAW_STOP_LOSS; }

// Serves the form class, which is no QObject and has no tr of its own. The context string equals
// the dialog's class name, so these texts and those of InitData share one translation context.
QString tr(const char* text) { return QCoreApplication::translate("Orvex::CDrawTradeDlg", text); }

}  // namespace

void Ui_CDrawTradeDlg::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CDrawTradeDlg"));
  dialog->resize(kWidth, kHeight);
  // Positions are absolute and no layout adjusts them, which is why the dialog's constructor fixes
  // the size.
  auto place = [dialog](QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
  };
  label = new QLabel(dialog);
  place(label, "label", 20, 60, 81, 31);
  label_2 = new QLabel(dialog);
  place(label_2, "label_2", 21, 98, 81, 31);
  buttonSelect = new QPushButton(dialog);
  place(buttonSelect, "buttonSelect", 140, 223, 65, 30);
  buttonSelect->hide();
  comboXDType = new QComboBox(dialog);
  place(comboXDType, "comboXDType", 210, 222, 101, 30);
  comboXDType->hide();
  label_4 = new QLabel(dialog);
  place(label_4, "label_4", 20, 143, 81, 31);
  label_5 = new QLabel(dialog);
  place(label_5, "label_5", 290, 143, 24, 31);
  label_6 = new QLabel(dialog);
  place(label_6, "label_6", 20, 185, 81, 31);
  buttonCancel = new QPushButton(dialog);
  place(buttonCancel, "buttonCancel", 173, 267, 111, 30);
  buttonOK = new QPushButton(dialog);
  place(buttonOK, "buttonOK", 33, 267, 111, 30);
  editCode = new QLineEdit(dialog);
  place(editCode, "editCode", 100, 59, 211, 31);
  editCode->setEnabled(false);
  editPrice = new CEditEx(dialog);
  place(editPrice, "editPrice", 100, 100, 100, 30);
  editXDPrice = new CEditEx(dialog);
  place(editXDPrice, "editXDPrice", 100, 142, 188, 31);
  editXDAmount = new CEditEx(dialog);
  place(editXDAmount, "editXDAmount", 100, 183, 211, 31);
  editPrice2 = new CEditEx(dialog);
  place(editPrice2, "editPrice2", 210, 100, 100, 30);
  caption = new CCaptionBar(dialog);
  place(caption, "caption", 0, 0, kWidth, 30);
  retranslateUi(dialog);
}

void Ui_CDrawTradeDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(tr("画图交易"));
  label->setText(tr("证券名称"));
  label_2->setText(tr("画   线"));
  buttonSelect->setText(tr("选择"));
  // Cleared first so that a second call replaces the entries instead of doubling them.
  comboXDType->clear();
  comboXDType->addItems({tr("限价委托"), tr("对方最优价格"), tr("本方最优价格"), tr("即成剩余撤销"), tr("五档即成剩撤"),
                         tr("全额成交或撤销")});
  label_4->setText(tr("委托价格"));
  label_5->setText(tr("元"));
  label_6->setText(tr("委托数量"));
  buttonCancel->setText(tr("取消"));
  buttonOK->setText(tr("确认"));
}

CDrawTradeDlg::CDrawTradeDlg(QWidget* parent) : QDialog(parent) {
  stock_.setcode = -1;
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui_.setupUi(this);
  setFixedSize(kWidth, kHeight);
  // The title was set inside setupUi, before the signal below is connected, so the caption bar
  // gets it by hand here. Later titles from InitData arrive through windowTitleChanged.
  ui_.caption->setTitle(windowTitle());
  ui_.editXDPrice->SetValue(10.0);
  ui_.editXDAmount->SetValue(kDefaultQuantity);
  connect(ui_.buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_.buttonOK, &QPushButton::clicked, this, &CDrawTradeDlg::OnClickedOK);
  connect(this, &QWidget::windowTitleChanged, ui_.caption, &CCaptionBar::setTitle);
}

// The chart's own context wins over the process-wide one. The result is the live list, so a
// reference to one of its elements must not be kept across an append, a removal or a run of the
// form.
QVector<DRAWLINE>& CDrawTradeDlg::lines() const {
  return (chart_ ? chart_->context() : COrvexGlobal::Instance()).config().getAllDrawLineData();
}

void CDrawTradeDlg::SetStockCode(const tagCodeWithMultiNames& stock) {
  stock_ = stock;
  CQuoteComm* comm = chart_ ? chart_->context().quoteLink().communicator()
                            : COrvexGlobal::Instance().quoteLink().communicator();
  // The lookup fills a local record, so a failed one leaves snapshot_ untouched.
  CurrStockDataEx found{};
  if (!comm || !comm->GetCurrStockDataEx(stock_.nkey, found))
    return;
  comm->GetStockCode(stock_, info_);
  comm->GetBaseInfo(stock_, baseInfo_);
  snapshot_ = found;
  // The length is bounded by the array, since a code that fills it has no terminating zero.
  const QByteArray code(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)));
  ui_.editCode->setText(QStringLiteral("%1\t%2").arg(QString::fromLatin1(code),
                                                     GetStockNameByLocale(stock_, QLocale())));
  const int decimals = info_.precise;
  for (CEditEx* e : {ui_.editPrice, ui_.editPrice2, ui_.editXDPrice})
    e->SetType(CEditEx::EDIT_PRICE, decimals);
  ui_.editXDAmount->SetType(CEditEx::EDIT_AMOUNT, 7);
  update();
}

void CDrawTradeDlg::SetPeriod(Period period) {
  if (int(period) >= 0)
    period_ = int(period);
}

// Builds a horizontal line: both anchors get the same price, and a missing bar leaves its time at
// 0. Colour and order are left to the callers.
DRAWLINE CDrawTradeDlg::tradeRecord(int kind, const AnalyData* from, const AnalyData* to, double price) const {
  DRAWLINE line = newDrawLine();
  line.SetCode = qint8(stock_.setcode);
  // qstrncpy cuts a longer text and always terminates the field.
  qstrncpy(line.Code, stock_.code, sizeof line.Code);
  qstrncpy(line.acCode, "STANDK", sizeof line.acCode);
  line.nPeriod = qint16(period_);
  line.nWay = kind;
  line.TimeS = from ? qint32(from->time) : 0;
  line.TimeE = to ? qint32(to->time) : 0;
  line.fPriceS = line.fPriceE = price;
  return line;
}

void CDrawTradeDlg::InsertNowLine(const AnalyData* from, const AnalyData* to) {
  QVector<DRAWLINE>& all = lines();
  // Only the kind is compared, so a reference line of another stock also prevents the insertion.
  if (GetNowLine(all))
    return;
  DRAWLINE line = tradeRecord(DRAW_TRADE_REF, from, to, snapshot_.nowPrice);
  const OrvexSkin::CSkinImplement* skin = chart_ ? chart_->context().skin() : nullptr;
  line.color = skin ? skin->GetColor(QStringLiteral("DrawTradeNow")).rgb() : 0xFFA500;
  all.append(line);
}

void CDrawTradeDlg::InsertTradeLine(int kind, double price, const AnalyData* from, const AnalyData* to) {
  DRAWLINE line = tradeRecord(kind, from, to, price);
  // The order starts at the last price, not at the line's: a line at 11.00 with a last price of
  // 10.00 proposes 100 at 10.00.
  line.orderPrice = snapshot_.nowPrice;
  line.orderQuantity = kDefaultQuantity;
  const OrvexSkin::CSkinImplement* skin = chart_ ? chart_->context().skin() : nullptr;
  const QString key = kind == DRAW_TAKE_PROFIT ? QStringLiteral("DrawTradeZy") : QStringLiteral("DrawTradeZs");
  line.color = skin ? skin->GetColor(key).rgb() : 0xFF0000;
  lines().append(line);
}

// Keeps the caller's kind, anchors and colour and replaces only the order; the source record is
// not changed.
void CDrawTradeDlg::InsertTradeLine(const DRAWLINE* line) {
  if (!line)
    return;
  DRAWLINE copy = *line;
  copy.orderPrice = snapshot_.nowPrice;
  copy.orderQuantity = kDefaultQuantity;
  lines().append(copy);
}

// Fills the form from the members, so runFor loads them first. modify_ must be set by then too, as
// it decides whether the title asks for confirmation.
void CDrawTradeDlg::InitData(int kind) {
  kind_ = kind;
  QString title;
  bool levels = true;
  switch (kind) {
    case DRAW_TAKE_PROFIT:
      title = tr("画图止盈");
      break;
    case DRAW_STOP_LOSS:
      title = tr("画图止损");
      break;
    case DRAW_BREAK_UP:
      title = tr("上破买入");
      levels = false;
      break;
    case DRAW_BREAK_DOWN:
      title = tr("下破卖出");
      levels = false;
      break;
    default:
      title = tr("画图交易");
      break;
  }
  // A level line has one price, which can be edited here. A break line shows both anchor prices,
  // but read-only.
  ui_.editPrice->setEnabled(levels);
  ui_.editPrice2->setEnabled(levels);
  ui_.editPrice2->setVisible(!levels);
  // The wide field spans x 100 to 290 and would overlap the second one, which starts at 210; it is
  // used only while that one is hidden.
  ui_.editPrice->resize(levels ? 190 : 100, 30);
  if (!modify_)
    title += tr("   是否确认添加?");
  setWindowTitle(title);
  ui_.editPrice->SetValue(linePrice_);
  ui_.editPrice2->SetValue(secondPrice_);
  ui_.editXDPrice->SetValue(orderPrice_);
  ui_.editXDAmount->SetValue(orderQuantity_);
}

// The second price is not read back because its field is disabled whenever it is visible. The
// members are filled before accept, so callers can use them once exec returns.
void CDrawTradeDlg::OnClickedOK() {
  ui_.editPrice->GetValue(linePrice_);
  ui_.editXDPrice->GetValue(orderPrice_);
  ui_.editXDAmount->GetValue(orderQuantity_);
  accept();
}

bool CDrawTradeDlg::runFor(DRAWLINE& line) {
  linePrice_ = line.fPriceS;
  secondPrice_ = line.fPriceE;
  orderPrice_ = line.orderPrice;
  orderQuantity_ = line.orderQuantity;
  // A line read back from the file has no order yet: offer a new line's.
  if (orderPrice_ <= 0 || orderQuantity_ <= 0) {
    // Both values are replaced even if only one is missing: a price of 10.50 with quantity 0
    // becomes the last price with quantity 100.
    orderPrice_ = snapshot_.nowPrice;
    orderQuantity_ = kDefaultQuantity;
  }
  const int kind = line.nWay;
  InitData(kind);
  // exec runs a nested event loop in which the list can change, so callers pass a copy and not an
  // element of the list.
  return exec() == QDialog::Accepted;
}

bool CDrawTradeDlg::OpenNewDlg() {
  QVector<DRAWLINE>& all = lines();
  if (all.isEmpty())
    return false;
  modify_ = false;
  DRAWLINE line = all.last();
  const bool accepted = runFor(line);
  // The list may have changed while the form was open.
  QVector<DRAWLINE>& now = lines();
  if (now.isEmpty())
    return false;
  DRAWLINE& last = now.last();
  if (!accepted) {
    // Read before the removal, which ends the life of the element behind the reference.
    const int kind = last.nWay;
    now.removeLast();
    // A cancelled level line may have been the only reason for the reference line: a list of
    // reference and take-profit shrinks to the reference alone, which is then erased as well.
    if (isLevelKind(kind))
      CheckTradeNowLine(now);
    return false;
  }
  applyForm(last);
  return true;
}

bool CDrawTradeDlg::OpenSetDlg(int index) {
  QVector<DRAWLINE>& all = lines();
  if (index < 0 || index >= all.size())
    return false;
  modify_ = true;
  DRAWLINE line = all[index];
  if (!runFor(line))
    return false;
  QVector<DRAWLINE>& now = lines();
  // The index was valid before the form opened, but the list may have become shorter since.
  if (index >= now.size())
    return false;
  applyForm(now[index]);
  return true;
}

// The confirmed form onto its line: a break line's reference, a level
// line's price, and the order.
void CDrawTradeDlg::applyForm(DRAWLINE& line) {
  if (kind_ == DRAW_BREAK_UP || kind_ == DRAW_BREAK_DOWN) {
    if (chart_) {
      // A negative first value means that no reference was found, and 0 is stored. The anchors of
      // a break line stay as drawn.
      const auto ref = chart_->CalcTradeRef(&line);
      line.referencePrice = ref.first >= 0 ? ref.second : 0;
    }
  } else if (isLevelKind(kind_)) {
    // Both ends move together to keep the level horizontal.
    line.fPriceS = line.fPriceE = linePrice_;
  }
  line.orderPrice = orderPrice_;
  line.orderQuantity = orderQuantity_;
}

// The pointer leads into the vector and is valid only until the list is next changed.
DRAWLINE* CDrawTradeDlg::GetNowLine(QVector<DRAWLINE>& lines) {
  for (DRAWLINE& l : lines) {
    if (l.nWay == DRAW_TRADE_REF)
      return &l;
  }
  return nullptr;
}

DRAWLINE* CDrawTradeDlg::GetNowLine() { return GetNowLine(COrvexGlobal::Instance().config().getAllDrawLineData()); }

void CDrawTradeDlg::CheckTradeNowLine(QVector<DRAWLINE>& lines) {
  // Level lines of any stock keep the reference line; break lines do not.
  if (std::any_of(lines.cbegin(), lines.cend(), [](const DRAWLINE& l) { return isLevelKind(l.nWay); }))
    return;
  for (int i = lines.size() - 1; i >= 0; --i) {
    if (lines[i].nWay == DRAW_TRADE_REF) {
      lines.remove(i);
      return;
    }
  }
}

void CDrawTradeDlg::CheckTradeNowLine() { CheckTradeNowLine(COrvexGlobal::Instance().config().getAllDrawLineData()); }

void CDrawTradeDlg::ClearLines() {
  QVector<DRAWLINE>& all = lines();
  // remove_if keeps the order of the remaining drawings, and one erase then drops the tail.
  all.erase(std::remove_if(all.begin(), all.end(), [](const DRAWLINE& l) { return isTradeKind(l.nWay); }), all.end());
}

}  // namespace Orvex
