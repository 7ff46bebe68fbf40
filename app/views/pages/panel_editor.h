#pragma once
// CPanelEditor: the frame around one panel on a user page: a caption bar on
// top and below it either a quote panel (Orvex::COrvexWidget) or a trade
// page from the trade module, with a lock overlay that replaces a trade
// page while trading is locked.
//
// Built from a panel item JSON (createWidget) and written back by
// configure, which keeps every member it does not own. The user resizes
// the frame by its border (handleMouseEvent, called by the page with the
// main frame's mouse events) and moves it by its caption; both snap to
// the page's other frames within 10 pixels (dockablePos). A link group "1"
// to "12" links the panel with the page's other panels of that group.
//
// The frame owns its panel (closed and deleted later by destroyWidget) and
// the lock overlay; the page is not owned and outlives its frames. A panel
// that cannot be built leaves the frame without one (createWidget false;
// the warning in the log is the only report). GUI thread only.

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CLayoutEditWidget;
class CPanelCaptionBar;
class CSelectGroupDlg;
class LockWidget;
class QLayout;
class QMouseEvent;
class QVBoxLayout;

class Ui_CPanelEditor {
 public:
  void setupUi(QWidget* frame);
  QVBoxLayout* verticalLayout = nullptr;
  CPanelCaptionBar* caption = nullptr;
};

class CPanelEditor : public QWidget {
  Q_OBJECT
 public:
  enum PanelKind { QuotePanel = 0, TradePanel = 1, NoPanel = 2 };

  CPanelEditor(CLayoutEditWidget* page, QWidget* parent);
  ~CPanelEditor() override;

  bool createWidget(QJsonObject item);
  QJsonObject configure() const;
  void setGroup(QByteArray group);
  QByteArray group() const { return m_group; }
  QPoint dockablePos(QRect rect) const;
  bool handleMouseEvent(QObject* watched, QMouseEvent* event);
  void resetStatus();
  void lockTrade();
  void unlockTrade();
  void destroyWidget();
  QWidget* createQuote(QWidget* parent, QJsonObject item);
  QWidget* createTrade(QWidget* parent, QJsonObject item);
  // Hands a quote panel the stock (attribute 6001, kept for configure);
  // false for a frame without one.
  bool showStock(const QJsonObject& stock);

  static void readPolicyAttribute(QJsonObject item, QWidget* widget);
  static void readGeometryAttribute(QJsonObject item, QWidget* widget);
  static void readObjectAttribute(QJsonObject item, QObject* object);
  static void readLayoutAttribute(QJsonObject item, QLayout* layout);

  int panelKind() const { return m_nPanelKind; }
  QWidget* panelWidget() const { return m_pWidget; }
  CPanelCaptionBar* captionBar() const { return ui.caption; }
  LockWidget* lockWidget() const { return m_pLockWidget; }
  CSelectGroupDlg* groupDialog() const { return m_pGroupDlg; }
  CLayoutEditWidget* page() const { return m_pPage; }
  bool isDragging() const { return !m_ptPress.isNull(); }

  void clickSetting();
  void clickGroup(QPoint point);
  void clickClose();
  void groupChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool resizableH() const;
  bool resizableV() const;
  void updateCursor(int region);
  bool dragBorder(QPoint point);
  QList<CPanelEditor*> neighbours() const;

  Ui_CPanelEditor ui;
  CLayoutEditWidget* m_pPage;
  QWidget* m_pWidget = nullptr;
  LockWidget* m_pLockWidget = nullptr;
  QJsonObject m_config;
  QByteArray m_group;
  CSelectGroupDlg* m_pGroupDlg = nullptr;
  int m_nPanelKind = NoPanel;
  QPoint m_ptPress;
  int m_nRegion = 0;
};
