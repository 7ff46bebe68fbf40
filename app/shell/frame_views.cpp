/*
 * Builds the views object of a main frame. createFrameViews() asks the installed FrameViewsFactory
 * first and otherwise makes a ContainerViews, which passes the frame's calls on to a
 * CViewContainer of its own. Calls about user pages and web addresses go to the container's
 * content factory, and calls about one widget are decided by casting it to CLayoutView or
 * comparing it with what the container holds. Both factories sit in function-local statics shared
 * by the process, so they must be set before the frame that is to use them is made.
 */
#include "app/shell/frame_views.h"

#include <QDialog>
#include <QMouseEvent>

#include "app/shell/main_frame.h"
#include "app/views/layout_view.h"
#include "app/views/view_container.h"
#include "app/views/view_content_factory.h"
#include "quote/facade/host/orvex_connection.h"

namespace {

// Declared ahead of its definition because the constructor of ContainerViews reads it.
orvex::views::IViewContentFactory*& contentFactory();

// The frame's views over its view container, a child object of the frame
// whose announcements reach the frame's placing members.
class ContainerViews : public IFrameViews {
 public:
  // Calls frame.facade() at once, so the frame must have its facade before it creates its views.
  explicit ContainerViews(CMainFrame& frame)
      : container_(new CViewContainer(frame.facade().context(), &frame)) {
    QObject::connect(container_, &CViewContainer::viewCreated, &frame, &CMainFrame::viewCreated);
    QObject::connect(container_, &CViewContainer::viewActivated, &frame,
                     &CMainFrame::viewActivated);
    // The pointer is taken once, here. A later setFrameContentFactory() does not reach a container
    // that already exists.
    container_->setContentFactory(contentFactory());
    // SaveCurrentScheme() is static and needs no frame; the frame is passed as context object so
    // that the connection ends with it.
    QObject::connect(container_, &CViewContainer::schemeChanged, &frame,
                     [] { CMainFrame::SaveCurrentScheme(); });
  }
  // The container is also a QObject child of the frame. Deleting it here takes it off the frame's
  // child list, so this object must go before the frame deletes its children, or the container
  // would be deleted twice.
  ~ContainerViews() override { delete container_; }

