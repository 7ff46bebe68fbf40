// What the chart asks of its self-drawn lines, line tag, trade lines,
// interval statistics and history day before those are built: nothing is
// found, placed, moved or opened.
#include "quote/kline/pt_chart.h"

namespace Orvex {

int CPTChart::SelectSelfLine(int, QPointF) { return -1; }
bool CPTChart::BeginDrawSelfLine(QPointF) { return false; }
void CPTChart::SelfLineMouseMove(QPointF) {}
void CPTChart::SelfLinePan(QPointF) {}
void CPTChart::SelfLineRotia(QPointF) {}
void CPTChart::SelfLineRotate(QPointF) {}
bool CPTChart::IsTradeLineSel() { return false; }
bool CPTChart::TradeLineUp(bool) { return false; }
void CPTChart::SetLineButton() {}
void CPTChart::HideLineButton() {}
QRectF CPTChart::LineButtonRect() { return QRectF(); }
bool CPTChart::OpenTradeSetDlg(int) { return false; }
bool CPTChart::OpenTradeNewDlg() { return false; }

}  // namespace Orvex
