#pragma once
// AccountItem: one row of the saved-account drop-down under a login
// dialog's account field: the row text and a small delete button. A left
// press followed by a release (anywhere) asks the owner to fill the form
// (signal_showItemText); the button asks it to forget the entry
// (signal_deleteItem, with the label text). The owner sets the public
// texts and the index and acts on the signals. GUI thread.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

class AccountItem : public QWidget {
  Q_OBJECT
 public:
  AccountItem(const QString& text, QWidget* parent);

  QString getAccountName() const;
  void setAccountName(QString name);
  int getItemWidgetIndex() const { return m_index; }
  void setAccountIndex(int index) { m_index = index; }

  QString m_account;
  QString m_hiddenAccount;
  QString m_yyb;
  QString m_systemId;

  void slot_deleteAccout();

 signals:
  void signal_deleteItem(int index, QString text);
  void signal_showItemText(int index, QString text, QString account, QString yyb, QString systemId);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_index = 0;
  QPushButton* m_deleteButton;
  QLabel* m_nameLabel;
  bool m_pressed = false;
};
