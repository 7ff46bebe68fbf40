/*
 * Turns the command texts of the menu tree into keys of a look-up index, walking the tree
 * recursively and parsing each node's text on the way.
 */
#include "app/shell/menu_command.h"

#include <QDebug>

#include "quote/facade/address_records.h"

bool parseMenuViewCommand(const QByteArray& text, Orvex::ViewCommand& command) {
  if (!text.left(3).toLower().startsWith("cmd"))
    return false;
  // Skips four characters without checking the fourth: "cmd:5,2" gives type 5 and param1 2.
  const QList<QByteArray> parts = text.mid(4).split(',');
  if (parts.isEmpty() || parts.size() > 5) {
    qWarning().nospace() << "parseMenuViewCommand() fail:cmd=" << text;
    return false;
  }
  int32_t* fields[] = {&command.type, &command.param1, &command.param2, &command.param3,
                       &command.param4};
  for (int i = parts.size() - 1; i >= 0; --i) {
    bool ok = false;
    const int value = parts[i].toInt(&ok);
    *fields[i] = ok ? value : 0;
  }
  return true;
}

void buildMenuCommand(MenuCommandIndex& index, Orvex::MenuItemConfig* node) {
  if (!node)
    return;
  // Fresh for each node, so omitted fields never carry over from another node.
  Orvex::ViewCommand command;
  if (parseMenuViewCommand(node->cmd, command))
    index[command] = node;
  for (Orvex::MenuItemConfig* child : qAsConst(node->children))
    buildMenuCommand(index, child);
}
