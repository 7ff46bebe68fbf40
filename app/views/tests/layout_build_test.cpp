// Building views from layout elements: panels and their groups, layouts,
// attributes, switch bars, stacks and splitters.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDataStream>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QSplitter>
#include <QStackedLayout>

#include "app/views/tests/layout_fixture.h"
#include "testing/log_capture.h"

using orvex::testing::FakePanelFactory;
using orvex::views::tests::FakeContainer;
using orvex::views::tests::LayoutTest;

namespace {
// The sizes a splitter keeps for its children (what setSizes stored),
// whatever its geometry.
QList<int> storedSizes(QSplitter* splitter) {
  // sizes() depends on how the splitter is currently laid out. The saved state starts with a
  // marker, a version and the size list, so the reads must follow that order; the rest of the
  // stream is left unread.
  QByteArray state = splitter->saveState();
  QDataStream in(&state, QIODevice::ReadOnly);
  qint32 magic = 0, version = 0;
  QList<int> sizes;
  in >> magic >> version >> sizes;
  return sizes;
}
}  // namespace

TEST_F(LayoutTest, ThreePanelsGetTheirTypesStylesAttributesAndOneMessageGroup) {
  // ASSERT is used because the checks below index into what the build produced. The 2 passed here
  // is the value that type() returns later; the root's type="1" picks the horizontal layout
  // instead.
  ASSERT_TRUE(build(R"(
    <View id="2" type="1" name="个股分析" page="1">
      <panel type="7" style="2" object="main" policy="Expanding" stretch="1">
        <attr key="4004" value="4"/>
        <attr key="6001" setcode="1" code="600000"/>
      </panel>
      <panel type="8" style="10" object="kline">
        <attr key="3009" value="true"/>
        <attr key="1000" color="0x123456"/>
      </panel>
      <panel type="5" object="ticks" event="main,kline">
        <attr key="6003"><stock setcode="1" code="600000"/><stock setcode="0" code="000001"/></attr>
      </panel>
    </View>)", 2));

  const auto& panels = container.factory.panels;
  ASSERT_EQ(panels.size(), 3);
  // The attribute text becomes typed JSON: "4" a number, "true" a boolean, the hex colour an
  // integer, and stock children an array. The third panel gives no style and reads as 0.
  const struct {
    const char* object;
    int type, style;
    orvex::views::PanelAttributes attributes;
  } expected[] = {
      {"main", 7, 2, {{4004, 4}, {6001, QJsonObject{{"setcode", 1}, {"code", "600000"}}}}},
      {"kline", 8, 10, {{3009, true}, {1000, 0x123456}}},
      {"ticks", 5, 0,
       {{6003, QJsonArray{QJsonObject{{"setcode", 1}, {"code", "600000"}},
                          QJsonObject{{"setcode", 0}, {"code", "000001"}}}}}},
  };
  for (int i = 0; i < 3; ++i) {
    const FakePanelFactory::Panel& p = panels[i];
    EXPECT_EQ(p.host->objectName(), expected[i].object);
    EXPECT_EQ(p.type, expected[i].type) << expected[i].object;
    EXPECT_EQ(p.style, expected[i].style) << expected[i].object;
    EXPECT_TRUE(p.attributesGiven);
    EXPECT_EQ(p.attributes, expected[i].attributes) << expected[i].object;
    // One create call for each panel, made with the attributes already given.
    EXPECT_EQ(p.createCalls, 1);
    EXPECT_EQ(p.hostView, view.get());
    // A layout does not own its widgets, so each host needs the view as its parent to be shown in
    // it and deleted with it.
    EXPECT_EQ(p.host->parentWidget(), view.get());
    // The groups travel as dynamic properties on the host. All panels of a view carry the same
    // message and inner group, while the screen group comes from the container.
    EXPECT_EQ(p.host->property("__message_group__").toByteArray(), builder->message_group());
    EXPECT_EQ(p.host->property("__inner_group__").toByteArray(), builder->innerGroup());
    EXPECT_EQ(p.host->property("__screen_group__").toByteArray(), container.screen);
    EXPECT_EQ(p.host->focusPolicy(), Qt::WheelFocus);
    EXPECT_TRUE(p.host->testAttribute(Qt::WA_InputMethodEnabled));
  }
  EXPECT_FALSE(builder->message_group().isEmpty());
  EXPECT_NE(builder->message_group(), builder->innerGroup());
  // The builder lists its panels in document order, the same order in which the factory was asked
  // for them.
  EXPECT_EQ(builder->panels(), (QList<QWidget*>{panels[0].host, panels[1].host, panels[2].host}));
  // The comma-separated event attribute is stored as a list of names, not as the raw text.
  EXPECT_EQ(panels[2].host->property("__event__").toStringList(), (QStringList{"main", "kline"}));

  auto* box = qobject_cast<QHBoxLayout*>(view->layout());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemAt(0)->widget(), panels[0].host);
  EXPECT_EQ(box->stretch(0), 1);
  EXPECT_EQ(panels[0].host->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(builder->type(), 2);
  EXPECT_EQ(builder->name(), QStringLiteral("个股分析"));
}

TEST_F(LayoutTest, TwoViewsNeverShareTheirGroups) {
  const char* xml = R"(<View type="0"><panel type="1"/><panel type="2"/></View>)";
  ASSERT_TRUE(build(xml));
  // Both builders use the same container, so the factory's record holds four panels: 0 and 1 from
  // the fixture's view, 2 and 3 from this one.
  QWidget otherView;
  CLayoutImplement other(&container);
  // The document owns the root element handed to loadView, so it is held in a local for the length
  // of the build.
  auto doc2 = orvex::views::tests::parseXml(xml);
  ASSERT_TRUE(other.loadView(1, doc2->RootElement(), &otherView));
  EXPECT_NE(builder->message_group(), other.message_group());
  EXPECT_NE(builder->innerGroup(), other.innerGroup());
  const auto& panels = container.factory.panels;
  ASSERT_EQ(panels.size(), 4);
  // Panels 0 and 1 share a view and so an inner group; panels 1 and 2 are neighbours in the record
  // but belong to different views.
  EXPECT_EQ(panels[0].host->property("__inner_group__"), panels[1].host->property("__inner_group__"));
  EXPECT_NE(panels[1].host->property("__inner_group__"), panels[2].host->property("__inner_group__"));
  EXPECT_EQ(panels[2].host->property("__message_group__").toByteArray(), other.message_group());
}

TEST_F(LayoutTest, AViewOfOneKLinePanel) {
  ASSERT_TRUE(build(R"(<View id="2" type="0" name="X"><panel type="8" object="k"/></View>)", 2));
  // Type 0 stacks its children vertically. A missing page attribute gives a page size of 1.
  auto* box = qobject_cast<QVBoxLayout*>(view->layout());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->itemAt(0)->widget()->objectName(), "k");
  EXPECT_EQ(container.factory.panels[0].type, 8);
  EXPECT_EQ(builder->name(), "X");
  EXPECT_EQ(builder->pageSize(), 1);
  // The command's first member carries the 2 given to the build, and its four parameters stay 0.
  EXPECT_EQ(builder->viewCommand(), (Orvex::ViewCommand{2, 0, 0, 0, 0}));
}

