#pragma once
// View commands of the menu configuration: "cmd:type,p1,p2,p3,p4" (one to
// five decimal integers after the first four characters) and the index from
// each view command to the menu node that runs it.

#include <QByteArray>
#include <QMap>

#include "app/views/view_command.h"

namespace Orvex {
struct MenuItemConfig;
}

using MenuCommandIndex = QMap<Orvex::ViewCommand, Orvex::MenuItemConfig*>;

// True for a view command text; fills the fields present, leaves the rest.
// Not "cmd" (any case): false. No parts or more than five: a warning, false.
// A part that is no decimal integer gives 0.
bool parseMenuViewCommand(const QByteArray& text, Orvex::ViewCommand& command);

// Adds `node` and its subtree, pre-order; a later node with the same
// command replaces an earlier one. A null node adds nothing.
void buildMenuCommand(MenuCommandIndex& index, Orvex::MenuItemConfig* node);
