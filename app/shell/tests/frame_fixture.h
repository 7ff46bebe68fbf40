/*
 * Lets a test drive a real CMainFrame and then check which view calls it made. The fixture
 * installs a factory that gives frames built afterwards a RecordingViews, which appends text lines
 * to the fixture's viewCalls and answers from widget properties instead of real views. Views made
 * on the way are handed back to the frame through viewCreated, so the frame's own bookkeeping
 * still runs. A derived fixture can replace the factory after SetUp, as long as it does so before
 * building its frame.
 */
#pragma once
// Main frames over the quote-analysis context of the context fixture, with
// a recording stand-in for their views: every call is written down as a
// line ("switchToView 2,502,0,0,0", "openDialog 900", ...), and a view
// command whose type is listed in `viewTypes` opens a plain widget of that
// view type, announced to the frame as the container does.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPointer>
#include <QRect>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/shell_settings.h"
#include "app/shell/tests/shell_fixture.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "testing/wait.h"

namespace frametest {

// Holds references to the frame and the call list, so both must outlive it, but copies the type
// list: changing the fixture's viewTypes has no effect on a frame that already exists.
class RecordingViews : public IFrameViews {
 public:
  RecordingViews(CMainFrame& frame, QStringList& calls, const QList<int>& types)
      : frame_(frame), calls_(calls), types_(types) {}
  void setScreenGroup(const QByteArray& group) override { calls_ << "setScreenGroup " + group; }
  bool loadConfigure() override {
    calls_ << "loadConfigure";
    return true;
  }
  void setViewHost(QWidget* host) override { calls_ << "setViewHost " + host->objectName(); }
  void loadSchemeConfigure() override { calls_ << "loadSchemeConfigure"; }
  void loadPageTemplates(bool all) override {
    calls_ << (all ? "loadPageTemplates all" : "loadPageTemplates user");
  }
  QWidget* switchToView(const Orvex::ViewCommand& c) override {
    calls_ << QStringLiteral("switchToView %1,%2,%3,%4,%5")
                  .arg(c.type).arg(c.param1).arg(c.param2).arg(c.param3).arg(c.param4);
    // The call is already recorded here, so an unlisted type still leaves its line and only the
    // view is missing.
    if (!types_.contains(c.type))
      return nullptr;
    auto* view = new QWidget;
    made_.append(view);
    view->setObjectName(QStringLiteral("view%1").arg(c.type));
    // Set before viewCreated, because viewType() and viewScheme() read this property and would
    // answer -1 and an empty object for a view announced without it.
    view->setProperty("viewType", c.type);
    frame_.viewCreated(view, true);
    return view;
  }
  QWidget* goToView(const Orvex::ViewCommand& c) override {
    calls_ << QStringLiteral("goToView %1,%2,%3,%4,%5")
                  .arg(c.type).arg(c.param1).arg(c.param2).arg(c.param3).arg(c.param4);
    // Null even for the types that switchToView can open.
    return nullptr;
  }
  // Ids listed in `dialogIds` give a dialog (child of the frame, deleted on
  // close) whose property "attributes" holds the attribute ids.
  QWidget* openDialog(int id, const orvex::views::PanelAttributes& attributes) override {
    QStringList keys;
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
      keys << QString::number(it.key());
    // Sorted as text, which makes the line independent of the map's order but not numeric: ids 9
    // and 10 for dialog 41 give "openDialog 41 10,9".
    keys.sort();
    calls_ << QStringLiteral("openDialog %1").arg(id) +
                  (keys.isEmpty() ? QString() : " " + keys.join(','));
    if (!dialogIds.contains(id))
      return nullptr;
    auto* dialog = new QDialog(&frame_);
    dialog->setObjectName(QStringLiteral("dialog%1").arg(id));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setProperty("attributes", keys);
    return dialog;
  }
  // A plain widget, not announced.
  QWidget* openWebView(const QJsonObject&, bool activate) override {
    // The bool is formatted as a number, so the line reads "openWebView 1" or "openWebView 0".
    calls_ << QStringLiteral("openWebView %1").arg(activate);
    auto* web = new QWidget(&frame_);
    web->setObjectName(QStringLiteral("web"));
    return web;
  }
  bool loadWebUrl(QWidget*, const QString& url) override {
    calls_ << "loadWebUrl " + url;
    return true;
  }
  QWidget* switchToCustomView(const QJsonObject&, bool activate) override {
    calls_ << QStringLiteral("switchToCustomView %1").arg(activate);
    return nullptr;
  }
  QWidget* currentCustomView() const override { return nullptr; }
  QWidget* loadView(const QJsonObject&, bool activate) override {
    calls_ << QStringLiteral("loadView %1").arg(activate);
    return nullptr;
  }
  QWidget* loadEditWidget(const QJsonObject&, bool activate) override {
    calls_ << QStringLiteral("loadEditWidget %1").arg(activate);
    return nullptr;
  }
  bool activatePrev(QWidget*) override {
    calls_ << "activatePrev";
    return false;
  }
  QWidget* switchToF10(bool activate) override {
    calls_ << QStringLiteral("switchToF10 %1").arg(activate);
    return nullptr;
  }
  QWidget* currentF10() const override { return nullptr; }
  // Deletes the views it made, as the container does.
  void closeAll() override {
    calls_ << "closeAll";
    // The QPointer turns null when a view was already destroyed elsewhere, for example with its
    // parent, and deleting null does nothing.
    for (const QPointer<QWidget>& view : made_)
      delete view.data();
    made_.clear();
  }
  int viewType(QWidget* w) const override {
    const QVariant type = w ? w->property("viewType") : QVariant();
    // An unset property is told apart from a stored 0, so type 0 stays a real type; a null widget
    // and one without the property both give -1.
    return type.isValid() ? type.toInt() : -1;
  }
  Orvex::ViewCommand viewCommand(QWidget* w) const override {
    // Only the type and param1 come from the widget. A test can set the "param1" property on a
    // view to change the answer; without it the value is 0.
    return Orvex::ViewCommand{viewType(w), w ? w->property("param1").toInt() : 0, 0, 0, 0};
  }
  void setPanelAttributes(QWidget* view, const orvex::views::PanelAttributes& a) override {
    // One line per attribute. The value is wrapped in an array because a JSON document holds only
    // an array or an object: value 5 for id 7 on view2 gives "setPanelAttribute view2 7 [5]".
    for (auto it = a.begin(); it != a.end(); ++it)
      calls_ << QStringLiteral("setPanelAttribute %1 %2 ")
                    .arg(view->objectName())
                    .arg(it.key()) +
                    QString::fromUtf8(QJsonDocument(QJsonArray{it.value()})
                                          .toJson(QJsonDocument::Compact));
  }
  QJsonObject viewScheme(QWidget* w) const override {
    const int type = viewType(w);
    if (type < 0)
      return {};
    // For a view of type 16 this is class "CLayoutView" with cmd {"type": 16}.
    return {{"class", "CLayoutView"}, {"cmd", QJsonObject{{"type", type}}}};
  }
  // The event hooks from here to showToolBox leave no line in the call list, and false tells the
  // caller that nothing was handled.
  bool preEvent(QWidget*, QEvent*) override { return false; }
  bool isCustomView(QWidget*) const override { return false; }
  bool handleMouseEvent(QWidget*, QObject*, QMouseEvent*) override { return false; }
  void showToolBox(QWidget*, bool, bool) override {}
  void lockTrade(QWidget*, bool locked) override {
    calls_ << QStringLiteral("lockTrade %1").arg(locked);
  }
  // Schemes are not stored: saveScreenScheme reports success, yet reading one back still gives an
  // empty object.
  QString currentScreenSchemeName() const override { return {}; }
  bool setCurrentScreenSchemeName(const QString&) override { return false; }
  QJsonObject screenScheme(const QString&) const override { return {}; }
  QJsonObject defaultScreenScheme() const override { return {}; }
  bool saveScreenScheme(const QJsonObject&) override {
    calls_ << "saveScreenScheme";
    return true;
  }

