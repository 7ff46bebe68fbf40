/*
 * Gives view tests a container that is wired and ready to open views. SetUp writes the
 * configuration, initializes the context, loads the layouts and connects the container's signals;
 * a test then issues commands, and each view the container reports lands in the stack and the
 * list. Web views and user pages come from a fake factory, which records what it is told instead
 * of showing anything. The static helpers look through a panel host to the panel inside it, so a
 * test can check which panel was built and which stock it holds.
 */
#pragma once
// A view container over a quote-analysis context with a small code list,
// real panel hosts (stand-in panels) and a test layout.xml, inside a frame
// stand-in that reacts to the container's signals as the main frame does:
// created views go into its stack and its view list, activated ones to the
// front. Also a recording content factory for web views and user pages.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStackedWidget>
#include <QUuid>

#include <memory>

#include "app/views/frame_view_list.h"
#include "app/views/json_codec.h"
#include "app/views/layout_implement.h"
#include "app/views/layout_view.h"
#include "app/views/view_container.h"
#include "app/views/view_content_factory.h"
#include "app/views/view_container_implement.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/tests/context_fixture.h"

namespace orvex::views::tests {

// Views and dialogs the tests open. View 2's main panel (variant 2) is the
// intraday chart; view 5 pages through four stocks at once.
inline const QByteArray kTestLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <View id="1" name="行情报价" type="0"><panel type="1" object="grid"/></View>
  <View id="2" name="个股分析" type="1">
    <panel type="7" style="2" object="main"/>
    <panel type="2" object="board"/>
  </View>
  <View id="5" name="多股同列" type="2" page="4">
    <panel type="7" object="s1" row="0" col="0"/><panel type="7" object="s2" row="0" col="1"/>
    <panel type="7" object="s3" row="1" col="0"/><panel type="7" object="s4" row="1" col="1"/>
  </View>
  <View id="8" name="综合排名" type="0"><panel type="26" object="ranking"/></View>
  <View id="17" name="十七" type="0"><panel type="31" object="p17"/></View>
  <View id="18" name="多周期同列" type="0"><panel type="34" object="periods"/></View>
  <View id="27" name="二十七" type="0"><panel type="29" object="p27"/></View>
  <View id="29" name="筹码分布" type="1">
    <panel type="8" object="kline"/><panel type="12" object="chips"/>
  </View>
  <View id="33" name="三十三" type="0"><panel type="1" object="grid33"/></View>
  <View id="40" name="切换" type="0">
    <switch object="tabs"/>
    <layout type="3" switch="tabs"><panel type="5" title="甲"/><panel type="9" title="乙"/></layout>
  </View>
  <Dialog id="32" name="历史回忆" type="1">
    <panel type="7" object="his_chart"/><panel type="27" object="his_board"/>
  </Dialog>
  <Dialog id="41" name="测试对话框" type="0"><panel type="2" object="dlgboard"/></Dialog>
  <Dialog id="42" name="空" type="9"/>
</layout>
)";

// Web views, user pages and the user-page container as plain widgets that
// tell the container when they go, as the real ones do.
class ContentWidget : public QWidget {
 public:
  ContentWidget(QWidget* parent, CViewContainer* container, QString kind, QString label = {})
      : QWidget(parent), container(container), kind(std::move(kind)), label(std::move(label)) {}
  ~ContentWidget() override {
    // The container pointer is plain and is not cleared when the container goes, so a widget made
    // with a container has to be destroyed before it. A null container skips the report.
    if (container) container->closeIt(this);
  }
  CViewContainer* container;
  QString kind;
  QString label;
  QList<QJsonObject> configurations;
  QStringList stocks;
};

