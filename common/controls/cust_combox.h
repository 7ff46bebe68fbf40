#pragma once
// CCustCombox: a read-only combo box listing accounts as two-part rows
// (DoubleItem: account text left, second text right). The line edit always
// shows the chosen account; choosing a different one emits accountChanged
// and accountIndexChanged. GUI thread only.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "common/controls/vantro_global.h"

class VANTRO_EXPORT DoubleItem : public QWidget {
  Q_OBJECT
 public:
  DoubleItem(QWidget* parent, Qt::Orientation orientation);
  void setAccountText(QString account, QString second);
  QString getAccountText() const { return first_->text(); }

 signals:
  void showAccount(QString cust);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QLabel* first_;
  QLabel* second_;
  bool pressed_ = false;
  Qt::Orientation orientation_;
};

class VANTRO_EXPORT CCustCombox : public QComboBox {
  Q_OBJECT
 public:
  explicit CCustCombox(QWidget* parent = nullptr);

  bool addItem(QString account, QString second);
  int getItemIndex(QString account);
  QString getItemByIndex(int index);
  bool removeItemByIndex(int index);
  bool removeItem(QString account);
  void ClearAll();
  QListWidget* list() const { return list_; }

  void textChanged(QString text);
  void showAccount(QString value);
  void indexChanged(int index);

 signals:
  void accountChanged(QString value);
  void accountIndexChanged(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showPopup() override { QComboBox::showPopup(); }

 private:
  DoubleItem* rowAt(int index) const;

  bool programmatic_ = false;
  QString shown_;
  QListWidget* list_;
};
