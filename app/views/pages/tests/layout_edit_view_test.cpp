// The page container: tabs of pages, its JSON, the tool box from
// toolbox.json, and the page editor's half of the view content factory.
#include "app/views/pages/layout_edit_view.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "app/shell/lock_widget.h"
#include "app/views/pages/custom_widget.h"
#include "app/views/pages/grid_widget.h"
#include "app/views/pages/page_content.h"
#include "app/views/pages/panel_tool_box.h"
#include "app/views/pages/tests/pages_fixture.h"
#include "common/dialogs/image_button.h"
#include "quote/services/keyguy/key_guy_dialog.h"
#include "skin/skin.h"

namespace pagestest {
namespace {

// Drives a page container through what its parts show each other: page JSON goes in with load and
// comes back with configure, the tab bar and the page stack must stay in step, and the tool box
// must point at the page in front. SetUp puts the shipped toolbox.json into the config folder
// before a test makes its view, and a test that wants other tiles overwrites the file before it
// calls makeView. The factory test reaches the same kind of view through plain QWidget pointers,
// and the last test renders the editor in both shipped skins.
class PageContainer : public PagesFixture {
 protected:
  // A failed ASSERT returns from SetUp only, but GoogleTest then skips the test body, so no test
  // runs without the tool box file. The bytes are kept so that tests can compare the view with the
  // very JSON it was given.
  void SetUp() override {
    PagesFixture::SetUp();
    QFile shipped(ORVEX_BIN_DIR "/config/toolbox.json");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    toolbox = shipped.readAll();
    writeConfig("toolbox.json", toolbox);
  }
  // The view is sized but not shown, so a test that depends on visibility calls show() itself. As
  // a local of the test body the view is destroyed before the fixture's TearDown runs.
  std::unique_ptr<CLayoutEditView> makeView() {
    auto view = std::make_unique<CLayoutEditView>(nullptr, nullptr);
    view->resize(1200, 800);
    return view;
  }
  // Frames stand in one row, 200 wide at steps of 210, which leaves gaps of 10. With frames = 2
  // they start at x 0 and x 210, so they never overlap.
  static QJsonObject pageJson(const QString& label, int frames) {
    QJsonArray items;
    for (int i = 0; i < frames; ++i) items.append(quoteItem(8, i * 210, 0, 200, 150));
    return {{"label", label}, {"icon", ""}, {"items", items}};
  }
  QByteArray toolbox;
};

// The "categories" array gives the order of the tabs, and each name in it is also the key under
// which the root object holds that tab's tiles.
TEST_F(PageContainer, ToolBoxListsTheTabsAndTilesOfToolboxJson) {
  auto view = makeView();
  QTabWidget* tabs = view->toolBox()->tabWidget();
  const QJsonObject root = QJsonDocument::fromJson(toolbox).object();
  const QJsonArray categories = root.value("categories").toArray();
  // Fatal, because the loop below uses the indexes of the categories for the tabs too.
  ASSERT_EQ(tabs->count(), categories.size());
  ASSERT_GE(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 0);
  for (int i = 0; i < categories.size(); ++i) {
    const QString name = categories.at(i).toString();
    EXPECT_EQ(tabs->tabText(i), name);
    auto* grid = qobject_cast<CGridWidget*>(tabs->widget(i));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->itemSize(), QSize(82, 72));
    const QJsonArray tiles = root.value(name).toArray();
    // Also fatal, since the inner loop reads the grid at each index of the JSON array.
    ASSERT_EQ(grid->items().size(), tiles.size()) << qPrintable(name);
    for (int k = 0; k < tiles.size(); ++k) {
      auto* tile = static_cast<CGridItem*>(grid->items().at(k));
      EXPECT_EQ(tile->getLabel(), tiles.at(k).toObject().value("label").toString());
      EXPECT_EQ(tile->toolTip(), tiles.at(k).toObject().value("tip").toString());
      // Tiles of the tool box carry no caption; that is the part with which a user's template is
      // renamed or deleted in the gallery.
      EXPECT_EQ(tile->getCaption(), nullptr);
    }
  }
  EXPECT_EQ(tabs->tabText(0), "行情");
}

TEST_F(PageContainer, EveryShippedQuoteTileMakesAPanel) {
  auto view = makeView();
  view->load({});
  // load({}) leaves a page that still shows its gallery; making it a blank page gives the tiles a
  // surface to land on.
  view->currentPage()->createEmpty();
  const QJsonObject root = QJsonDocument::fromJson(toolbox).object();
  const QJsonArray quotes = root.value("行情").toArray();
  for (QWidget* w : qobject_cast<CGridWidget*>(view->toolBox()->tabWidget()->widget(0))->items())
    emit static_cast<CGridItem*>(w)->clicked();
  // One frame for each click, so a tile whose panel could not be placed shows up as a lower count.
  ASSERT_EQ(view->currentPage()->editors().size(), quotes.size());
  const QJsonObject first = view->currentPage()->editors().first()->configure();
  for (const char* key : {"icon", "label", "tip", "PanelType"})  // the whole tile object
    EXPECT_EQ(first.value(key), quotes.at(0).toObject().value(key)) << key;
}

// Typing over the page shown opens the keyboard wizard; the stock chosen
// there is the page's. A page still showing the gallery takes no keys.
TEST_F(PageContainer, TypingOverAPageOpensTheWizardWhoseStockThePageFollows) {
  // The stock has to be known to the quote data before the wizard returns it, as a page does not
  // follow a stock it cannot find.
  quotes->add(1, "600000", "浦发银行");
  auto view = makeView();
  view->load({});
  view->show();
  QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
  EXPECT_FALSE(view->preEvent(&six)) << "the gallery is shown";
  // Two frames turn the page into a created one, and from here on preEvent may take keys.
  view->load({{"panels", QJsonArray{pageJson("p", 2)}}});
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool taken;
  };
  // The three refused keys come first, so they are judged before the wizard has opened: a key
  // without text, a digit with Ctrl held and a space. Only the plain digit is taken.
  for (const Case& c : {Case{Qt::Key_F1, Qt::NoModifier, "", false},
                        Case{Qt::Key_6, Qt::ControlModifier, "6", false},
                        Case{Qt::Key_Space, Qt::NoModifier, " ", false},
                        Case{Qt::Key_6, Qt::NoModifier, "6", true}}) {
    QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(view->preEvent(&key), c.taken) << c.key;
  }
  EXPECT_TRUE(view->keyGuy()->isVisible());
  // The key that opened the wizard is already in its edit, so the first character typed is not
  // lost.
  EXPECT_EQ(view->keyGuy()->edit()->text(), "6");
  // This result carries setcode and code, and the current page takes them as its stock. The next
  // one carries neither and must leave that stock alone.
  view->keyguyFinished({{"content_type", 3}, {"setcode", 1}, {"code", "600000"}});
  EXPECT_EQ(view->currentPage()->stock().value("code"), "600000");
  view->keyguyFinished({{"content_type", 1}, {"type", 2}, {"param1", 8}});  // no container: nothing
  EXPECT_EQ(view->currentPage()->stock().value("code"), "600000");
}

