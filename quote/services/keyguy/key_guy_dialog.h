#pragma once
// Orvex::CKeyGuyDialog: the keyboard wizard as a small frameless dialog with
// its own edit and list, opened by a view when the user starts typing over
// a chart or a page (setText). It searches the general completion content
// (complete_model.h); Return or a double click takes the current row,
// emitted by keyguyFinished, after which the edit is cleared and the dialog
// hides; Escape hides it too. Either way the keyboard goes back to the
// window it was opened over. It also hides when it stops being the active
// window (a click elsewhere, another window activated).
//
// Owned by its parent (Qt parent). GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QJsonObject>

class QKeyEvent;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CKeyGuyDialog : public QDialog {
  Q_OBJECT
 public:
  // Searches through the process's context (COrvexGlobal::Instance).
  explicit CKeyGuyDialog(QWidget* parent);
  // The same with `context`, which must outlive the dialog.
  CKeyGuyDialog(COrvexGlobal& context, QWidget* parent);
  ~CKeyGuyDialog() override;

  // Styles and shows the dialog with `text` in its edit (which looks it up)
  // and the focus there; its bottom-right corner 3 pixels inside that of
  // the parent's window. It activates its own window, so the typing goes
  // on in it whatever the window manager does with new windows; keys that
  // still reach the parent's window before that has come through are taken
  // as if typed into the edit.
  void setText(QString text);

  QLineEdit* edit() const { return edit_; }
  QTableView* list() const { return list_; }
  QStandardItemModel* itemModel() const { return model_; }

 public slots:
  void onTextEdited(QString text);
  // Emits the current row (row 0 without one), clears the edit and hides;
  // false when there are no rows.
  bool onCompleted();
  // Escape: hides, and the keyboard goes back.
  void reject() override;

 signals:
  void keyguyFinished(QJsonObject content);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void buildForm();
  void moveIntoCorner();
  void giveBackKeyboard();
  void catchEarlyKeys(bool on);
  bool meantForParentWindow(QObject* watched) const;
  bool takeEarlyKey(QKeyEvent* key);

  COrvexGlobal& context_;
  QLineEdit* edit_ = nullptr;
  QTableView* list_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  bool catching_ = false;  // the application's events pass eventFilter
};

}  // namespace Orvex