  QList<int> dialogIds{41};

 private:
  CMainFrame& frame_;
  QStringList& calls_;
  QList<int> types_;
  QList<QPointer<QWidget>> made_;
};

class FrameFixture : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    resetShellSettings();
    // Runs when a frame is built, so a test may change viewTypes in its body before constructing
    // the frame.
    setFrameViewsFactory([this](CMainFrame& frame) {
      return std::make_unique<RecordingViews>(frame, viewCalls, viewTypes);
    });
    QFile::link(QStringLiteral(SKIN_PACKAGE_DIR), folders.appFile("skin"));
    makeContext();
    quotes->setInitialized(true);  // the status bar's index strip gets its panel
    // A fatal assertion ends only the function it is in; the wrapper makes a failure in startFrame
    // end SetUp as well.
    ASSERT_NO_FATAL_FAILURE(startFrame());
  }
  void TearDown() override {
    stopFrame();
    // The factory's lambda captures this fixture, so leaving it installed would let a later frame
    // call into a destroyed object.
    setFrameViewsFactory({});
    resetShellSettings();
  }

  // Shows the frame at minimum size and makes it the active window.
  static void activate(CMainFrame& frame, const QRect& geometry = QRect(100, 100, 1024, 700)) {
    frame.showNormal();
    frame.setGeometry(geometry);
    QApplication::setActiveWindow(&frame);
    // Activation arrives through the event loop, hence the wait. A timeout marks the test failed
    // but returns only from this function, so the caller's next lines still run.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return frame.isActiveWindow(); }));
  }
  // A key press as the focused widget (or the view stack) receives it.
  static bool press(CMainFrame& frame, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // focusWidget() is the child that last asked for focus within the frame, which may be none in
    // a new frame.
    QWidget* target = frame.focusWidget() ? frame.focusWidget()
                                          : frame.client()->centralWidget;
    QApplication::sendEvent(target, &event);
    // sendEvent delivers at once, and an ignored key travels up through the parents, so this tells
    // whether anything along that way took it.
    return event.isAccepted();
  }

  QStringList viewCalls;
  QList<int> viewTypes{2, 16};
};

}  // namespace frametest
