#pragma once
// CCommonDlg: a frameless dialog that wraps one central widget under the
// caption bar and resizes itself by its edges and corners (5-pixel band,
// never below 300 x 30). A before-close check that returns false keeps the
// dialog open. Escape and Return are swallowed. GUI thread only.

#include <QDialog>
#include <QPoint>
#include <functional>

#include "common/controls/common_dlg_form.h"
#include "common/controls/vantro_global.h"

class VANTRO_EXPORT CCommonDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCommonDlg(QWidget* parent = nullptr);
  ~CCommonDlg() override;

  // The previous central widget leaves the layout but stays a visible child.
  void setCentralWidget(QWidget* widget);
  void clearWidget();
  void resetCentralWidget();
  void setBeforeCall(std::function<bool()> check);
  void setCaptionHeight(int height);
  QWidget* centralWidget() const { return central_; }
  CCaptionBar* captionBar() const { return ui.caption; }

  // 0 outside the frame grown by border, 9 inside; 1..8 edges and corners
  // clockwise from the top.
  static int widgetRegion(QWidget* widget, QPoint globalPos, int border);
  bool handleMouseEvent(QMouseEvent* event);

  void done(int result) override;
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool isOwnTarget(QObject* watched) const;
  void removeCentral();
  void hover(QPoint pos);
  bool resizeBy(QPoint pos);

  Ui_CCommonDlg ui;
  QWidget* central_ = nullptr;
  std::function<bool()> beforeCall_;
  QPoint anchor_;
  int region_ = 0;
  int hoverRegion_ = 0;
};
