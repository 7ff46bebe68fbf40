#pragma once
// The panel factory: the panel kinds the host can create and the class that
// builds each. A kind's class registers its maker (SetPanelMaker, usually
// from a static initialiser of its source: `static const auto r =
// SetPanelMaker(8, &MakePanel<CPTChart>);`); a kind without one gets the
// stand-in panel, which records what it receives. Kinds outside the table
// create nothing. Registration runs before main or on the GUI thread.

#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>

#include <QVector>

namespace Orvex {

class CBasePanel;
class COrvexWidget;

struct PanelKind {
  PanelType type;
  const char* className;    // the class that builds it, e.g. "CReportGrid"
  const char* description;  // what it shows
};

// The 42 kinds, by ascending type.
ORVEX_EXPORT const QVector<PanelKind>& PanelKinds();
// The kind of `type`; null outside the table.
ORVEX_EXPORT const PanelKind* FindPanelKind(PanelType type);

using PanelMaker = CBasePanel* (*)(COrvexWidget* host);
template <class Panel>
CBasePanel* MakePanel(COrvexWidget* host) {
  return new Panel(host);
}
// Makes `make` build the panels of `type` (null: the stand-in again);
// returns the maker it replaces (null for the stand-in). A type outside the
// table is ignored and gives null.
ORVEX_EXPORT PanelMaker SetPanelMaker(PanelType type, PanelMaker make);
// A new panel of `type` with `host` as its host and parent; null for a type
// outside the table.
ORVEX_EXPORT CBasePanel* NewPanel(PanelType type, COrvexWidget* host);

}  // namespace Orvex
