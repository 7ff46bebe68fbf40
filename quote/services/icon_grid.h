#pragma once
// Icon-mode lists whose labels never run together: every cell is as wide
// as the widest label plus a gap, and as high as the icon over one line of
// text. Call after filling the list. GUI thread only.

#include <quote/orvex_global.h>

class QListWidget;

namespace Orvex {

ORVEX_EXPORT void FitIconGrid(QListWidget* list, int gap = 16);

}  // namespace Orvex
