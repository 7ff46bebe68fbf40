#include "testing/menu_responder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace orvex::testing {

namespace {

QList<MenuResponder::Entry> entriesOf(const QMenu& menu) {
  QList<MenuResponder::Entry> out;
  for (QAction* action : menu.actions()) {
    if (!action->isVisible())
      continue;
    MenuResponder::Entry entry;
    entry.separator = action->isSeparator();
    entry.text = entry.separator ? QString() : action->text();
    entry.enabled = action->isEnabled();
    entry.checkable = action->isCheckable();
    entry.checked = action->isChecked();
    entry.isDefault = menu.defaultAction() == action;
    if (action->menu())
      entry.submenu = entriesOf(*action->menu());
    out.append(entry);
  }
  return out;
}

QAction* actionAt(const QMenu& menu, const QStringList& path) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible() || action->text() != path.first())
      continue;
    if (path.size() == 1)
      return action->menu() ? nullptr : action;
    return action->menu() ? actionAt(*action->menu(), path.mid(1)) : nullptr;
  }
  return nullptr;
}

}  // namespace

QStringList MenuResponder::Menu::texts() const {
  QStringList out;
  for (const Entry& entry : entries) {
    if (!entry.separator)
      out << entry.text;
  }
  return out;
}

const MenuResponder::Entry* MenuResponder::Menu::find(const QStringList& path) const {
  const QList<Entry>* level = &entries;
  const Entry* found = nullptr;
  for (const QString& text : path) {
    found = nullptr;
    for (const Entry& entry : *level) {
      if (!entry.separator && entry.text == text) {
        found = &entry;
        break;
      }
    }
    if (!found)
      return nullptr;
    level = &found->submenu;
  }
  return found;
}

MenuResponder::MenuResponder() { QCoreApplication::instance()->installEventFilter(this); }

MenuResponder::~MenuResponder() {
  QCoreApplication::instance()->removeEventFilter(this);
  EXPECT_TRUE(queue_.isEmpty()) << queue_.size() << " menu answer(s) never used";
}

void MenuResponder::choose(const QStringList& path) {
  if (path.isEmpty()) {
    ADD_FAILURE() << "choose needs a path; use close()";
    return;
  }
  queue_.enqueue(path);
}

void MenuResponder::close() { queue_.enqueue(QStringList()); }

bool MenuResponder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && !qobject_cast<QMenu*>(menu->parentWidget())) {
      QPointer<QMenu> guard(menu);
      // Answer from the menu's own event loop, once it runs.
      QTimer::singleShot(0, this, [this, guard] {
        if (guard)
          respond(guard);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void MenuResponder::respond(QMenu* menu) {
  seen_.append(Menu{entriesOf(*menu)});
  if (look_)
    look_(menu);
  if (queue_.isEmpty()) {
    ADD_FAILURE() << "unexpected menu: " << seen_.last().texts().join('|').toStdString();
    menu->close();
    return;
  }
  const QStringList path = queue_.dequeue();
  QAction* action = path.isEmpty() ? nullptr : actionAt(*menu, path);
  if (!path.isEmpty() && !action)
    ADD_FAILURE() << "no menu entry " << path.join('/').toStdString() << " in "
                  << seen_.last().texts().join('|').toStdString();
  menu->close();
  if (action)
    action->trigger();
}

}  // namespace orvex::testing
