#pragma once
// XLineEdit: the credit forms' stock-code field. Takes up to six letters
// and digits; while one to five are typed it floats a list of matching
// securities (CreditFunc::filterByPrefix) under itself, as wide as its
// entries, chosen with the mouse, Up, Down and Return, closed with Escape.
// Six characters emit stockCodeComplete. Optionally a name and a flag
// label sit inside its right end. The popup is a child of the edit. GUI
// thread only.

#include <QLineEdit>
#include <QStringList>

class QLabel;
class QListWidget;
class QModelIndex;

class XLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit XLineEdit(QWidget* parent = nullptr, bool nameAndFlag = false);

  // True while the user is choosing from the list.
  bool isEditing() const { return editing_; }
  void setEnableNameAndFlag();
  // Sets the two labels when they are shown; otherwise does nothing.
  void setNameAndFlag(QString name, QString flag);

  // Public: the order form hands Return and Enter on before its own query.
  void keyPressEvent(QKeyEvent* event) override;

  // Every text change (connected to textChanged) and a click into the list.
  void stkInfoChanged(const QString& text);
  void viewClicked(const QModelIndex& index);

  // Tests: the floating list and the labels (null while not enabled).
  QListWidget* popupForTests() const { return popup_; }
  QLabel* nameLabelForTests() const { return nameLabel_; }
  QLabel* flagLabelForTests() const { return flagLabel_; }

 signals:
  void stockCodeComplete(const QString& stkCode);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void takeCode(const QString& match);
  void showMatches(const QString& text);
  void fitPopup();
  void clearLabels();
  void createLabels();

  QStringList matches_;
  bool noMatch_ = false;
  QListWidget* popup_ = nullptr;
  bool editing_ = false;
  QLabel* nameLabel_ = nullptr;
  QLabel* flagLabel_ = nullptr;
  bool nameAndFlag_ = false;
};