// These getters can be called before loadView: they answer with a default name, one page, the
// invalid stock's key and an empty command.
TEST_F(LayoutTest, DefaultsBeforeAnyBuild) {
  EXPECT_EQ(builder->name(), QStringLiteral("文档视图"));
  EXPECT_EQ(builder->pageSize(), 1);
  EXPECT_EQ(builder->currentStock().nkey, 0);
  EXPECT_EQ(builder->viewCommand(), Orvex::ViewCommand());
}

TEST_F(LayoutTest, IntegerAttributesReadLikeStrtolWithBaseZero) {
  // "0x1" is hex and "01" octal, a leading space is skipped, and "a" has no digits and so reads as
  // 0. The resulting numbers select column, row, grid and stack for 0 to 3.
  const struct {
    const char* type;
    const char* kind;
  } cases[] = {{"0x1", "QHBoxLayout"}, {"01", "QHBoxLayout"}, {"a", "QVBoxLayout"},
               {"2", "QGridLayout"}, {"3", "QStackedLayout"}, {" 1", "QHBoxLayout"}};
  // Each case gets its own container, builder and host, since a widget holds one layout and a
  // second build would not start clean.
  for (const auto& c : cases) {
    FakeContainer fresh;
    CLayoutImplement b(&fresh);
    QWidget host;
    auto doc = orvex::views::tests::parseXml(
        QString(R"(<View type="%1" page="010"/>)").arg(c.type).toUtf8().constData());
    ASSERT_TRUE(b.loadView(1, doc->RootElement(), &host)) << c.type;
    EXPECT_STREQ(host.layout()->metaObject()->className(), c.kind) << c.type;
    EXPECT_EQ(b.pageSize(), 8) << "010 is octal";
  }
}

