/*
 * Keeps weak pointers to views in the order they were added and drops each one when its view is
 * destroyed, through the `destroyed` connection that append() makes and remove() and clear() undo.
 */
#include "app/views/frame_view_list.h"

#include <QWidget>

CFrameViewList::CFrameViewList(QObject* parent) : QObject(parent) {}

// A cleared QPointer equals a null one, so this removes just the dead entries.
void CFrameViewList::prune() { m_views.removeAll(QPointer<QWidget>()); }

void CFrameViewList::append(QWidget* view) {
  if (!view || contains(view)) return;
  m_views.append(view);
  // The pointer is already cleared when `destroyed` arrives: drop it then.
  connect(view, &QObject::destroyed, this, &CFrameViewList::prune, Qt::UniqueConnection);
}

bool CFrameViewList::remove(QWidget* view) {
  if (!view || !contains(view)) return false;
  m_views.removeAll(QPointer<QWidget>(view));
  disconnect(view, &QObject::destroyed, this, &CFrameViewList::prune);
  return true;
}

void CFrameViewList::clear() {
  for (const QPointer<QWidget>& v : qAsConst(m_views))
    if (v) disconnect(v, &QObject::destroyed, this, &CFrameViewList::prune);
  m_views.clear();
}

bool CFrameViewList::contains(const QWidget* view) const {
  if (!view) return false;
  for (const QPointer<QWidget>& v : m_views)
    if (v == view) return true;
  return false;
}

// Counts live views only; m_views may briefly hold a cleared pointer until prune() runs.
int CFrameViewList::size() const { return views().size(); }

QList<QWidget*> CFrameViewList::views() const {
  QList<QWidget*> out;
  for (const QPointer<QWidget>& v : m_views)
    if (v) out.append(v);
  return out;
}
