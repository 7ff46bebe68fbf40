#pragma once
// CPanelToolBox: the floating tool box of the page editor: a frameless tool
// window with a caption and one tab per category of "toolbox.json" (system
// configuration folder), each a grid of tiles, one per panel kind. A tile
// click asks the related page (the page editor's current page; none: the
// click does nothing) to add the tile's panel at its next cascade position.
//
// toolbox.json: {"categories": ["行情", ...], "行情": [tile, ...], ...}; a
// tile is a panel item JSON with "icon" (skin image), "label" and "tip".
// Category names and labels are translated in the context "CPanelToolBox".
// The related page is not owned. GUI thread only.

#include <QDialog>
#include <QJsonObject>
#include <QPointer>

class CCaptionBar;
class CLayoutEditWidget;
class QTabWidget;
class QVBoxLayout;

class Ui_CPanelToolBox {
 public:
  void setupUi(QDialog* dialog);
  QVBoxLayout* verticalLayout = nullptr;
  CCaptionBar* caption = nullptr;
  QTabWidget* tabWidget_toolbox = nullptr;
};

class CPanelToolBox : public QDialog {
 public:
  explicit CPanelToolBox(QWidget* parent = nullptr);

  bool loadToolbox();
  void setRelatePanel(CLayoutEditWidget* page);
  CLayoutEditWidget* relatePanel() const { return m_pRelatePage; }
  void itemClicked(QJsonObject item);
  QTabWidget* tabWidget() const { return ui.tabWidget_toolbox; }

 private:
  Ui_CPanelToolBox ui;
  QPointer<CLayoutEditWidget> m_pRelatePage;
};
