// Trade lines of the K-line chart: the trade buttons, new take-profit and
// stop-loss lines, moving them, the tag of the selected trade line and the
// one-second trigger that pre-fills the trade side's order form.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "common/dialogs/message_box.h"
#include "quote/chart/chart_letters.h"
#include "quote/facade/chart_records.h"
#include "quote/kline/draw_trade_dlg.h"
#include "quote/kline/line_button.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

constexpr int kTradeTimerMs = 1000;
const char kTradeButtonStyle[] = "background:#169bd5;border-width:0;border-style:outset";

// These two kinds fire on the line's own price fPriceS, which the user can shift; the two break
// kinds fire on referencePrice instead.
bool isLevelKind(int kind) { return kind == DRAW_TAKE_PROFIT || kind == DRAW_STOP_LOSS; }

// A price on the stock's tick (at least cents).
double onTick(double price, int decimals) {
  // The clamp gives two to six decimals: 12.3456 becomes 12.346 with three, and a stock with zero
  // decimals is still rounded to cents.
  const double scale = std::pow(10.0, std::clamp(decimals, 2, 6));
  return std::round(price * scale) / scale;
}

}  // namespace

// The share of the last price at which a new level line is placed: 2% for periods 0 to 2 and 7, 5%
// for 3 to 6 and for any value outside the table.
double CPTChart::tradeDistance() const {
  static constexpr double kDistance[8] = {0.02, 0.02, 0.02, 0.05, 0.05, 0.05, 0.05, 0.02};
  const int p = int(period);
  return p >= 0 && p < 8 ? kDistance[p] : 0.05;
}

// May be called again: only buttons that do not exist yet are made. The host widget is their
// parent and so owns them, and everything starts hidden.
void CPTChart::CreateButton() {
  QWidget* h = host();
  static const struct {
    const char* text;
    int kind;
  } kButtons[4] = {{"止盈", DRAW_TAKE_PROFIT}, {"止损", DRAW_STOP_LOSS}, {"上破买", DRAW_BREAK_UP}, {"下破卖", DRAW_BREAK_DOWN}};
  for (int i = 0; i < 4; ++i) {
    if (tradeButtons[i])
      continue;
    auto* b = new QPushButton(tr(kButtons[i].text), h);
    b->setGeometry(0, 20, 60, 20);
    b->setStyleSheet(QLatin1String(kTradeButtonStyle));
    b->hide();
    // The lambda takes its own copy of the kind, so it does not depend on the loop variable once
    // the loop is over.
    const int kind = kButtons[i].kind;
    connect(b, &QPushButton::clicked, this, [this, kind] { DoDrawTrade(kind); });
    tradeButtons[i] = b;
    tradeButtonsShown = false;
  }
  if (!lineTag) {
    lineTag = new CLineButton(h);
    lineTag->setGeometry(0, 0, 200, 30);
    lineTag->setText(tr("坐标"));
    lineTag->setStyleSheet(QLatin1String(kTradeButtonStyle));
    lineTag->hide();
    connect(lineTag, &CLineButton::delClick, this, &CPTChart::onTradeDelete);
  }
}

void CPTChart::OnShowTrade() {
  const bool show = !tradeButtonsShown;
  for (QPushButton* b : tradeButtons) {
    if (b)
      b->setVisible(show);
  }
  tradeButtonsShown = show;
}

