#pragma once
// IFrameViews: what a main frame uses of its view container (the market
// views, user pages, web views and dialogs of one frame). The frame makes
// one at construction through the process's factory and owns it for its
// whole life; the views it creates are placed by the frame, which the
// container tells through CMainFrame::viewCreated and viewActivated.
//
// The program's factory builds it over the view container; tests install a
// recording stand-in. GUI thread only.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

#include "app/views/layout_seams.h"
#include "app/views/view_command.h"

class CMainFrame;
class QEvent;
class QMouseEvent;
class QObject;
class QWidget;

class IFrameViews {
 public:
  virtual ~IFrameViews() = default;

  // Set-up, in the frame's order: group, layout, then the view host.
  virtual void setScreenGroup(const QByteArray& group) = 0;
  virtual bool loadConfigure() = 0;
  virtual void setViewHost(QWidget* host) = 0;
  // The store of screen schemes (the primary frame's container holds it).
  virtual void loadSchemeConfigure() = 0;
  // The page templates: all of them, or the current user's again.
  virtual void loadPageTemplates(bool all) = 0;

  // The view showing the command (opened or reused and activated); null
  // when none can be built.
  virtual QWidget* switchToView(const Orvex::ViewCommand& command) = 0;
  // The open view of the command's type, reshaped and activated; null when
  // none of that type is open.
  virtual QWidget* goToView(const Orvex::ViewCommand& command) = 0;
  // The dialog of a layout dialog id with panel attributes (not shown);
  // null when none.
  virtual QWidget* openDialog(int id, const orvex::views::PanelAttributes& attributes) = 0;
  // A new web view configured from `configuration` (nothing loaded when
  // it is empty), and a URL loaded into a web view.
  virtual QWidget* openWebView(const QJsonObject& configuration, bool activate) = 0;
  virtual bool loadWebUrl(QWidget* webView, const QString& url) = 0;
  // The user-page container, made when missing and loaded with the
  // configuration; null when there can be none.
  virtual QWidget* switchToCustomView(const QJsonObject& configuration, bool activate) = 0;
  virtual QWidget* currentCustomView() const = 0;
  // A market view or a user page restored from its entry of a frame scheme.
  virtual QWidget* loadView(const QJsonObject& scheme, bool activate) = 0;
  virtual QWidget* loadEditWidget(const QJsonObject& scheme, bool activate) = 0;
  // Back to the previous view from `front`; false when there is none.
  virtual bool activatePrev(QWidget* front) = 0;
  // The company-information web view, opened or reused; null when none.
  virtual QWidget* switchToF10(bool activate) = 0;
  virtual QWidget* currentF10() const = 0;
  // Closes every view, page, web view and dialog of the frame.
  virtual void closeAll() = 0;

  // The view command type of a market view; -1 for any other widget.
  virtual int viewType(QWidget* widget) const = 0;
  // The view command of a market view; all zero for any other widget.
  virtual Orvex::ViewCommand viewCommand(QWidget* widget) const = 0;
  virtual void setPanelAttributes(QWidget* view,
                                  const orvex::views::PanelAttributes& attributes) = 0;
  // The entry of a frame scheme for one widget: its state plus "class"
  // ("CLayoutView", "CLayoutEditWidget", "CLayoutEditView", or
  // "CWebEngineWidget" for the company-information view only); empty for a
  // widget that is not written.
  virtual QJsonObject viewScheme(QWidget* widget) const = 0;
  // Offers an event to a market view's panels, to the F10 view or to the
  // user-page container; true when taken.
  virtual bool preEvent(QWidget* view, QEvent* event) = 0;
  // Whether the widget is the frame's user-page container, and the mouse
  // events offered to it; true when taken.
  virtual bool isCustomView(QWidget* widget) const = 0;
  virtual bool handleMouseEvent(QWidget* customView, QObject* object, QMouseEvent* event) = 0;
  // The user-page container's tool box, and the lock of its trade panels.
  virtual void showToolBox(QWidget* customView, bool show, bool force) = 0;
  virtual void lockTrade(QWidget* customView, bool locked) = 0;

  // The screen-scheme store (used on the primary frame's views only).
  virtual QString currentScreenSchemeName() const = 0;
  virtual bool setCurrentScreenSchemeName(const QString& name) = 0;
  virtual QJsonObject screenScheme(const QString& name) const = 0;
  virtual QJsonObject defaultScreenScheme() const = 0;
  virtual bool saveScreenScheme(const QJsonObject& scheme) = 0;
};

using FrameViewsFactory = std::function<std::unique_ptr<IFrameViews>(CMainFrame& frame)>;

// The factory frames made afterwards use; an empty function restores the
// program's own.
void setFrameViewsFactory(FrameViewsFactory factory);
std::unique_ptr<IFrameViews> createFrameViews(CMainFrame& frame);

namespace orvex::views {
class IViewContentFactory;
}
// The web views and user pages of the view containers of frames made
// afterwards (not owned; must outlive them); null: none.
void setFrameContentFactory(orvex::views::IViewContentFactory* factory);
