// What the chart asks of its trade lines and line tag before those are
// built: nothing is placed, moved or opened.
#include "quote/kline/pt_chart.h"

namespace Orvex {

bool CPTChart::InsertTradeLine(const DRAWLINE&) { return false; }
void CPTChart::CheckTradeNowLine() {}
void CPTChart::MoveTradeLines(DRAWLINE*) {}
bool CPTChart::IsTradeLineSel() { return false; }
bool CPTChart::TradeLineUp(bool) { return false; }
void CPTChart::SetLineButton() {}
void CPTChart::HideLineButton() {}
QRectF CPTChart::LineButtonRect() { return QRectF(); }
bool CPTChart::OpenTradeSetDlg(int) { return false; }
bool CPTChart::OpenTradeNewDlg() { return false; }

}  // namespace Orvex