// Checks that a line can be drawn, readies the dialog and the timer, and picks two bars. Break
// lines are then left to OnDrawLineTools; take-profit and stop-loss lines are placed here at a
// distance from the last price.
void CPTChart::DoDrawTrade(int kind) {
  QWidget* h = host();
  const double last = snapshot_.nowPrice;
  // Written as a negated comparison so that a price that is not a number is refused along with
  // zero.
  if (!(last > 0) || !bars || itemCount <= 0) {
    CMessageBox::message(h, QMessageBox::NoIcon, tr("正在初始化...!"));
    return;
  }
  if (hasOverlapedStock) {
    CMessageBox::message(h, QMessageBox::Warning, tr("叠加品种时不能画线!"));
    return;
  }
  if (kind < DRAW_TAKE_PROFIT || kind > DRAW_BREAK_DOWN)
    return;
  // While this is false onTimerTrade returns at once, so a line still being set up cannot fire if
  // a dialog lets the timer tick. Level lines are armed again at the end.
  tradeLinesArmed = false;
  prepareTradeDialog();
  startTradeTimer();
  // Bars under a third and two thirds of the width; where no bar is drawn
  // there, a third and two thirds of the shown bars. Kept inside the array.
  const int shown = std::max(1, std::min({visibleCount, int(xPositions.size()), itemCount - firstItem}));
  const double step = std::max(1.0, itemWidth + itemDistance);
  // A hit counts only if the bar lies within one step of x. Otherwise, with firstItem 100 and 90
  // bars shown, the two calls give bars 130 and 160.
  auto barAt = [&](double x, int thirds) {
    const int k = GetItemNoFromX(x);
    const bool drawn = k >= 0 && k < xPositions.size() && k < shown && std::abs(xPositions[k] - x) <= step;
    return std::clamp(firstItem + (drawn ? k : shown * thirds / 3), 0, itemCount - 1);
  };
  const int bar1 = barAt(width() / 3, 1), bar2 = barAt(width() * 2 / 3, 2);

  if (kind == DRAW_BREAK_UP || kind == DRAW_BREAK_DOWN) {
    OnDrawLineTools(kind);
    return;
  }
  const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
  const double d = tradeDistance();
  // With a last price of 10 and a distance of 0.02 this gives 10.20 for take-profit and 9.80 for
  // stop-loss. Both lie on the side where onTimerTrade does not fire yet.
  const double price = onTick(kind == DRAW_TAKE_PROFIT ? last * (1 + d) : last * (1 - d), decimals);
  drawTradeDlg->InsertNowLine(&bars[bar1], &bars[bar2]);
  drawTradeDlg->InsertTradeLine(kind, price, &bars[bar1], &bars[bar2]);
  repaint();
  OpenTradeNewDlg();
  tradeLinesArmed = true;
  repaint();
}

void CPTChart::onTradeDelete() {
  if (CMessageBox::question(host(), QMessageBox::NoIcon, tr("是否删除交易线?")) == QMessageBox::Yes)
    SetSelfLine(DRAW_DELETE);
}

// Compares the last price with this stock's lines on each tick. A line whose triggerState is 2 has
// fired already and is passed over.
void CPTChart::onTimerTrade() {
  const double p = snapshot_.nowPrice;
  // No price yet: nothing can be compared.
  if (!tradeLinesArmed || !(p > 0))
    return;
  const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  for (int i = 0; i < lines.size(); ++i) {
    DRAWLINE& l = lines[i];
    if (l.SetCode != stock_.setcode || qstrncmp(l.Code, stock_.code, sizeof l.Code) != 0 || l.triggerState == 2)
      continue;
    // A line without an order (read back from the file) stays disarmed.
    if (!(l.orderPrice > 0) || l.orderQuantity <= 0)
      continue;
    bool fires = false;
    int bs = 0;
    switch (l.nWay) {
      case DRAW_TAKE_PROFIT:
        // The comparisons are strict: a take-profit line at 10.20 does not fire at 10.20 but at
        // 10.21.
        fires = p > l.fPriceS;
        break;
      case DRAW_STOP_LOSS:
        // Closing the position: a sell.
        fires = p < l.fPriceS;
        break;
      case DRAW_BREAK_UP:
        // Without the test for a positive reference, a line whose reference is 0 would fire at any
        // price.
        fires = l.referencePrice > 0 && p > l.referencePrice;
        bs = 1;
        break;
      case DRAW_BREAK_DOWN:
        fires = l.referencePrice > 0 && p < l.referencePrice;
        break;
      default:
        continue;
    }
    if (!fires)
      continue;
    // Marked before the order form is called, so a tick that arrives while quickEntrust is running
    // does not fire the same line again.
    l.triggerState = 2;
    const QString price = QString::number(l.orderPrice, 'f', decimals);
    const QString quantity = QString::number(l.orderQuantity);
    quickEntrust(price, quantity, bs, 0, false);
  }
}

// The pointer leads into the configuration's list and holds only until that list changes. Callers
// get null when no line, or a line of another kind, is selected.
DRAWLINE* CPTChart::IsTradeLineSel() {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (lines.isEmpty() || selfLineIndex < 0 || selfLineIndex >= lines.size())
    return nullptr;
  DRAWLINE& l = lines[selfLineIndex];
  return l.nWay >= DRAW_TAKE_PROFIT && l.nWay <= DRAW_BREAK_DOWN ? &l : nullptr;
}

bool CPTChart::TradeLineUp(bool up) {
  DRAWLINE* l = IsTradeLineSel();
  if (!l || !isLevelKind(l->nWay))
    return false;
  const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
  // Both ends get the same price, which keeps the line level. The step is 0.01 whatever the
  // stock's decimals, so 10.20 moves to 10.21 or 10.19.
  l->fPriceS = l->fPriceE = onTick(l->fPriceS + (up ? 0.01 : -0.01), decimals);
  MoveTradeLines(l);
  repaint();
  return true;
}