// A broken tool box file still gives a usable tool box: odd entries become empty tabs or tiles,
// and only a file that is absent makes loadToolbox fail.
TEST_F(PageContainer, ToolboxFileEdgeCases) {
  writeConfig("toolbox.json", R"({"categories": ["行情", "交易", 5],
    "行情": [{"icon": "i", "label": "K线", "tip": "t", "PanelType": "Quote", "type": 8}, 3],
    "其它": [{"label": "x"}]})");
  auto view = makeView();
  QTabWidget* tabs = view->toolBox()->tabWidget();
  // Every entry of "categories" makes a tab, even the number 5, which reads as an empty name. "其它"
  // has tiles but is not listed there, so it gets no tab.
  ASSERT_EQ(tabs->count(), 3);
  // The bare 3 counts as a tile too: read as an object it is empty, which leaves its label and tip
  // empty.
  EXPECT_EQ(qobject_cast<CGridWidget*>(tabs->widget(0))->items().size(), 2);
  // "交易" is listed but has no array of its own, so its tab exists without tiles.
  EXPECT_EQ(qobject_cast<CGridWidget*>(tabs->widget(1))->items().size(), 0);
  EXPECT_EQ(tabs->tabText(2), "");
  auto* empty = static_cast<CGridItem*>(qobject_cast<CGridWidget*>(tabs->widget(0))->items().at(1));
  EXPECT_EQ(empty->getLabel(), "");
  EXPECT_EQ(empty->toolTip(), "");
  emit empty->clicked();  // no page related yet: nothing happens

  // With the file gone a new tool box reports failure and has no tabs. The one made above is not
  // affected, since it has already read its tiles.
  QFile::remove(folders.appFile("config/toolbox.json"));
  CPanelToolBox none(nullptr);
  EXPECT_FALSE(none.loadToolbox());
  EXPECT_EQ(none.tabWidget()->count(), 0);
}