// Each method that takes a widget casts it to ContentWidget without a check, so only widgets made
// by this factory may be passed in.
class FakeContent : public IViewContentFactory {
 public:
  QWidget* createWebView(QWidget* parent, CViewContainer* container) override {
    ++webViewsMade;
    return new ContentWidget(parent, container, "web");
  }
  // Configurations are appended, not replaced, so a test can see how often and in which order they
  // came. It reports success whatever the configuration holds.
  bool configureWebView(QWidget* web, const QJsonObject& configuration) override {
    static_cast<ContentWidget*>(web)->configurations.append(configuration);
    return true;
  }
  void setWebViewStock(QWidget* web, const Orvex::tagCodeWithMultiNames& stock) override {
    static_cast<ContentWidget*>(web)->stocks.append(QString::fromUtf8(stock.code));
  }
  // A label missing from templates gives null, which lets a test drive the failure path. The page
  // starts without a parent, so whoever receives it must give it an owner; the byte array is
  // ignored.
  QWidget* createEditWidget(const QString& label, const QByteArray&, CViewContainer* c) override {
    if (!templates.contains(label)) return nullptr;
    return new ContentWidget(nullptr, c, "page", label);
  }
  QString editWidgetLabel(const QWidget* page) const override {
    return static_cast<const ContentWidget*>(page)->label;
  }
  // The parent is kept as well as used, so a test can check where the container wanted the view
  // placed.
  QWidget* createCustomView(QWidget* parent, CViewContainer* c) override {
    customParent = parent;
    return new ContentWidget(parent, c, "pages");
  }
  void loadCustomView(QWidget* view, const QJsonObject& configuration) override {
    static_cast<ContentWidget*>(view)->configurations.append(configuration);
  }
  QJsonObject editWidgetConfigure(const QWidget* page) const override {
    return {{"label", static_cast<const ContentWidget*>(page)->label}};
  }
  // Hands back the configuration loaded last, or an empty object before the first load, so a load
  // followed by a save gives the same JSON.
  QJsonObject customViewConfigure(const QWidget* view) const override {
    auto* w = static_cast<const ContentWidget*>(view);
    return w->configurations.isEmpty() ? QJsonObject{} : w->configurations.last();
  }
  // Returning false reports the event as not handled; the counter shows that it got here.
  bool customViewHandleMouse(QWidget*, QObject*, QEvent*) override {
    ++mouseEvents;
    return false;
  }
  bool customViewPreEvent(QWidget*, QEvent*) override { return false; }
  void customViewShowToolBox(QWidget*, bool show, bool) override { toolBoxShown = show; }
  void customViewLockTrade(QWidget*, bool locked) override { tradeLocked = locked; }
  void loadPageTemplates(bool all) override { templateLoads.append(all); }
  // One entry per call, in call order, holding the flag that was passed.
  QList<bool> templateLoads;
  // The labels createEditWidget accepts; a test may change the list to add or remove pages.
  QStringList templates{"我的页面"};
  int mouseEvents = 0;
  bool toolBoxShown = false;
  bool tradeLocked = false;
  int webViewsMade = 0;
  QWidget* customParent = nullptr;
};

