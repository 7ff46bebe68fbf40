#pragma once
// Icon-mode lists whose labels never run together: every cell is as wide
// as the widest label plus a gap, and as high as the icon over one line of
// text. Call after filling the list. GUI thread only.

#include <quote/orvex_global.h>

class QListWidget;

namespace Orvex {

ORVEX_EXPORT void FitIconGrid(QListWidget* list, int gap = 16);

// A list of fixed height (after FitIconGrid) as high as its rows of cells,
// at most `mostRows` of them, whole ones only: more rows scroll. It keeps
// that fit as its width changes; call again after refilling it.
ORVEX_EXPORT void FitIconRows(QListWidget* list, int mostRows);

}  // namespace Orvex