  void setScreenGroup(const QByteArray& group) override { container_->setScreenGroup(group); }
  bool loadConfigure() override { return container_->loadConfigure(); }
  void setViewHost(QWidget* host) override { container_->setViewHost(host); }
  void loadSchemeConfigure() override { container_->loadSchemeConfigure(); }
  // Does nothing without a content factory, since the templates belong to the user pages that
  // factory provides.
  void loadPageTemplates(bool all) override {
    if (auto* content = container_->contentFactory())
      content->loadPageTemplates(all);
  }
  QWidget* switchToView(const Orvex::ViewCommand& command) override {
    return container_->switchToView(command);
  }
  QWidget* goToView(const Orvex::ViewCommand& command) override {
    return container_->goToView(command);
  }
  QWidget* openDialog(int id, const orvex::views::PanelAttributes& attributes) override {
    return container_->openDialog(id, attributes);
  }
  QWidget* openWebView(const QJsonObject& configuration, bool activate) override {
    return container_->openWebView(configuration, activate);
  }
  // Navigates by handing the content factory a configuration with the single key "url". The result
  // is false for a null widget, without a content factory, or when the factory refuses.
  bool loadWebUrl(QWidget* webView, const QString& url) override {
    auto* content = container_->contentFactory();
    return webView && content &&
           content->configureWebView(webView, QJsonObject{{QStringLiteral("url"), url}});
  }
  QWidget* switchToCustomView(const QJsonObject& configuration, bool activate) override {
    return container_->switchToCustomView(configuration, activate);
  }
  QWidget* currentCustomView() const override { return container_->currentCustomView(); }
  QWidget* loadView(const QJsonObject& scheme, bool activate) override {
    return container_->loadView(scheme, activate);
  }
  QWidget* loadEditWidget(const QJsonObject& scheme, bool activate) override {
    return container_->loadEditWidget(scheme, activate);
  }
  bool activatePrev(QWidget* front) override { return container_->activatePrev(front); }
  QWidget* switchToF10(bool activate) override { return container_->switchToF10(activate); }
  QWidget* currentF10() const override { return container_->currentF10(); }
  void closeAll() override { container_->closeAll(); }
  // The cast also yields null for a null widget, so callers may pass one and get -1.
  int viewType(QWidget* widget) const override {
    auto* view = qobject_cast<CLayoutView*>(widget);
    return view ? view->type() : -1;
  }
  Orvex::ViewCommand viewCommand(QWidget* widget) const override {
    auto* view = qobject_cast<CLayoutView*>(widget);
    return view ? view->viewCommand() : Orvex::ViewCommand{};
  }
  void setPanelAttributes(QWidget* widget,
                          const orvex::views::PanelAttributes& attributes) override {
    if (auto* view = qobject_cast<CLayoutView*>(widget))
      view->setPanelAttributes(attributes);
  }
  // Market views, the user-page container and the company-information view
  // are known by the container; of the other contents, plain web views are
  // not written and what is left is a user page.
  QJsonObject viewScheme(QWidget* widget) const override {
    QJsonObject entry;
    QString kind;
    auto* content = container_->contentFactory();
    if (auto* view = qobject_cast<CLayoutView*>(widget)) {
      // A market view with a negative type has no command to restore it by, so it is left out like
      // a foreign widget.
      if (view->type() < 0)
        return {};
      entry = view->viewScheme();
      kind = QStringLiteral("CLayoutView");
    } else if (!widget || !content) {
      // The null check has to come before the comparisons below: without a user-page container or
      // F10 view, a null widget would equal the null they return.
      return {};
    } else if (widget == container_->currentCustomView()) {
      entry = content->customViewConfigure(widget);
      kind = QStringLiteral("CLayoutEditView");
    } else if (widget == container_->currentF10()) {
      // The entry stays empty here, so the F10 view is written as its class name alone. It is
      // tested before the web views, which are dropped, so it is kept even if the container lists
      // it among them.
      kind = QStringLiteral("CWebEngineWidget");
    } else if (container_->webViews().contains(widget)) {
      return {};
    } else if (container_->editWidget(content->editWidgetLabel(widget)) == widget) {
      // The widget counts as a user page only if its label leads back to the same widget in the
      // container. A widget whose label finds nothing, or finds another page, gets an empty entry.
      entry = content->editWidgetConfigure(widget);
      kind = QStringLiteral("CLayoutEditWidget");
    } else {
      return {};
    }
    // Inserted last, so it replaces any "class" the state itself brought along.
    entry.insert(QStringLiteral("class"), kind);
    return entry;
  }
  bool preEvent(QWidget* widget, QEvent* event) override {
    if (auto* view = qobject_cast<CLayoutView*>(widget))
      return view->preEvent(event);
    auto* content = container_->contentFactory();
    // The content factory sees the event only if the widget is this frame's current user-page
    // container; otherwise the event counts as not taken.
    return content && isCustomView(widget) && content->customViewPreEvent(widget, event);
  }
  bool isCustomView(QWidget* widget) const override {
    // Without the null check, a null widget would pass as the container while none is open.
    return widget && widget == container_->currentCustomView();
  }
  bool handleMouseEvent(QWidget* customView, QObject* object, QMouseEvent* event) override {
    auto* content = container_->contentFactory();
    return content && content->customViewHandleMouse(customView, object,
                                                     event);
  }
  void showToolBox(QWidget* customView, bool show, bool force) override {
    if (auto* content = container_->contentFactory())
      content->customViewShowToolBox(customView, show, force);
  }
  void lockTrade(QWidget* customView, bool locked) override {
    if (auto* content = container_->contentFactory())
      content->customViewLockTrade(customView, locked);
  }

  QString currentScreenSchemeName() const override {
    return container_->currentScreenSchemeName();
  }
  bool setCurrentScreenSchemeName(const QString& name) override {
    return container_->setCurrentScreenSchemeName(name);
  }
  QJsonObject screenScheme(const QString& name) const override {
    return container_->screenScheme(name);
  }
  QJsonObject defaultScreenScheme() const override { return container_->defaultScreenScheme(); }
  bool saveScreenScheme(const QJsonObject& scheme) override {
    return container_->saveScreenScheme(scheme);
  }

 private:
  CViewContainer* container_;
};

// A function-local static is made on first use, so setting the factory does not depend on the
// order in which globals are initialized.
orvex::views::IViewContentFactory*& contentFactory() {
  static orvex::views::IViewContentFactory* f = nullptr;
  return f;
}

FrameViewsFactory& factory() {
  static FrameViewsFactory f;
  return f;
}

}  // namespace

// Replaces the factory for the whole process. Frames that already exist keep the views they have.
void setFrameViewsFactory(FrameViewsFactory f) { factory() = std::move(f); }

void setFrameContentFactory(orvex::views::IViewContentFactory* f) { contentFactory() = f; }

std::unique_ptr<IFrameViews> createFrameViews(CMainFrame& frame) {
  // An empty std::function tests false, which is how the program's own views are chosen. Whatever
  // an installed factory returns is passed on unchecked, null included.
  if (factory())
    return factory()(frame);
  return std::make_unique<ContainerViews>(frame);
}
