#pragma once
// CLayoutEditView: the custom-panel view of a main frame: a tab bar of user
// pages (CLayoutEditWidget) with the buttons save (current page as a
// template), toolbox (show or hide the panel tool box) and add (new page),
// and the floating panel tool box that adds panels to the page shown.
//
// Container JSON: {"panels": [page JSON, ...], "current": index of the page
// shown}; pages still showing the template gallery are not written. After
// the first load the view always holds a page: closing the last tab opens a
// new one. Tab i and page i of the stack are the same page, and the tool
// box acts on the page shown.
//
// Typing over the view opens the keyboard wizard (preEvent, from the main
// frame's filter): a stock goes to the page shown (followStock), any other
// choice to the view container.
//
// Owns its pages, the tool box and the wizard; tells the view container (not owned)
// from its destructor. GUI thread only.

#include <QJsonObject>
#include <QWidget>

#include <atomic>

class CImageButton;
class CLayoutEditWidget;
class CPanelToolBox;
class CViewContainer;
class QEvent;

namespace Orvex {
class CKeyGuyDialog;
}
class QFrame;
class QHBoxLayout;
class QMouseEvent;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

class Ui_CLayoutEditView {
 public:
  void setupUi(QWidget* view);
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QFrame* frame = nullptr;
  QHBoxLayout* frame_layout = nullptr;
  CImageButton* save = nullptr;
  CImageButton* toolbox = nullptr;
  CImageButton* add = nullptr;
  QTabBar* tab = nullptr;
  QStackedWidget* centralWidget = nullptr;
};

class CLayoutEditView : public QWidget {
  Q_OBJECT
 public:
  CLayoutEditView(CViewContainer* container, QWidget* parent);
  ~CLayoutEditView() override;

  void load(QJsonObject json);
  QJsonObject configure() const;
  void closeAll();
  bool handleMouseEvent(QObject* watched, QMouseEvent* event);
  void showToolBox(bool show, bool force);
  void lockAllTrade();
  void unlockAllTrade();
  // A key for the focused panel before its normal dispatch, then a wizard
  // key or committed input-method text; true when used.
  bool preEvent(QEvent* event);
  void keyguyFinished(QJsonObject result);
  Orvex::CKeyGuyDialog* keyGuy() const { return m_pKeyGuy; }

  void saveCurrent();
  void toggleShowToolbox();
  void createPanel(QJsonObject json);
  void tabSelectChanged(int index);
  void tabClosed(int index);
  void toolboxClosed();
  void innerShowToolbox(bool show);

  CPanelToolBox* toolBox() const { return m_pToolBox; }
  QTabBar* tabBar() const { return ui.tab; }
  QStackedWidget* pages() const { return ui.centralWidget; }
  CImageButton* toolboxButton() const { return ui.toolbox; }
  CImageButton* saveButton() const { return ui.save; }
  CImageButton* addButton() const { return ui.add; }
  CLayoutEditWidget* currentPage() const;
  bool toolBoxWanted() const { return m_bShowToolbox; }

 private:
  Ui_CLayoutEditView ui;
  CViewContainer* m_pContainer;
  CPanelToolBox* m_pToolBox = nullptr;
  Orvex::CKeyGuyDialog* m_pKeyGuy = nullptr;
  std::atomic<bool> m_bShowToolbox{false};
};
