// The re-request hook subclasses use: here it changes nothing.
#include "quote/grid/report_grid.h"

namespace Orvex {

void CReportGrid::CancelRequest() {}

}  // namespace Orvex
