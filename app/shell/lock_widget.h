#pragma once
// LockWidget: the overlay a locked trade panel of a user page shows in
// place of its caption and page. Its one button (the image ":/locked.png")
// asks for unlocking through `unlock`. GUI thread only.

#include <QWidget>

class CImageButton;

class LockWidget : public QWidget {
  Q_OBJECT
 public:
  explicit LockWidget(QWidget* parent = nullptr);

 signals:
  void unlock();

 private:
  CImageButton* m_lockBtn = nullptr;
};