TEST_F(PageContainer, LoadConfigureAndTheCurrentPage) {
  auto view = makeView();
  view->load({});  // no pages yet: one page with the gallery
  ASSERT_EQ(view->pages()->count(), 1);
  EXPECT_FALSE(view->currentPage()->created());
  // The whole object is compared, so this also shows that no "current" is written here.
  EXPECT_EQ(view->configure(), QJsonObject({{"panels", QJsonArray()}}));

  // The middle page is the telling choice for "current": index 0 could be a default, and index 2
  // is what load falls back to.
  const QJsonObject json{{"panels", QJsonArray{pageJson("一", 1), pageJson("二", 2),
                                               pageJson("三", 1)}},
                         {"current", 1}};
  view->load(json);
  ASSERT_EQ(view->tabBar()->count(), 3);
  EXPECT_EQ(view->tabBar()->tabText(1), "二");
  EXPECT_EQ(view->currentPage(), view->pages()->widget(1));
  EXPECT_EQ(view->tabBar()->currentIndex(), 1);
  // The tool box has to follow the page in front, or its tiles would land on a page the user does
  // not see.
  EXPECT_EQ(view->toolBox()->relatePanel(), view->currentPage());
  const QJsonObject out = view->configure();
  EXPECT_EQ(out.value("current").toInt(), 1);
  EXPECT_EQ(out.value("panels").toArray().size(), 3);

  view->load({{"panels", QJsonArray()}});  // leaves the pages
  EXPECT_EQ(view->tabBar()->count(), 3);
  // One value below the range, one just past the last index 2, and a null. Each load replaces the
  // pages, so the last of three is again index 2 and not 5.
  for (const QJsonValue& current : {QJsonValue(-1), QJsonValue(3), QJsonValue()}) {
    QJsonObject again = json;
    again["current"] = current;
    view->load(again);
    EXPECT_EQ(view->tabBar()->currentIndex(), 2);  // the last page loaded
  }

  // A page still in its gallery is not written; when it is shown there is
  // no "current".
  view->addButton()->click();
  ASSERT_EQ(view->tabBar()->count(), 4);
  EXPECT_EQ(view->currentPage(), view->pages()->widget(3));
  const QJsonObject withGallery = view->configure();
  EXPECT_EQ(withGallery.value("panels").toArray().size(), 3);
  EXPECT_FALSE(withGallery.contains("current"));
}

// A close has three parts to keep in step: the tab, the page behind it and the tool box's target.
TEST_F(PageContainer, ClosingTabsKeepsTabsPagesAndTheToolBoxTogether) {
  auto view = makeView();
  view->load({{"panels", QJsonArray{pageJson("一", 1), pageJson("二", 1)}}, {"current", 0}});
  // Emitting the tab bar's own signal stands in for a click on the close button of that tab.
  emit view->tabBar()->tabCloseRequested(0);
  ASSERT_EQ(view->tabBar()->count(), 1);
  EXPECT_EQ(view->pages()->count(), 1);
  // The counts alone would also match if the wrong page had gone; the label shows that the second
  // one is left.
  EXPECT_EQ(view->currentPage()->label(), "二");
  EXPECT_EQ(view->toolBox()->relatePanel(), view->currentPage());
  // A tile now lands on the remaining page.
  view->toolBox()->itemClicked(quoteItem(7, 0, 0, 100, 100));
  // One frame came with the page JSON and one from the tile.
  EXPECT_EQ(view->currentPage()->editors().size(), 2);

  // The container is never left without a page: closing the only one puts a new one in its place.
  emit view->tabBar()->tabCloseRequested(0);  // the last tab: a fresh gallery page
  ASSERT_EQ(view->tabBar()->count(), 1);
  EXPECT_FALSE(view->currentPage()->created());
  EXPECT_EQ(view->tabBar()->tabText(0), "自定义");
}

