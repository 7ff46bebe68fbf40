// Hooks whose work belongs to the grid's drawing, input and request
// handling: title band, grid lines, highlight, cell graphics, the double
// click and the refresh requests. Here they draw, send and change nothing.
#include "quote/grid/report_grid.h"

namespace Orvex {

void CReportGrid::OnLButtonDbClk(QPointF) {}
QString CReportGrid::GetTitleLine() { return QString(); }
void CReportGrid::DrawTitle(QPainter&) {}
void CReportGrid::DrawGridLine(QPainter&) {}
void CReportGrid::DrawHighLine(QPainter&) {}
bool CReportGrid::RequestAll() { return true; }
void CReportGrid::Request() {}
void CReportGrid::CancelRequest() {}

void CReportGrid::DrawNothing(QPainter&, int, int) {}
void CReportGrid::DrawBar(QPainter&, int, int, QString, QVector<BarInfo_t>) {}
void CReportGrid::DrawPjLevel(QPainter&, int, int, double) {}
void CReportGrid::DrawPjBar(QPainter&, int, int, double, double) {}
void CReportGrid::DrawFundTip(QPainter&, int, int) {}

}  // namespace Orvex
