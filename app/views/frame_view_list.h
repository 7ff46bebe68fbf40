#pragma once
// CFrameViewList: the views a main frame shows, in the order they were
// created (the frame's view list, the source of its frame scheme). A view
// leaves the list as it is destroyed, whoever deletes it, so the list never
// hands out a deleted widget. Views are not owned. GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class CFrameViewList : public QObject {
  Q_OBJECT
 public:
  explicit CFrameViewList(QObject* parent = nullptr);

  // Appends a view that is not listed yet; null is ignored.
  void append(QWidget* view);
  // False when the view was not listed.
  bool remove(QWidget* view);
  void clear();
  bool contains(const QWidget* view) const;
  int size() const;
  bool isEmpty() const { return size() == 0; }
  // The live views, oldest first.
  QList<QWidget*> views() const;

 private:
  void prune();

  QList<QPointer<QWidget>> m_views;
};
