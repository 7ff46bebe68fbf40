#pragma once
// The caption bar of a panel frame on a user page, and the link-group
// chooser it opens.
//
// CPanelCaptionBar shows, left to right, the caption widgets the hosted
// panel contributes (not owned, except an account caption bar of a trade
// page, class "CZoCaptionBar", which removeAllCaptionWidget deletes), then
// the group, settings (hidden) and close buttons. Dragging the bar moves its
// frame (the parent, a CPanelEditor) to the frame's docking position.
//
// CSelectGroupDlg is a frameless, modeless pop-up with the buttons "1" to
// "12" and "/" (clear); a click stores the group (the button text as UTF-8,
// empty for "/") and accepts; losing activation rejects. GUI thread only.

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QWidget>

class CColorButton;
class CImageButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class Ui_CPanelCaptionBar {
 public:
  void setupUi(QWidget* bar);
  QHBoxLayout* horizontalLayout = nullptr;
  CImageButton* group = nullptr;
  CImageButton* setting = nullptr;
  CImageButton* close = nullptr;
};

class CPanelCaptionBar : public QWidget {
  Q_OBJECT
 public:
  explicit CPanelCaptionBar(QWidget* parent = nullptr);

  void setFrameEnabled(bool enabled);
  void addCaptionWidget(QWidget* widget);
  void removeCaptionWidget(QWidget* widget);
  void removeAllCaptionWidget();
  void setCaptionWidgetsEnabled(bool enabled);
  void setGroupButtonText(QString text);

  QList<QWidget*> captionWidgets() const { return m_captionWidgets; }
  CImageButton* groupButton() const { return ui.group; }
  CImageButton* settingButton() const { return ui.setting; }
  CImageButton* closeButton() const { return ui.close; }
  QHBoxLayout* rowLayout() const { return ui.horizontalLayout; }

 signals:
  void clickGroup(QPoint pt);
  void clickSetting();
  void clickClose();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Ui_CPanelCaptionBar ui;
  bool m_bFrameEnabled = true;
  QPoint m_ptDrag;
  QList<QWidget*> m_captionWidgets;
};

class Ui_CSelectGroupDlg {
 public:
  void setupUi(QDialog* dialog);
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label = nullptr;
  QGridLayout* gridLayout = nullptr;
  // "1" .. "12", then "/".
  QList<CColorButton*> buttons;
};

class CSelectGroupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSelectGroupDlg(QWidget* parent = nullptr);

  void setGroup(QByteArray group);
  QByteArray group() const { return m_group; }
  const QList<CColorButton*>& buttons() const { return ui.buttons; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void groupButtonClicked();

  Ui_CSelectGroupDlg ui;
  QByteArray m_group;
};
