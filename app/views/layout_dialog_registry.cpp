/*
 * Keeps a process-wide list of dialog meta-objects from which dialogs can be created by class
 * name. Registration checks the base class and constructor before taking the lock, then adds the
 * class unless it is present. The public functions lock one mutex around each access to the list,
 * and readers get a copy, so they can iterate without holding it.
 */
#include "app/views/layout_dialog_registry.h"

#include <QByteArray>
#include <QDialog>
#include <QMetaMethod>
#include <QtDebug>

#include <mutex>

namespace {

std::mutex g_mutex;
// The list is created on first use. Callers must hold g_mutex while they use the reference.
QVector<const QMetaObject*>& classes() {
  static QVector<const QMetaObject*> list;
  return list;
}

// Qt lists only constructors marked Q_INVOKABLE here, and the parameter type names must match
// exactly and in this order.
bool hasLayoutConstructor(const QMetaObject* mo) {
  const QList<QByteArray> wanted{"QByteArray", "QByteArray", "QWidget*"};
  for (int i = 0; i < mo->constructorCount(); ++i)
    if (mo->constructor(i).parameterTypes() == wanted) return true;
  return false;
}

}  // namespace

bool RegisterLayoutDialogClass(const QMetaObject* mo) {
  if (!mo || !mo->inherits(&QDialog::staticMetaObject) || !hasLayoutConstructor(mo)) {
    qWarning("layout dialogs: %s is not a dialog with an invokable constructor "
             "(QByteArray, QByteArray, QWidget*); not registered",
             mo ? mo->className() : "(null)");
    return false;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!classes().contains(mo)) classes().append(mo);
  return true;
}

int RegisterLayoutDialogClasses(const QVector<const QMetaObject*>& classes) {
  int registered = 0;
  for (const QMetaObject* mo : classes)
    if (mo && mo->inherits(&QDialog::staticMetaObject) && hasLayoutConstructor(mo) && RegisterLayoutDialogClass(mo))
      ++registered;
  return registered;
}

bool UnregisterLayoutDialogClass(const QMetaObject* mo) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return classes().removeOne(mo);
}

QVector<const QMetaObject*> LayoutDialogClassList() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return classes();
}
