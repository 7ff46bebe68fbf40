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

#include <functional>
#include <memory>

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

  // The view showing the command (opened or reused and activated); null
  // when none can be built.
  virtual QWidget* switchToView(const Orvex::ViewCommand& command) = 0;
  // The dialog of a layout dialog id (not shown); null when none.
  virtual QWidget* openDialog(int id) = 0;
  // Back to the previous view from `front`; false when there is none.
  virtual bool activatePrev(QWidget* front) = 0;
  // The company-information web view, opened or reused; null when none.
  virtual QWidget* switchToF10(bool activate) = 0;
  virtual QWidget* currentF10() const = 0;
  // Closes every view, page, web view and dialog of the frame.
  virtual void closeAll() = 0;

  // The view command type of a market view; -1 for any other widget.
  virtual int viewType(QWidget* widget) const = 0;
  // Offers an event to a market view's panels or to the F10 view; true when
  // taken.
  virtual bool preEvent(QWidget* view, QEvent* event) = 0;
  // Whether the widget is the frame's user-page container, and the mouse
  // events offered to it; true when taken.
  virtual bool isCustomView(QWidget* widget) const = 0;
  virtual bool handleMouseEvent(QWidget* customView, QObject* object, QMouseEvent* event) = 0;
};

using FrameViewsFactory = std::function<std::unique_ptr<IFrameViews>(CMainFrame& frame)>;

// The factory frames made afterwards use; an empty function restores the
// program's own.
void setFrameViewsFactory(FrameViewsFactory factory);
std::unique_ptr<IFrameViews> createFrameViews(CMainFrame& frame);