// Two things decide whether the tool box shows: whether the view is in front, and whether the
// button is checked. Making a blank page checks the button itself, as the user needs the tiles
// next.
TEST_F(PageContainer, ToolBoxFollowsTheButtonAndTheBlankPage) {
  auto view = makeView();
  view->show();
  view->load({});
  EXPECT_FALSE(view->toolBox()->isVisible());
  view->showToolBox(true, false);  // the button is not checked
  EXPECT_FALSE(view->toolBox()->isVisible());
  view->currentPage()->createEmpty();  // a blank page shows it anyway
  EXPECT_TRUE(view->toolBox()->isVisible());
  EXPECT_TRUE(view->toolboxButton()->isChecked());
  EXPECT_EQ(view->toolboxButton()->toolTip(), "隐藏工具箱");
  view->toolboxButton()->click();
  EXPECT_FALSE(view->toolBox()->isVisible());
  EXPECT_EQ(view->toolboxButton()->toolTip(), "显示工具箱");
  view->toolboxButton()->click();
  EXPECT_TRUE(view->toolBox()->isVisible());
  view->showToolBox(false, false);  // another view came to the front
  EXPECT_FALSE(view->toolBox()->isVisible());
  // The call before hid the box, so it is shown again to have something to close.
  view->toolBox()->show();
  view->toolBox()->reject();  // closed by the user
  // Closing the box has to release the button as well, or the button would offer to hide a box
  // that is already gone.
  EXPECT_FALSE(view->toolboxButton()->isChecked());
  EXPECT_FALSE(view->toolBoxWanted());
}

// The factory hands out and takes back plain QWidget pointers, so each call has to find out for
// itself whether the widget is of its own kind.
TEST_F(PageContainer, ContentFactoryServesTheFramesCalls) {
  QFile user(userFile("custom_view.json"));
  ASSERT_TRUE(user.open(QIODevice::WriteOnly));
  user.write(json({pageJson("模板", 2)}));
  // Closing flushes the buffered bytes, which the factory needs when it looks the template up by
  // label.
  user.close();
  PageContent content;
  // An unknown label gives null and not an empty page, so callers have to check the result.
  EXPECT_EQ(content.createEditWidget("没有", "{screen}", nullptr), nullptr);
  // The page is made without a parent, so the unique_ptr is its only owner.
  std::unique_ptr<QWidget> page(content.createEditWidget("模板", "{screen}", nullptr));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->inherits("CLayoutEditWidget"));
  EXPECT_EQ(content.editWidgetLabel(page.get()), "模板");
  EXPECT_EQ(content.editWidgetConfigure(page.get()).value("items").toArray().size(), 2);

  std::unique_ptr<QWidget> view(content.createCustomView(nullptr, nullptr));
  ASSERT_TRUE(view->inherits("CLayoutEditView"));
  content.loadCustomView(view.get(), {{"panels", QJsonArray{pageJson("甲", 1)}}});
  EXPECT_EQ(content.customViewConfigure(view.get()).value("panels").toArray().size(), 1);
  // This is a bare QEvent, not a QMouseEvent, so the handler must go by type() before it casts.
  QEvent other(QEvent::KeyPress);
  EXPECT_FALSE(content.customViewHandleMouse(view.get(), view.get(), &other));
  content.customViewLockTrade(view.get(), true);
  content.customViewShowToolBox(view.get(), false, false);
  // Widgets it did not make are ignored.
  QWidget plain;
  EXPECT_TRUE(content.customViewConfigure(&plain).isEmpty());
  EXPECT_EQ(content.editWidgetLabel(&plain), QString());
}

