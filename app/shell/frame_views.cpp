#include "app/shell/frame_views.h"

#include <QDialog>

#include "app/shell/main_frame.h"
#include "app/views/layout_view.h"
#include "app/views/view_container.h"
#include "quote/facade/host/orvex_connection.h"

namespace {

// The frame's views over its view container, a child object of the frame
// whose announcements reach the frame's placing members.
class ContainerViews : public IFrameViews {
 public:
  explicit ContainerViews(CMainFrame& frame)
      : container_(new CViewContainer(frame.facade().context(), &frame)) {
    QObject::connect(container_, &CViewContainer::viewCreated, &frame, &CMainFrame::viewCreated);
    QObject::connect(container_, &CViewContainer::viewActivated, &frame,
                     &CMainFrame::viewActivated);
  }
  ~ContainerViews() override { delete container_; }

  void setScreenGroup(const QByteArray& group) override { container_->setScreenGroup(group); }
  bool loadConfigure() override { return container_->loadConfigure(); }
  void setViewHost(QWidget* host) override { container_->setViewHost(host); }
  void loadSchemeConfigure() override { container_->loadSchemeConfigure(); }
  QWidget* switchToView(const Orvex::ViewCommand& command) override {
    return container_->switchToView(command);
  }
  QWidget* openDialog(int id) override { return container_->openDialog(id, {}); }
  bool activatePrev(QWidget* front) override { return container_->activatePrev(front); }
  QWidget* switchToF10(bool activate) override { return container_->switchToF10(activate); }
  QWidget* currentF10() const override { return container_->currentF10(); }
  void closeAll() override { container_->closeAll(); }
  int viewType(QWidget* widget) const override {
    auto* view = qobject_cast<CLayoutView*>(widget);
    return view ? view->type() : -1;
  }
  bool preEvent(QWidget* widget, QEvent* event) override {
    auto* view = qobject_cast<CLayoutView*>(widget);
    return view && view->preEvent(event);
  }
  bool isCustomView(QWidget* widget) const override {
    return widget && widget == container_->currentCustomView();
  }
  // The user-page container takes no mouse events of the frame yet.
  bool handleMouseEvent(QWidget*, QObject*, QMouseEvent*) override { return false; }

 private:
  CViewContainer* container_;
};

FrameViewsFactory& factory() {
  static FrameViewsFactory f;
  return f;
}

}  // namespace

void setFrameViewsFactory(FrameViewsFactory f) { factory() = std::move(f); }

std::unique_ptr<IFrameViews> createFrameViews(CMainFrame& frame) {
  if (factory())
    return factory()(frame);
  return std::make_unique<ContainerViews>(frame);
}
