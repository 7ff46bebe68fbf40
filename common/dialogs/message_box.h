#pragma once
// CMessageBox: the shared message box, a frameless skin-painted dialog with
// the caption bar, an optional standard icon, a word-wrapped message and up
// to six buttons with fixed captions. The static entry points run one box
// modally and return the StandardButton pressed, QMessageBox::Ok when a
// count-down ran out, or 0 when the box was closed without a button.
// GUI thread only.

#include <QDialog>
#include <QMessageBox>

#include "common/dialogs/message_box_form.h"
#include "common/dialogs/zocore_global.h"

// Moves a shown top-level dialog over the centre of its parent's window
// (the screen's when it has none): frameless dialogs get no placement of
// their own from every window manager.
ZOCORE_EXPORT void centreOnParent(QWidget* dialog);

class ZOCORE_EXPORT CMessageBox : public QDialog, public Ui::CMessageBox {
  Q_OBJECT
 public:
  // A timeout of 1 or more closes the box with Ok after timeout + 1 seconds,
  // counting down on the first button.
  CMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& title,
              QMessageBox::StandardButtons buttons, int timeout = -1);
  ~CMessageBox() override;

  static int message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok);
  static int message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                     const QString& title, QMessageBox::StandardButtons buttons = QMessageBox::Ok);
  static int timeout(QWidget* parent, QMessageBox::Icon icon, const QString& text, int seconds);
  static int question(QWidget* parent, QMessageBox::Icon icon, const QString& text);

  void onButtonClick(QMessageBox::StandardButton button);

 protected:
  void timerEvent(QTimerEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void setIcon(QMessageBox::Icon icon);
  // The parent's window bypasses the window manager.
  bool overUnmanagedWindow() const;
  int placeButtons(QMessageBox::StandardButtons buttons);

  int remaining_ = 0;
};
