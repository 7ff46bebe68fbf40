#pragma once
// The block dialogs a single-stock panel's menu opens, by class name
// through the context's dialog registry (a class not registered logs one
// warning and opens nothing). GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

namespace Orvex {

class CBasePanel;

// The blocks holding `stock`; an accepted choice sends {"type": 1,
// "param1": block, "param2": 14, "param3": 1} as "SwitchView" on the
// panel's screen group through the library's endpoint.
ORVEX_EXPORT void OpenInBlockDialog(CBasePanel& panel, const tagCodeWithMultiNames& stock);
// Adds `stock` to a user block the user picks.
ORVEX_EXPORT void OpenAddToBlockDialog(CBasePanel& panel, const tagCodeWithMultiNames& stock);
// Removes `stock` from the user blocks the user ticks.
ORVEX_EXPORT void OpenDelFromBlockDialog(CBasePanel& panel, const tagCodeWithMultiNames& stock);
// Each dialog is parented to the panel's host and so takes its context.

}  // namespace Orvex