void CPTChart::MoveTradeLines(DRAWLINE* line) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  // Only a line of the list: its index survives the question's event loop.
  const DRAWLINE* begin = lines.constData();
  // std::less gives a defined order even for pointers into different arrays, which a plain < does
  // not.
  if (!line || std::less<const DRAWLINE*>()(line, begin) || !std::less<const DRAWLINE*>()(line, begin + lines.size()))
    return;
  const int index = int(line - begin);
  const int kind = line->nWay;
  const double last = snapshot_.nowPrice;
  // The same comparisons as in onTimerTrade: true means the next tick would fire the line where it
  // now stands.
  const bool firesAtOnce = last > 0 && ((kind == DRAW_TAKE_PROFIT && last > line->fPriceS) ||
                                        (kind == DRAW_STOP_LOSS && line->fPriceS > last));
  if (isLevelKind(kind) && firesAtOnce) {
    // The timer goes on ticking inside the question's event loop, so the lines are disarmed until
    // the answer is in.
    tradeLinesArmed = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(tradeQuestionDelayMs));
    const int answer = CMessageBox::question(host(), QMessageBox::NoIcon, tr("设置会触发交易,是否继续修改参数?"));
    // The list may have changed while the question was open, so line is not used again; the index
    // and the kind are checked first.
    QVector<DRAWLINE>& now = context().config().getAllDrawLineData();
    if (answer != QMessageBox::Yes && index < now.size() && now[index].nWay == kind) {
      const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
      const double d = tradeDistance();
      // A refusal does not bring back the price before the move but sets the default distance:
      // with 10 as last price and 5%, a take-profit line goes to 10.50.
      now[index].fPriceS = now[index].fPriceE =
          onTick(kind == DRAW_TAKE_PROFIT ? last * (1 + d) : last * (1 - d), decimals);
    }
    tradeLinesArmed = true;
  }
  SetLineButton();
}

void CPTChart::SetLineButton() {
  DRAWLINE* l = IsTradeLineSel();
  if (!l || !lineTag)
    return;
  // The tag is centred between the two ends: (100, 80) and (300, 120) give (200, 100).
  const QPointF centre = (UTransToPoint(selfLineIndex, 0) + UTransToPoint(selfLineIndex, 1)) / 2;
  lineTag->SetLineType(l, centre, snapshot_.preClosePrice);
  lineTag->show();
  lineTag->raise();
}

void CPTChart::HideLineButton() {
  if (lineTag)
    lineTag->hide();
}

QRectF CPTChart::LineButtonRect() {
  if (!lineTag || lineTag->isHidden())
    return QRectF();
  return QRectF(lineTag->geometry());
}

// Returns false until prepareTradeDialog has made the dialog, as the dialog does the inserting.
bool CPTChart::InsertTradeLine(const DRAWLINE& line) {
  if (!drawTradeDlg)
    return false;
  drawTradeDlg->InsertTradeLine(&line);
  return true;
}

void CPTChart::CheckTradeNowLine() { CDrawTradeDlg::CheckTradeNowLine(context().config().getAllDrawLineData()); }

// The dialog is made once and kept, so the stock and period must be handed over on each use.
void CPTChart::prepareTradeDialog() {
  if (!drawTradeDlg) {
    drawTradeDlg = new CDrawTradeDlg(host());
    drawTradeDlg->SetKView(this);
    drawTradeDlg->hide();
  }
  drawTradeDlg->SetStockCode(stock_);
  drawTradeDlg->SetPeriod(period);
}

// Once started, the timer is not stopped here; tradeLinesArmed decides whether its ticks do
// anything.
void CPTChart::startTradeTimer() {
  if (tradeTimer)
    return;
  tradeTimer = new QTimer(this);
  connect(tradeTimer, &QTimer::timeout, this, &CPTChart::onTimerTrade);
  tradeTimer->start(kTradeTimerMs);
}

bool CPTChart::OpenTradeSetDlg(int line) {
  if (line < 0 || line >= context().config().getAllDrawLineData().size())
    return false;
  prepareTradeDialog();
  if (drawTradeDlg->OpenSetDlg(line)) {
    // A confirmed line is watched from now on.
    startTradeTimer();
    tradeLinesArmed = true;
    SetLineButton();
    repaint();
  }
  // True means only that the index was valid; a cancelled dialog returns true as well, without
  // arming the lines.
  return true;
}

bool CPTChart::OpenTradeNewDlg() { return drawTradeDlg && drawTradeDlg->OpenNewDlg(); }

}  // namespace Orvex
