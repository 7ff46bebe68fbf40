// Hooks whose work belongs to the grid's input handling, and the re-request
// hook subclasses use: here they change nothing.
#include "quote/grid/report_grid.h"

namespace Orvex {

void CReportGrid::OnLButtonDbClk(QPointF) {}
void CReportGrid::CancelRequest() {}

}  // namespace Orvex
