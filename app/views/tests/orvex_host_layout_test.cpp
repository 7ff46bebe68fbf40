// Views of layout.xml built on the quote library's real panel host: every
// panel element becomes an Orvex::COrvexWidget whose panel (the kind's
// class, or a stand-in until it exists) got its kind, groups and attributes.
#include <gtest/gtest.h>

#include <QFile>
#include <QStackedLayout>

#include "testing/panel_standin_scope.h"
#include "app/views/layout_index.h"
#include "app/views/orvex_panel_factory.h"
#include "app/views/orvex_switch_bar_factory.h"
#include "app/views/tests/layout_fixture.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/tests/context_fixture.h"

using orvex::views::COrvexPanelFactory;

namespace {

// A view container whose panels are real hosts and whose switch bars are
// the quote library's bars.
class HostContainer : public orvex::views::tests::FakeContainer {
 public:
  // Both factories are handed the address of the same context, so that context should outlive this
  // container.
  explicit HostContainer(Orvex::COrvexGlobal& context) : hosts(&context), bars(&context) {}
  orvex::views::IPanelFactory* panelFactory() const override { return &hosts; }
  orvex::views::ISwitchBarFactory* switchBarFactory() const override { return &bars; }
  // Mutable because the const accessors above return non-const pointers to these members. They are
  // held by value, so a factory pointer taken from the container is good only while the container
  // lives.
  mutable COrvexPanelFactory hosts;
  mutable orvex::views::COrvexSwitchBarFactory bars;
};

class RealHostLayout : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    // The skin folder is linked into the test's own app folder before the context is made and
    // initialized. QFile::link answers false when the target name is already taken, which ends the
    // test here.
    ASSERT_TRUE(QFile::link(ORVEX_BIN_DIR "/skin", folders.appFile("skin")));
    makeContext();
    ASSERT_TRUE(context->Initialize(nullptr)) << qPrintable(context->errorMsg());
    quotes->setInitialized(true);
    // The same market 1 and code 600000 that the attribute test below puts into its 6001
    // attribute.
    quotes->add(1, "600000", "浦发银行");
    container = std::make_unique<HostContainer>(*context);
    builder = std::make_unique<CLayoutImplement>(container.get());
  }
  void TearDown() override {
    // The builder goes first because it was given the container's raw pointer, then the view with
    // the widgets that the container's factories made, then the container. Declaring the members
    // as container, view, builder gives the same order when they are destroyed, so keep both in
    // step.
    builder.reset();
    view.reset();
    container.reset();
  }
  Orvex::COrvexWidget* host(const char* name) const {
    // The search goes through nested children and matches both object name and type; without a
    // match the result is null.
    return view->findChild<Orvex::COrvexWidget*>(name);
  }
  static Orvex::CStandInPanel* standIn(const Orvex::COrvexWidget* host) {
    return host ? qobject_cast<Orvex::CStandInPanel*>(host->panel()) : nullptr;
  }

  std::unique_ptr<HostContainer> container;
  std::unique_ptr<QWidget> view = std::make_unique<QWidget>();
  std::unique_ptr<CLayoutImplement> builder;
};

}  // namespace

TEST_F(RealHostLayout, TheShippedStockViewBuildsOnPanelHosts) {
  CLayoutIndex index;
  const QDir config(ORVEX_BIN_DIR "/config");
  ASSERT_TRUE(index.load(config, QDir(config.filePath("no-user"))));
  ASSERT_TRUE(builder->loadView(2, index.getViewLayout(2), view.get()));

  // The five panels are those of View 2 in the shipped configuration, so adding or removing a
  // panel there means changing this number too.
  ASSERT_EQ(builder->panels().size(), 5);
  for (QWidget* panel : builder->panels()) {
    auto* h = qobject_cast<Orvex::COrvexWidget*>(panel);
    ASSERT_NE(h, nullptr) << qPrintable(panel->objectName());
    EXPECT_EQ(h->host(), view.get());
    ASSERT_NE(h->panel(), nullptr) << qPrintable(h->objectName());
    const QString kindClass = QString::fromLatin1(Orvex::FindPanelKind(h->panelType())->className);
    // Each group is read back twice, from the host's properties and from the panel's own getters,
    // so a host that keeps a group without passing it on is caught.
    EXPECT_EQ(h->property(Orvex::PROPERTY_SCREEN_GROUP).toByteArray(), container->screen);
    EXPECT_EQ(h->property(Orvex::PROPERTY_MESSAGE_GROUP).toByteArray(), builder->message_group());
    EXPECT_EQ(h->property(Orvex::PROPERTY_INNER_GROUP).toByteArray(), builder->innerGroup());
    EXPECT_EQ(h->panel()->messageGroup(), builder->message_group());
    EXPECT_EQ(h->panel()->innerGroup(), builder->innerGroup());
    Orvex::CStandInPanel* p = standIn(h);
    if (!p) {
      // A kind whose class has landed.
      EXPECT_EQ(QString::fromLatin1(h->panel()->metaObject()->className()), "Orvex::" + kindClass);
      continue;
    }
    EXPECT_EQ(p->standsFor(), kindClass);
    // The groups reach the panel too: the inner group after it was made.
    EXPECT_TRUE(p->journal().contains("screen:" + QString(container->screen)));
    EXPECT_TRUE(p->journal().contains("message:" + QString(builder->message_group())));
    EXPECT_EQ(p->journal().last(), "inner:" + QString(builder->innerGroup()));
  }
  EXPECT_EQ(host("main")->panelType(), 7);
  EXPECT_EQ(host("main")->panelStyle(), 2);
  EXPECT_EQ(host("finance")->panelType(), 17);
}

