#pragma once
// CPopMsgDlg: the toast notice. A small frameless dialog that slides up
// into the bottom-right corner of its screen's available area, shows a
// one-line message above a skin image, starts to fade out five seconds
// after the slide began and deletes itself when the fade ends; its close
// button ends it at once, without fade. It never blocks.
//
//   (new CPopMsgDlg(text, "HqConnect"))->showAnimation();
//
// Create it on the heap and keep no pointer to it (it deletes itself on
// close). A second showAnimation slides it in again and keeps the running
// close timer. Waits come from shellSettings(). GUI thread only.

#include <QDialog>
#include <QString>

class QPropertyAnimation;
class QScreen;
class QTimer;

namespace Ui {
class CPopMsgDlg;
}

class CPopMsgDlg : public QDialog {
  Q_OBJECT
 public:
  CPopMsgDlg(QString title, QString image, QWidget* parent = nullptr);
  ~CPopMsgDlg() override;

  void showAnimation();
  // The close button: stops the close timer, hides and accepts (deletes).
  void close();
  // The close timer: fades the dialog out.
  void closeAnimation();
  // The end of the fade: releases the animations and accepts (deletes).
  void finish();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QScreen* targetScreen() const;

  Ui::CPopMsgDlg* ui;
  QString m_title;
  QString m_image;
  QTimer* m_closeTimer = nullptr;
  QPropertyAnimation* m_slide = nullptr;
  QPropertyAnimation* m_fade = nullptr;
};
