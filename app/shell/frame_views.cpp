#include "app/shell/frame_views.h"

namespace {

// Until a view container is available to the program, a frame shows no
// views: every request finds nothing.
class EmptyViews : public IFrameViews {
 public:
  void setScreenGroup(const QByteArray&) override {}
  bool loadConfigure() override { return false; }
  void setViewHost(QWidget*) override {}
  void loadSchemeConfigure() override {}
  QWidget* switchToView(const Orvex::ViewCommand&) override { return nullptr; }
  QWidget* openDialog(int) override { return nullptr; }
  bool activatePrev(QWidget*) override { return false; }
  QWidget* switchToF10(bool) override { return nullptr; }
  QWidget* currentF10() const override { return nullptr; }
  void closeAll() override {}
  int viewType(QWidget*) const override { return -1; }
  bool preEvent(QWidget*, QEvent*) override { return false; }
  bool isCustomView(QWidget*) const override { return false; }
  bool handleMouseEvent(QWidget*, QObject*, QMouseEvent*) override { return false; }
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
  return std::make_unique<EmptyViews>();
}