// Attributes arrive as the host gives them: the stock after `create`; a
// kind the library does not make leaves an empty host in place.
TEST_F(RealHostLayout, AttributesAndUnknownKinds) {
  // Kind 29 by its stand-in, which records what it is given.
  const orvex::testing::PanelStandInScope recording(29);
  auto doc = orvex::views::tests::parseXml(R"(
    <View id="90" type="1" name="测试">
      <panel type="29" object="table">
        <attr key="6001" setcode="1" code="600000"/>
        <attr key="4004" value="4"/>
      </panel>
      <panel type="11" object="none"/>
    </View>)");
  ASSERT_TRUE(builder->loadView(90, doc->RootElement(), view.get()));

  Orvex::CStandInPanel* table = standIn(host("table"));
  ASSERT_NE(table, nullptr);
  const QStringList journal = table->journal();
  const int created = journal.indexOf("create");
  // indexOf gives -1 for an absent entry. Without this check the comparison for attr:6001 would
  // hold even if "create" had never been recorded.
  ASSERT_GE(created, 0);
  EXPECT_LT(journal.indexOf("attr:4004"), created);
  EXPECT_GT(journal.indexOf("attr:6001"), created);
  // The XML text "4" arrives as the JSON number 4; the string "4" would not compare equal.
  EXPECT_EQ(host("table")->panelAttribute(4004), QJsonValue(4));
  bool stock = false;
  // One matching delivery is enough, wherever it stands. The setcode and code of the XML element
  // reach the panel joined as "1:600000".
  for (const auto& d : table->deliveries())
    stock |= d.id == 6001 && d.value.toString() == "1:600000";
  EXPECT_TRUE(stock);

  ASSERT_NE(host("none"), nullptr);
  EXPECT_EQ(host("none")->panel(), nullptr);
  EXPECT_TRUE(host("none")->panelAttributes().isEmpty());
}

TEST_F(RealHostLayout, ASwitchBarOfTheQuoteLibraryTurnsThePagesOfItsStack) {
  auto doc = orvex::views::tests::parseXml(R"(<View type="0" name="V">
      <switch object="tabs" mode="3" size="60"/>
      <layout type="3" switch="tabs"><panel object="p0" title="分笔"/><panel object="p1" title="分价"/></layout>
    </View>)");
  // The layout's switch attribute holds the object name of the bar, "tabs", and that is what ties
  // the stack to it.
  ASSERT_TRUE(builder->loadView(0, doc->RootElement(), view.get()));
  auto* tabs = view->findChild<Orvex::CSwitchEx*>("tabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->mode(), 3);
  // Item 0 of the view's layout is taken by the bar, so the stacked pages are item 1.
  auto* stack = qobject_cast<QStackedLayout*>(view->layout()->itemAt(1)->layout());
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->currentIndex(), 0);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  // Only the bar is told to move. The stack has to follow to index 1, which is p1, and the
  // builder's name becomes that page's title 分价 instead of the view's own "V".
  EXPECT_TRUE(tabs->SetCurSel(1, true));
  EXPECT_EQ(stack->currentIndex(), 1);
  EXPECT_EQ(builder->name(), QStringLiteral("分价"));
  // A factory without a context will do here, since the widget it is given is a plain QWidget.
  EXPECT_FALSE(orvex::views::COrvexSwitchBarFactory().SetCurSel(view.get(), 0, true)) << "not a bar";
}