class ViewFixture : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    // Stock names as a mainland user sees them.
    savedLocale = QLocale();
    // The default locale belongs to the whole process, so TearDown puts the saved one back.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // A failed ASSERT here leaves SetUp at once; gtest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(QFile::link(ORVEX_BIN_DIR "/skin", folders.appFile("skin")));
    // Both texts come from virtual methods, so a derived fixture can replace either one without
    // repeating SetUp.
    writeApp("config/layout.xml", layoutXml());
    writeApp("config/addr.xml", addrXml());
    makeContext();
    ASSERT_TRUE(context->Initialize(nullptr)) << qPrintable(context->errorMsg());
    quotes->setInitialized(true);
    // For i = 3 this adds code 600003 with the name 股票3. The temporary byte arrays live until the
    // whole append expression ends, so the raw pointers hold during the call.
    for (int i = 0; i < 10; ++i)
      stocks.append(quotes->add(1, QByteArray::number(600000 + i).constData(),
                                QString("股票%1").arg(i).toUtf8().constData()));
    frame = std::make_unique<QWidget>();
    // Created before the stack on purpose of order: Qt deletes children in the order they were
    // added, so the container closes its views while the stack still exists.
    container = new CViewContainer(*context, frame.get());
    stack = new QStackedWidget(frame.get());
    container->setScreenGroup(QUuid::createUuid().toByteArray());
    // loadConfigure closes all open views first, so it belongs before the first view is opened.
    ASSERT_TRUE(container->loadConfigure());
    // The stack is the context object, so Qt drops the connection when the stack goes. A
    // QStackedWidget makes its first widget current by itself, so a first view opened in the
    // background is hidden here yet is still what front() returns.
    QObject::connect(container, &CViewContainer::viewCreated, stack, [this](QWidget* v, bool front) {
      ++created;
      list.append(v);
      stack->addWidget(v);
      if (front) stack->setCurrentWidget(v);
      else v->hide();
    });
    QObject::connect(container, &CViewContainer::viewActivated, stack, [this](QWidget* v) {
      ++activated;
      stack->setCurrentWidget(v);
    });
    QObject::connect(container, &CViewContainer::schemeChanged, stack, [this] { ++saves; });
    container->setViewHost(stack);
    // The factory is a fixture member and outlives the container, which TearDown destroys together
    // with the frame.
    container->setContentFactory(&content);
  }
  void TearDown() override {
    // Destroying the frame takes the container and the stack with it while the factory, list and
    // counters that closing may touch are still alive.
    frame.reset();
    QLocale::setDefault(savedLocale);
  }

  virtual QByteArray layoutXml() const { return kTestLayout; }
  virtual QByteArray addrXml() const {
    return "<config><menu title=\"root\"/><web><url title=\"F10\" web=\"https://f10.test/\"/>"
           "</web><rights/><special/></config>";
  }

  static Orvex::ViewCommand cmd(int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0) {
    return {type, p1, p2, p3, p4};
  }
  static QJsonObject stockJson(const Orvex::tagCodeWithMultiNames& s) { return Orvex::BuildStock(s); }
  static Orvex::COrvexWidget* host(QWidget* panel) {
    return qobject_cast<Orvex::COrvexWidget*>(panel);
  }
  // Null both when the widget is no host and when the host holds a real panel.
  static Orvex::CStandInPanel* standIn(QWidget* panel) {
    Orvex::COrvexWidget* h = host(panel);
    return h ? qobject_cast<Orvex::CStandInPanel*>(h->panel()) : nullptr;
  }
  // The class a host's panel is or stands for, without its namespace.
  static QString panelClass(QWidget* panel) {
    if (Orvex::CStandInPanel* s = standIn(panel))
      return s->standsFor();
    // A real panel is named by its meta-object: "Orvex::CFoo" gives "CFoo", and a name without
    // "::" comes back whole.
    Orvex::COrvexWidget* h = host(panel);
    return h && h->panel() ? QString::fromLatin1(h->panel()->metaObject()->className()).section("::", -1)
                           : QString("<no panel>");
  }
  // The code of the stock a panel holds (attribute 6001).
  static QString stockOf(QWidget* panel) {
    // The widget must be a panel host, as the cast result is used unchecked. An attribute that is
    // no object, or has no code, gives an empty string.
    return host(panel)->panelAttribute(6001).toObject().value("code").toString();
  }
  QWidget* front() const { return stack->currentWidget(); }

  QVector<Orvex::tagCodeWithMultiNames> stocks;  // 600000 to 600009, one kind
  FakeContent content;
  std::unique_ptr<QWidget> frame;
  CViewContainer* container = nullptr;  // the frame's child
  QStackedWidget* stack = nullptr;
  CFrameViewList list;
  int created = 0;
  int activated = 0;
  int saves = 0;
  QLocale savedLocale;
};

}  // namespace orvex::views::tests