TEST_F(LayoutTest, ARootThatBuildsNothingLeavesTheHostAlone) {
  // An absent type is not the same as an unreadable one: "a" reads as 0 and builds a column, but
  // no type at all builds nothing. 4 and -1 lie outside the known kinds.
  for (const char* xml : {R"(<View/>)", R"(<View type="4"><panel type="1"/></View>)",
                          R"(<View type="-1"/>)"}) {
    FakeContainer fresh;
    CLayoutImplement b(&fresh);
    QWidget host;
    auto doc = orvex::views::tests::parseXml(xml);
    EXPECT_FALSE(b.loadView(1, doc->RootElement(), &host)) << xml;
    EXPECT_EQ(host.layout(), nullptr);
    EXPECT_TRUE(fresh.factory.panels.isEmpty()) << "no child was built";
  }
  // A null root is refused with false, so a document without a root element can be passed straight
  // through.
  EXPECT_FALSE(builder->loadView(1, nullptr, view.get()));
}

// The attribute is not a general boolean: "no" still shows the panel. Hiding takes "false" in
// either case, "0" or an empty value, and leaving the attribute out shows it.
TEST_F(LayoutTest, ShowHidesForFalseZeroAndEmpty) {
  ASSERT_TRUE(build(R"(<View type="0">
      <panel object="a" show="FALSE"/><panel object="b" show="0"/><panel object="c" show=""/>
      <panel object="d" show="no"/><panel object="e" show="2"/><panel object="f"/>
    </View>)"));
  // isHidden() reports the widget's own state, while isVisible() would also be false for as long
  // as the host is not on screen.
  for (const char* hidden : {"a", "b", "c"}) EXPECT_TRUE(child(hidden)->isHidden()) << hidden;
  for (const char* shown : {"d", "e", "f"}) EXPECT_FALSE(child(shown)->isHidden()) << shown;
}

TEST_F(LayoutTest, SizesAndPolicies) {
  // In each direction one setting wins, in the order fixed size, minimum, maximum. So w="120"
  // beats minw="50" and h="40" beats maxh="10", while maxw="300" is ignored because minw is
  // present.
  ASSERT_TRUE(build(R"(<View type="0">
      <panel object="fixed" w="120" minw="50" h="40" maxh="10"/>
      <panel object="range" minw="50" maxw="300" maxh="90"/>
      <panel object="plain"/>
      <panel object="mixed" policy="Expanding,Fixed"/>
      <panel object="both" policy="expanding"/>
      <switch object="sw"/>
      <splitter object="sp"/>
      <widget object="box" type="0"/>
    </View>)"));
  EXPECT_EQ(child("fixed")->minimumWidth(), 120);
  EXPECT_EQ(child("fixed")->maximumWidth(), 120);
  EXPECT_EQ(child("fixed")->maximumHeight(), 40);
  EXPECT_EQ(child("range")->minimumWidth(), 50);
  EXPECT_EQ(child("range")->maximumWidth(), QWIDGETSIZE_MAX) << "only the first of the three";
  EXPECT_EQ(child("range")->maximumHeight(), 90);
  // Without a policy attribute the widget is Fixed both ways, and this holds for panels, switch
  // bars, splitters and boxes alike.
  for (const char* name : {"plain", "sw", "sp", "box"}) {
    EXPECT_EQ(child(name)->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed) << name;
    EXPECT_EQ(child(name)->sizePolicy().verticalPolicy(), QSizePolicy::Fixed) << name;
  }
  // Two policy words are horizontal then vertical. A single word serves both directions, and its
  // case does not matter.
  EXPECT_EQ(child("mixed")->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(child("mixed")->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(child("both")->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

TEST_F(LayoutTest, ObjectTitleAndGroupLandOnWidgetsAndLayouts) {
  ASSERT_TRUE(build(R"(<View type="0" space="3" margin="4">
      <panel object="p" title="K线" group="g1"/>
      <widget object="w" title="分时" group="g2" type="1" space="7"><panel object="inner"/></widget>
    </View>)"));
  EXPECT_EQ(child("p")->property("__panel_title__").toString(), QStringLiteral("K线"));
  EXPECT_EQ(child("p")->property("__group_name__").toString(), "g1");
  QWidget* w = child("w");
  // A widget element makes two objects, the widget and the layout inside it. Name and group are
  // written to both, while space="7" goes to the inner layout and leaves the view's spacing at 3.
  EXPECT_EQ(w->property("__panel_title__").toString(), QStringLiteral("分时"));
  EXPECT_EQ(w->layout()->objectName(), "w") << "a widget element names its layout too";
  EXPECT_EQ(w->layout()->property("__group_name__").toString(), "g2");
  EXPECT_EQ(w->layout()->spacing(), 7);
  // The widget carries the frameless flag yet must remain a child. Setting window flags can turn a
  // widget into a top-level window, which would take it out of the view.
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(w->isWindow());
  // A nested panel belongs to the widget around it, not to the view, so hiding or deleting that
  // widget takes the panel along.
  EXPECT_EQ(child("inner")->parentWidget(), w);
  EXPECT_EQ(view->layout()->spacing(), 3);
  EXPECT_EQ(view->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
  ASSERT_EQ(container.factory.panels.size(), 2);
  EXPECT_EQ(child("inner")->property("__inner_group__").toByteArray(), builder->innerGroup())
      << "nested panels get the inner group too";
}

TEST_F(LayoutTest, GridChildrenNeedRowAndColumn) {
  // The capture has to exist before the build, because the messages are logged while the grid is
  // being filled.
  orvex::testing::LogCapture log;
  ASSERT_TRUE(build(R"(<View type="2">
      <panel object="a" row="0" col="0"/>
      <panel object="b" row="1" col="0" colSpan="2"/>
      <panel object="c" row="1"/>
      <unknown/>
      <layout type="0" row="0" col="1"><panel object="d"/></layout>
    </View>)"));
  auto* grid = qobject_cast<QGridLayout*>(view->layout());
  ASSERT_NE(grid, nullptr);
  // One message is for "c", which lacks a column, and one for the unknown element. The cell check
  // therefore comes before the element name is looked at.
  EXPECT_EQ(log.count("GridLayout child item MUST have col and row attributes."), 2);
  EXPECT_EQ(child("c"), nullptr) << "skipped before anything is made";
  int row, col, rowSpan, colSpan;
  grid->getItemPosition(grid->indexOf(child("b")), &row, &col, &rowSpan, &colSpan);
  EXPECT_EQ(QList<int>({row, col, rowSpan, colSpan}), QList<int>({1, 0, 1, 2}));
  // Spans that are not given default to one cell.
  grid->getItemPosition(grid->indexOf(child("a")), &row, &col, &rowSpan, &colSpan);
  EXPECT_EQ(QList<int>({rowSpan, colSpan}), QList<int>({1, 1}));
  // Three items remain: "a", "b" and the nested layout, which counts as a single item however many
  // panels it holds.
  EXPECT_EQ(grid->count(), 3);
  EXPECT_NE(child("d"), nullptr);
}

TEST_F(LayoutTest, AStackShowsItsSelectedPageOrTheFirst) {
  // The selection counts pages actually made, not XML children. Of the five children three become
  // pages, so 2 means the splitter, while 5 and -1 are out of range and fall back to page 0.
  const struct {
    const char* sel;
    int page;
  } cases[] = {{"5", 0}, {"2", 2}, {"-1", 0}, {"1", 1}};
  for (const auto& c : cases) {
    FakeContainer fresh;
    CLayoutImplement b(&fresh);
    QWidget host;
    auto doc = orvex::views::tests::parseXml(QString(R"(<View type="3" sel="%1">
        <panel/><layout type="0"/><switch/><panel/><splitter/></View>)").arg(c.sel).toUtf8().constData());
    ASSERT_TRUE(b.loadView(1, doc->RootElement(), &host));
    auto* stack = qobject_cast<QStackedLayout*>(host.layout());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count(), 3) << "layout and switch children add no page";
    EXPECT_EQ(stack->currentIndex(), c.page) << c.sel;
    // A switch inside a stack is skipped completely: no bar is created for it, not just no page.
    EXPECT_TRUE(fresh.factory.bars.isEmpty());
  }
}

TEST_F(LayoutTest, AStackBoundToASwitchBarStartsOnItsFirstPage) {
  // The stack names its bar through the switch attribute. Each page's title becomes a label on the
  // bar, and clicking a label brings up the page of the same index.
  ASSERT_TRUE(build(R"(<View type="0" name="V">
      <switch object="tabs" mode="3" size="60" margin="1,2"/>
      <layout type="3" switch="tabs" sel="2">
        <panel object="p0" title="分笔"/>
        <panel object="p1" title="分价"/>
        <widget object="p2" type="0" title="财务"><panel/></widget>
      </layout>
    </View>)"));
  auto* tabs = bar("tabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->labels(), (QStringList{QStringLiteral("分笔"), QStringLiteral("分价"), QStringLiteral("财务")}));
  EXPECT_EQ(tabs->current, 0);
  EXPECT_EQ(tabs->mode, 3);
  EXPECT_EQ(tabs->itemSize, 60);
  // The two margin numbers are horizontal then vertical, so "1,2" gives 1 at the left and right
  // and 2 at the top and bottom.
  EXPECT_EQ(tabs->margins, QMargins(1, 2, 1, 2));
  EXPECT_EQ(tabs->focusPolicy(), Qt::ClickFocus);
  auto* stack = qobject_cast<QStackedLayout*>(view->layout()->itemAt(1)->layout());
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->property("__switch_name__").toString(), "tabs");
  // Binding selects label 0, and that replaces sel="2". The selection also renames the view from
  // "V" to the first page's title and makes the container save once.
  EXPECT_EQ(stack->currentIndex(), 0) << "binding wins over sel";
  EXPECT_EQ(builder->name(), QStringLiteral("分笔"));
  EXPECT_EQ(view->windowTitle(), QStringLiteral("分笔"));
  EXPECT_EQ(container.saves, 1);

  // A click follows the same path as the first selection: it changes the page, then the view's
  // name, and causes one more save.
  tabs->click(2);
  EXPECT_EQ(stack->currentIndex(), 2);
  EXPECT_EQ(builder->name(), QStringLiteral("财务"));
  EXPECT_EQ(container.saves, 2);
}

TEST_F(LayoutTest, AStackWhoseSwitchNamesNoBarKeepsItsSelection) {
  ASSERT_TRUE(build(R"(<View type="0" name="V">
      <panel object="tabs"/>
      <layout type="3" switch="tabs" sel="1"><panel title="a"/><panel title="b"/></layout>
      <layout type="3" switch="missing" sel="1"><panel/><panel/></layout>
    </View>)"));
  // Item 0 is the panel called "tabs", so the stacks are items 1 and 2. With no bar to bind to,
  // nothing is selected through a label, so the name stays and nothing is saved.
  auto* first = qobject_cast<QStackedLayout*>(view->layout()->itemAt(1)->layout());
  auto* second = qobject_cast<QStackedLayout*>(view->layout()->itemAt(2)->layout());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->currentIndex(), 1) << "a panel of that name is no switch bar";
  EXPECT_EQ(second->currentIndex(), 1);
  EXPECT_EQ(builder->name(), "V");
  EXPECT_EQ(container.saves, 0);
}

TEST_F(LayoutTest, SwitchItemsShowAndHideTheWidgetsMadeBeforeThem) {
  // An item needs both a label and a show list, so the last two are dropped. Empty names in a
  // list, as in "p2,,sw", are passed over.
  ASSERT_TRUE(build(R"(<View type="0">
      <panel object="p1"/>
      <panel object="p2"/>
      <switch object="sw" orientation="2">
        <item label="A" show="p1,sw"/>
        <item label="B" show="p2,,sw"/>
        <item label="C" show="p1"/>
        <item label="no show"/>
        <item show="p1"/>
      </switch>
      <panel object="p3"/>
    </View>)"));
  auto* sw = bar("sw");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->labels(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(sw->orientation, Qt::Vertical);
  // The first item is applied during the build, so p2 is hidden before anyone clicks.
  EXPECT_EQ(sw->current, 0);
  EXPECT_FALSE(child("p1")->isHidden());
  EXPECT_TRUE(child("p2")->isHidden());
  EXPECT_FALSE(sw->isHidden());

  // Selecting an item shows the widgets it names and hides the others under the bar's control,
  // which include the bar itself. Item B names p2 and sw, so just p1 disappears.
  sw->click(1);
  EXPECT_TRUE(child("p1")->isHidden());
  EXPECT_FALSE(child("p2")->isHidden());
  EXPECT_FALSE(sw->isHidden());

  sw->click(2);
  EXPECT_TRUE(sw->isHidden()) << "an item that does not name its own bar hides it";
  EXPECT_FALSE(child("p3")->isHidden()) << "panels after the bar are never touched";
}

TEST_F(LayoutTest, ASwitchWithoutValidItemsSelectsNothing) {
  // The single item has no show list and is dropped, leaving the bar without a selection: -1, not
  // 0. The bar itself is still made, with mode 2 and a horizontal orientation as defaults.
  ASSERT_TRUE(build(R"(<View type="0"><switch object="sw"><item label="x"/></switch></View>)"));
  ASSERT_NE(bar("sw"), nullptr);
  EXPECT_TRUE(bar("sw")->items.isEmpty());
  EXPECT_EQ(bar("sw")->current, -1);
  EXPECT_EQ(bar("sw")->mode, 2);
  EXPECT_EQ(bar("sw")->orientation, Qt::Horizontal);
}

TEST_F(LayoutTest, ASwitchActionSkipsSiblingsDeletedSinceTheBuild) {
  ASSERT_TRUE(build(R"(<View type="0">
      <panel object="p1"/><panel object="p2"/>
      <switch object="sw"><item label="A" show="p1"/><item label="B" show="p2"/></switch>
    </View>)"));
  // The bar's action outlives the widget it was built with, so it has to notice that p1 is gone
  // rather than use an old pointer. Selecting item A afterwards still hides p2.
  delete child("p1");
  bar("sw")->click(1);
  EXPECT_FALSE(child("p2")->isHidden());
  bar("sw")->click(0);
  EXPECT_TRUE(child("p2")->isHidden());
}

TEST_F(LayoutTest, SplitterSizesApplyOnlyWithOneNumberPerChild) {
  // The sizes are matched against the children the splitter really holds. "three" has five XML
  // children, but its layout and switch add nothing, so three numbers fit.
  ASSERT_TRUE(build(R"(<View type="0">
      <splitter object="three" orientation="2" handle="6" collapsible="false" opaque="0" sizes="100,200,300">
        <panel/><panel/><splitter/><layout type="0"/><switch/>
      </splitter>
      <splitter object="two" sizes="100,200"><panel/><panel/><panel/></splitter>
      <splitter object="bad" orientation="7" handle="-3"/>
    </View>)"));
  auto* three = qobject_cast<QSplitter*>(child("three"));
  auto* two = qobject_cast<QSplitter*>(child("two"));
  auto* bad = qobject_cast<QSplitter*>(child("bad"));
  ASSERT_TRUE(three && two && bad);
  EXPECT_EQ(three->count(), 3) << "only panel, splitter and widget children";
  EXPECT_EQ(three->orientation(), Qt::Vertical);
  EXPECT_EQ(three->handleWidth(), 6);
  EXPECT_FALSE(three->childrenCollapsible());
  EXPECT_FALSE(three->opaqueResize());
  EXPECT_EQ(bad->orientation(), Qt::Horizontal) << "7 is no orientation";

  // The stored list is compared because the laid-out sizes depend on geometry, which this build
  // does not fix.
  EXPECT_EQ(storedSizes(three), (QList<int>{100, 200, 300}));
  const QList<int> kept = storedSizes(two);
  ASSERT_EQ(kept.size(), 3);
  // Had the two numbers been applied anyway, the second child would hold 200. The list is ignored
  // as a whole, not used for the first children.
  EXPECT_NE(kept[1], 200) << "two numbers for three children are ignored";
}

TEST_F(LayoutTest, NestedElementsThatBuildNothingAreLeftOut) {
  // A container whose type makes no layout is dropped with everything inside it, so neither "none"
  // nor "lost" exists. The two elements written in other cases are the only items left.
  ASSERT_TRUE(build(R"(<View type="0">
      <widget object="none" type="7"><panel object="lost"/></widget>
      <layout type="9"/>
      <PANEL object="upper"/>
      <Layout type="1"><Panel object="mixed"/></Layout>
    </View>)"));
  EXPECT_EQ(view->layout()->count(), 2);
  EXPECT_EQ(child("none"), nullptr);
  EXPECT_EQ(child("lost"), nullptr);
  EXPECT_NE(child("upper"), nullptr) << "element names ignore case";
  EXPECT_NE(child("mixed"), nullptr);
}

TEST_F(LayoutTest, AttributesThatDoNotParseAreLeftOutAndTheLastOneWins) {
  ASSERT_TRUE(build(R"(<View type="0"><panel object="p">
      <attr key="4012" value="3"/>
      <attr key="3005"/>
      <attr key="7000"/>
      <attr key="4012" value="5"/>
      <attr value="1"/>
      <attr key="6001" setcode="1" code="ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"/>
    </panel></View>)"));
  // Keys decide what a missing value means: 3005 is dropped without one, whereas 7000 is kept with
  // a null. The entry with no key is dropped too, and the repeated 4012 ends as 5.
  const auto* p = record("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->attributes.value(4012), QJsonValue(5));
  EXPECT_FALSE(p->attributes.contains(3005));
  EXPECT_TRUE(p->attributes.contains(7000));
  EXPECT_TRUE(p->attributes.value(7000).isNull());
  // The code has 36 characters: 26 letters and 10 digits. Keeping 32 leaves the letters and the
  // digits 0 to 5.
  EXPECT_EQ(p->attributes.value(6001).toObject().value("code").toString(),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << "cut to 32 bytes";
  EXPECT_EQ(p->attributes.size(), 3);
}

TEST_F(LayoutTest, APanelKindTheFactoryRefusesLeavesAnEmptyHost) {
  // The refusal has to be set up before the build, since the factory is asked while the elements
  // are being read.
  container.factory.refusedTypes.insert(11);
  ASSERT_TRUE(build(R"(<View type="0"><panel type="11" object="empty"/><panel type="1"/></View>)"));
  ASSERT_EQ(builder->panels().size(), 2);
  // The host is made whether or not the factory fills it, and it keeps its place in both the panel
  // list and the layout. Code that walks panels() must therefore expect a host with no panel
  // inside.
  EXPECT_EQ(builder->panels()[0], child("empty"));
  EXPECT_FALSE(record("empty")->created);
  EXPECT_EQ(view->layout()->indexOf(child("empty")), 0);
}

TEST_F(LayoutTest, TheBuilderTellsTheContainerWhenItGoes) {
  ASSERT_TRUE(build(R"(<View type="0"><panel/></View>)"));
  // Destroying the builder is what reports the view as closed. The view is a separate object and
  // still exists here, so the container receives a usable pointer.
  builder.reset();
  EXPECT_EQ(container.closed, QList<QWidget*>{view.get()});
}
