#pragma once
// CHisDlg: the history dialog (layout Dialog 32): a frameless dialog with a
// caption bar over a centre widget into which its builder builds the
// Dialog element. PageUp and PageDown go to every panel (the basic-data
// board steps to the previous or next trading day) and retitle the dialog
// with the stock and the new date; Escape accepts; other keys do nothing
// (Return does not press a default button).
//
// The builder is not owned and must outlive the dialog (the builder ties
// itself to the dialog). GUI thread only.

#include <QDialog>

class CCaptionBar;
class CLayoutImplement;

namespace orvex::views {
// The frame of layout dialogs: makes `dialog` frameless and lays out a
// 30-pixel caption bar ("caption") over a content widget, without margins.
// Gives the content widget; `caption` (when given) receives the bar.
QWidget* buildCaptionedDialog(QDialog* dialog, CCaptionBar** caption = nullptr);
}  // namespace orvex::views

class CHisDlg : public QDialog {
  Q_OBJECT
 public:
  CHisDlg(CLayoutImplement* builder, QWidget* parent);
  ~CHisDlg() override;

  QWidget* centerWidget() const { return m_pCenter; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CLayoutImplement* m_pBuilder;
  CCaptionBar* m_pCaption = nullptr;
  QWidget* m_pCenter;
};
