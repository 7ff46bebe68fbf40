#pragma once
// CLayoutEditWidget: one user page, a scrollable surface of panel frames
// (CPanelEditor). A page made without content first shows the template
// gallery (CCustomWidget) until the user picks a template or a blank page.
//
// Every panel on the page gets the page's screen group and, as message
// group, the page's identity (a fresh braced UUID, never stored), so the
// panels of one page share one message group and link by their link
// groups. The page keeps the focus frame, hands the main frame's mouse
// events to its frames, keeps its surface large enough for them, locks and
// unlocks its trade panels, and saves itself as a page template with a
// 400 x 220 PNG thumbnail in the user data folder.
//
// Page JSON: {"icon": thumbnail file name, "label", "items": [panel item]}.
// An "icon" that is not a bare file name is dropped (the next thumbnail is
// named after the identity), so shared pages never write outside the user
// folder.
//
// A stock typed over the page (the page container's keyboard wizard)
// reaches its panels by link group (followStock); panels that change their
// stock themselves tell the others of their link group over the bus.
//
// The page owns its frames and the gallery; the view container (set for a
// page opened alone) is told from the destructor. GUI thread only.

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/views/pages/panel_editor.h"
#include "bus/endpoint.h"

class CCustomWidget;
class CViewContainer;
class QHBoxLayout;
class QMouseEvent;
class QScrollArea;

class Ui_CLayoutEditWidget {
 public:
  void setupUi(QWidget* page);
  QHBoxLayout* horizontalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
};

class CLayoutEditWidget : public QWidget {
  Q_OBJECT
 public:
  CLayoutEditWidget(QByteArray screenGroup, CViewContainer* container);
  ~CLayoutEditWidget() override;

  QByteArray screenGroup() const { return m_screenGroup; }
  QByteArray identity() const { return m_identity; }
  QString label() const { return m_sLabel; }
  QString icon() const { return m_sIcon; }
  bool created() const { return m_pCustomWidget == nullptr; }
  bool changed() const { return m_bChanged; }
  CPanelEditor* focusEditor() const { return m_pFocusEditor; }
  void setFocusEditor(CPanelEditor* editor);
  CCustomWidget* customWidget() const { return m_pCustomWidget; }
  QWidget* surface() const { return ui.scrollAreaWidgetContents; }
  QScrollArea* scrollArea() const { return ui.scrollArea; }
  QPoint newPosition() const { return m_ptNewPos; }
  QList<CPanelEditor*> editors() const;

  void createCustom();
  void closeCustom();
  void createEmpty();
  CPanelEditor* createWidget(QJsonObject item, bool newPosition);
  void setNewPosition(QWidget* widget);
  void load(QJsonObject page);
  QJsonObject configure() const;
  bool save();
  void saveCurrentImage();
  void adjustCentralWidget();
  bool handleMouseEvent(QObject* watched, QMouseEvent* event);
  void lockAllTrade();
  void unlockAllTrade();
  void showUnlockDialog();

  // The stock the page follows: the frames of the focus frame's link group
  // (the focus frame alone when it has none; every frame without a focus
  // frame) show it, it becomes the visited stock, and quote frames added
  // from the tool box start on it. Returns the number of panels that show
  // it; 0 and no change for a stock the code list does not know.
  int followStock(const QJsonObject& stock);
  // The stock last followed ({"setcode", "code"}); empty before the first.
  QJsonObject stock() const { return m_stock; }
  QList<CPanelEditor*> stockTargets() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRect galleryRect() const;
  void startOnPageStock(CPanelEditor* editor, const QJsonObject& item) const;
  void dropGallery();

  Ui_CLayoutEditWidget ui;
  CViewContainer* m_pContainer;
  QByteArray m_screenGroup;
  QByteArray m_identity;
  QPoint m_ptNewPos;
  CCustomWidget* m_pCustomWidget = nullptr;
  QString m_sLabel;
  QString m_sIcon;
  QPointer<CPanelEditor> m_pFocusEditor;
  bool m_bChanged = false;
  QJsonObject m_stock;
  LocalCommunication::EndPoint m_endPoint;
};
