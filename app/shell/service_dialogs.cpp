/*
 * Hands out ids for dialogs and resolves them through one mutex-guarded table of QPointers, which
 * turn null by themselves when a dialog is deleted.
 */
#include "app/shell/service_dialogs.h"

#include <QDialog>
#include <QHash>
#include <QMutex>
#include <QPointer>

namespace {

struct Registry {
  QMutex mutex;
  QHash<qint64, QPointer<QDialog>> dialogs;
  qint64 next = 1;

  // Ids of deleted dialogs are dropped as new ones come.
  void prune() {
    // The caller already holds the mutex. erase() returns the next entry, so only the other branch
    // advances.
    for (auto it = dialogs.begin(); it != dialogs.end();) {
      if (it.value().isNull())
        it = dialogs.erase(it);
      else
        ++it;
    }
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

qint64 CServiceDialogs::add(QDialog* dialog) {
  if (!dialog)
    return 0;
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  r.prune();
  const qint64 id = r.next++;
  r.dialogs.insert(id, dialog);
  return id;
}

QDialog* CServiceDialogs::find(qint64 id) {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  // An unknown id yields a null QPointer and inserts nothing.
  return r.dialogs.value(id).data();
}

int CServiceDialogs::size() {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  r.prune();
  return r.dialogs.size();
}