TEST_F(PageContainer, TradeLockReachesEveryPage) {
  auto view = makeView();
  const QJsonObject trade{{"PanelType", "Trade"}, {"module", "credit"}, {"type", "buy"}};
  // Without "current" the last page is in front, so the first one is tested while it is in the
  // background.
  view->load({{"panels", QJsonArray{QJsonObject{{"items", QJsonArray{trade}}},
                                     QJsonObject{{"items", QJsonArray{trade}}}}}});
  view->lockAllTrade();
  for (int i = 0; i < 2; ++i) {
    auto* page = qobject_cast<CLayoutEditWidget*>(view->pages()->widget(i));
    // isHidden() reads the widget's own flag. isVisible() would be false on the background page
    // even without a lock and would prove nothing there.
    EXPECT_TRUE(page->editors().first()->panelWidget()->isHidden()) << i;
  }
  view->unlockAllTrade();
  for (int i = 0; i < 2; ++i) {
    auto* page = qobject_cast<CLayoutEditWidget*>(view->pages()->widget(i));
    // isVisibleTo(page) tells whether the lock would show if the page did, so it holds for the
    // page in the background too.
    EXPECT_FALSE(page->editors().first()->lockWidget()->isVisibleTo(page)) << i;
  }
}

}  // namespace
}  // namespace pagestest

namespace pagestest {
namespace {

// The shipped skins carry what the page editor draws with, and the editor
// renders in both (tests/screenshots, for a look by eye).
TEST_F(PageContainer, ShippedSkinsCarryThePageEditorsKeysAndImages) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  ASSERT_TRUE(skin->Load(ORVEX_BIN_DIR "/skin"));
  QFile views(ORVEX_BIN_DIR "/config/default_view.json");
  ASSERT_TRUE(views.open(QIODevice::ReadOnly));
  const QJsonArray system = QJsonDocument::fromJson(views.readAll()).array();
  ASSERT_FALSE(system.isEmpty());
  // The shipped views go into the test's config folder, where the gallery made below looks for its
  // system templates.
  writeConfig("default_view.json", json(system));
  QStringList images{"PanelGroup", "PanelSetting", "PanelClose", "TemplateDelete",
                     "TemplateExport", "TemplateEdit", "EmptyView", "PanelSaveNormal",
                     "PanelSaveSelect", "PanelToolboxNormal", "PanelToolboxSelect",
                     "PanelNewNormal", "PanelNewSelect"};
  // The icon of a shipped view is the name of a skin image, so each has to exist in both skins,
  // just like the fixed names above and the tile icons below.
  for (const QJsonValue v : system) images << v.toObject().value("icon").toString();
  const QJsonObject root = QJsonDocument::fromJson(toolbox).object();
  for (const QJsonValue c : root.value("categories").toArray())
    for (const QJsonValue t : root.value(c.toString()).toArray())
      images << t.toObject().value("icon").toString();
  // QPixmap::save does not create folders, so the target has to exist first.
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* name : {"dark", "light"}) {
    ASSERT_TRUE(skin->ChangeSkin(name));
    for (const char* key : {"PanelClient", "PanelCaption", "FrameClient", "PanelFocus",
                            "PanelBorder", "PopupBorder", "PanelText", "PanelGroupBack",
                            "PanelGroupBorder", "TXT", "TemplateBG"})
      EXPECT_TRUE(skin->GetColor(key).isValid()) << name << " " << key;
    for (const QString& image : images)
      EXPECT_FALSE(skin->GetBitmap(image).isNull()) << name << " " << qPrintable(image);

    auto view = makeView();
    // The first shipped view serves as the page; the check for an empty array above makes index 0
    // valid.
    view->load({{"panels", QJsonArray{system.at(0)}}});
    // grab() renders a widget that was never shown, so no window has to open.
    view->grab().save(QString(SCREENSHOT_DIR) + "/page_editor_" + name + ".png");
    CLayoutEditWidget gallery("{screen}", nullptr);
    gallery.resize(1000, 600);
    gallery.createCustom();
    gallery.grab().save(QString(SCREENSHOT_DIR) + "/page_gallery_" + name + ".png");
    view->toolBox()->resize(250, 326);
    view->toolBox()->grab().save(QString(SCREENSHOT_DIR) + "/page_toolbox_" + name + ".png");
  }
}

}  // namespace
}  // namespace pagestest
