// User pages: the cascade, loading and writing page JSON, focus and mouse
// handling, the scroll surface, and saving as a template with a thumbnail.
#include "testing/panel_standin_scope.h"
#include "app/views/pages/layout_edit_widget.h"

#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>

#include "app/views/pages/custom_widget.h"
#include "app/views/pages/grid_widget.h"
#include "common/dialogs/image_button.h"
#include "app/views/pages/tests/pages_fixture.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "testing/dialog_responder.h"
#include "testing/full_disk.h"

using orvex::testing::DialogResponder;

namespace pagestest {
namespace {

void typeName(DialogResponder& responder, const QString& text) {
  responder.act([text](QDialog* d) {
    d->findChild<QLineEdit*>()->setText(text);
    d->accept();
  });
}

// Holds one shown page of 1000 by 700, the size from which the expected coordinates in the tests
// are worked out.
class UserPage : public PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    page = std::make_unique<CLayoutEditWidget>(QByteArray("{screen}"), nullptr);
    page->resize(1000, 700);
    // Without scroll bars the viewport keeps its size when a frame reaches past it, so a size
    // measured once stays valid for the whole test.
    page->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->show();
  }
  // The page goes first, while everything the base fixture set up for its panels still exists.
  void TearDown() override {
    page.reset();
    PagesFixture::TearDown();
  }
  // Frames are 200 wide at steps of 210, so two of them cover x 0 to 199 and 210 to 409, and the
  // rest of the page is free for presses on empty ground.
  QJsonObject pageJson(const QString& label, const QString& icon, int frames) {
    QJsonArray items;
    for (int i = 0; i < frames; ++i) items.append(quoteItem(8, i * 210, 0, 200, 150));
    return {{"label", label}, {"icon", icon}, {"items", items}};
  }
  std::unique_ptr<CLayoutEditWidget> page;
};

// The tile names no position, so the page chooses one. x grows by 20 with every frame while y
// starts again at 0 after six: frame 6 lands on (120, 0) and frame 7 on (140, 20).
TEST_F(UserPage, ToolBoxFramesCascadeBy20) {
  const QJsonObject tile{{"PanelType", "Quote"}, {"type", 8}, {"w", 200}, {"h", 100}};
  QList<QPoint> at;
  for (int i = 0; i < 8; ++i) at << page->createWidget(tile, true)->pos();
  EXPECT_EQ(at, (QList<QPoint>{{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 80}, {100, 100},
                               {120, 0}, {140, 20}}));
  EXPECT_EQ(page->editors().first()->size(), QSize(200, 100));
  EXPECT_TRUE(page->changed());
}

TEST_F(UserPage, GalleryStaysUntilAFrameOrABlankPage) {
  page->createCustom();
  ASSERT_NE(page->customWidget(), nullptr);
  EXPECT_FALSE(page->created());
  EXPECT_TRUE(page->scrollArea()->isHidden());
  // The gallery keeps 50 free on each side: 1000 - 2 * 50 = 900 and 700 - 2 * 50 = 600. It has to
  // follow a resize by the same rule.
  EXPECT_EQ(page->customWidget()->geometry(), QRect(50, 50, 900, 600));
  page->resize(800, 600);
  EXPECT_EQ(page->customWidget()->geometry(), QRect(50, 50, 700, 500));
  // JSON without frames does not count as a page, so the gallery stays and nothing is marked as
  // changed. Only the explicit blank page below ends it.
  page->load({{"items", QJsonArray()}});
  EXPECT_FALSE(page->created());
  EXPECT_EQ(page->windowTitle(), "自定义");
  EXPECT_FALSE(page->changed());
  page->createEmpty();
  EXPECT_TRUE(page->created());
  EXPECT_TRUE(page->changed());
  EXPECT_FALSE(page->scrollArea()->isHidden());
}

TEST_F(UserPage, PageJsonRoundTrip) {
  // The flag is static and outlives the page, so it is switched off first; finding it on
  // afterwards can then only come from load.
  CMainFrame::SetCurrentSchemeSaved(false);
  page->load(pageJson("盯盘", "pic.png", 2));
  EXPECT_TRUE(CMainFrame::m_bSaveScheme);  // switched on again after loading
  EXPECT_EQ(page->windowTitle(), "盯盘");
  const QJsonObject out = page->configure();
  // QJsonObject returns its keys sorted, so this list is exact: a page writes these three keys and
  // no more.
  EXPECT_EQ(out.keys(), QStringList({"icon", "items", "label"}));
  EXPECT_EQ(out.value("icon").toString(), "pic.png");
  const QJsonArray items = out.value("items").toArray();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items.at(1).toObject().value("x").toInt(), 210);
  CLayoutEditWidget copy("{screen}", nullptr);
  copy.load(out);
  // Comparing whole objects also catches a key inside a frame that is lost or altered on the
  // second pass.
  EXPECT_EQ(copy.configure(), out);
  // The identity belongs to the page object and is not part of the JSON, so a copy made from the
  // same JSON has its own. 38 characters is the length of a UUID in braces: 32 digits, 4 hyphens
  // and 2 braces.
  EXPECT_NE(copy.identity(), page->identity());
  EXPECT_EQ(page->identity().size(), 38);
}

TEST_F(UserPage, SurfaceCoversTheViewAndReaches10PastTheFrames) {
  page->load(pageJson("", "", 1));
  // Measured once, before any frame moves, as the lower bound of the surface.
  const QSize view = page->scrollArea()->viewport()->size();
  EXPECT_EQ(page->surface()->size(), view);
  page->editors().first()->setGeometry(900, 650, 300, 200);
  // The far edges of the frame plus 10: 900 + 300 + 10 = 1210 and 650 + 200 + 10 = 860.
  EXPECT_EQ(page->surface()->size(), QSize(1210, 860));
  page->editors().first()->setGeometry(0, 0, 100, 100);
  // The frame now needs only 110 by 110, so the surface shrinks back, but never below the
  // viewport.
  EXPECT_EQ(page->surface()->size(), view);
}

TEST_F(UserPage, PressesFocusFramesAndStillReachThePanel) {
  page->load(pageJson("", "", 2));
  // Both pointers are taken before the press, because raising a frame changes the order of
  // editors().
  CPanelEditor* first = page->editors().at(0);
  CPanelEditor* second = page->editors().at(1);
  QWidget* panel = first->panelWidget();
  // The events carry positions in the page's coordinates, so the point inside the panel is mapped
  // to the page first.
  const QPoint inPanel = panel->mapTo(page.get(), QPoint(20, 20));
  QMouseEvent press = mouse(QEvent::MouseButtonPress, page.get(), inPanel);
  // False means the event is not consumed: the page sets the focus on the way and the panel still
  // gets its press.
  EXPECT_FALSE(page->handleMouseEvent(panel, &press));
  EXPECT_EQ(page->focusEditor(), first);
  EXPECT_EQ(page->editors().last(), first);  // raised
  Q_UNUSED(second);
  // Ends the first press, so that the next one starts from a clean state and not from a held
  // button.
  QMouseEvent release = mouse(QEvent::MouseButtonRelease, page.get(), inPanel, Qt::NoButton);
  page->handleMouseEvent(panel, &release);
  // The two frames end at x 410 and y 150, so (900, 600) hits empty surface, which clears the
  // focus.
  QMouseEvent empty = mouse(QEvent::MouseButtonPress, page.get(), QPoint(900, 600));
  EXPECT_FALSE(page->handleMouseEvent(page.get(), &empty));
  EXPECT_EQ(page->focusEditor(), nullptr);
}

TEST_F(UserPage, BorderDragThroughThePageAndLeavingThePageEndsIt) {
  page->load(pageJson("", "", 1));
  CPanelEditor* frame = page->editors().first();
  // Two pixels inside the right edge, at (198, 50) of a 200 by 150 frame: on the border, but away
  // from the corners, so only the width changes.
  const QPoint edge = frame->mapTo(page.get(), QPoint(frame->width() - 2, 50));
  QMouseEvent press = mouse(QEvent::MouseButtonPress, page.get(), edge);
  EXPECT_FALSE(page->handleMouseEvent(page.get(), &press));  // presses go on
  ASSERT_TRUE(frame->isDragging());
  QMouseEvent move = mouse(QEvent::MouseMove, page.get(), edge + QPoint(40, 0));
  // During a drag the move is consumed, unlike the press, so the panel below does not react to it.
  // The 40 pixels go into the width: 200 + 40 = 240.
  EXPECT_TRUE(page->handleMouseEvent(page.get(), &move));
  EXPECT_EQ(frame->width(), 240);
  EXPECT_EQ(page->focusEditor(), frame);
  // x = -5 lies left of the page. Leaving ends the drag without waiting for a release, and the
  // event is passed on.
  QMouseEvent outside = mouse(QEvent::MouseMove, page.get(), QPoint(-5, 50));
  EXPECT_FALSE(page->handleMouseEvent(page.get(), &outside));
  EXPECT_FALSE(frame->isDragging());
}

// The stock last delivered to a frame's stand-in panel ("1:600000"), empty
// when none was.
QString stockShown(CPanelEditor* frame) {
  QString shown;
  if (Orvex::CStandInPanel* panel = PagesFixture::standInOf(frame))
    for (const Orvex::CStandInPanel::Delivery& d : panel->deliveries())
      if (d.id == Orvex::kAttributeStock) shown = d.value.toString();
  return shown;
}

// Kind 29 is made by its stand-in here, which records what it is given.
constexpr int kRecordingKind = 29;

TEST_F(UserPage, ATypedStockReachesTheFocusFramesLinkGroup) {
  // Has to exist before the frames are created, since the panel is chosen at that moment.
  const orvex::testing::PanelStandInScope recording(kRecordingKind);
  quotes->add(1, "600000", "浦发银行");
  const QJsonObject stock{{"setcode", 1}, {"code", "600000"}};
  struct Case {
    const char* name;
    int focus;  // frame index; -1 none
    // Expected result by frame index; its number of true entries is also the count that
    // followStock has to return.
    QList<bool> shown;
  };
  // Frames 0 and 1 are in link group "1", 2 in "2", 3 in none.
  const Case cases[] = {
      {"no focus frame: every frame", -1, {true, true, true, true}},
      {"focus in group 1: its group", 1, {true, true, false, false}},
      {"focus in group 2: its group", 2, {false, false, true, false}},
      {"focus without group: itself", 3, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page for every case, so that no delivery from an earlier case is left in the frames.
    CLayoutEditWidget p("{screen}", nullptr);
    QList<CPanelEditor*> frames;
    for (const char* group : {"1", "1", "2", ""})
      frames << p.createWidget(quoteItem(kRecordingKind, 0, 0, 100, 100, group), false);
    p.setFocusEditor(c.focus < 0 ? nullptr : frames[c.focus]);
    // The return value is the number of frames reached: 4 without a focus frame, then 2, 1 and 1.
    EXPECT_EQ(p.followStock(stock), c.shown.count(true));
    for (int i = 0; i < frames.size(); ++i)
      EXPECT_EQ(stockShown(frames[i]), c.shown[i] ? "1:600000" : "") << "frame " << i;
    // The page remembers the stock whichever of its frames took it.
    EXPECT_EQ(p.stock(), stock);
  }
  // The stock also becomes the visited one in the shared context, beyond the page itself.
  EXPECT_EQ(QByteArray(Orvex::CurrentVisitStock(*context).code), "600000");
}

TEST_F(UserPage, AnUnknownStockChangesNothing) {
  const orvex::testing::PanelStandInScope recording(kRecordingKind);
  quotes->add(1, "600000", "浦发银行");
  CPanelEditor* frame = page->createWidget(quoteItem(kRecordingKind, 0, 0, 100, 100), false);
  // A valid stock comes first, so that a rejected one has something to disturb; with an empty
  // frame the checks below would prove little.
  ASSERT_EQ(page->followStock({{"setcode", 1}, {"code", "600000"}}), 1);
  // A code that is not in the quote data, a known code without its setcode, and nothing at all.
  for (const QJsonObject& bad : {QJsonObject{{"setcode", 1}, {"code", "999999"}},
                                 QJsonObject{{"code", "600000"}}, QJsonObject{}}) {
    EXPECT_EQ(page->followStock(bad), 0);
    EXPECT_EQ(stockShown(frame), "1:600000");
    EXPECT_EQ(page->stock().value("code"), "600000");
  }
}

// A tool-box frame starts on the page's stock, the visited one before the
// page followed any, and an item's own stock wins; the page JSON then
// carries the stock each panel shows.
TEST_F(UserPage, ToolBoxFramesStartOnThePagesStock) {
  const orvex::testing::PanelStandInScope recording(kRecordingKind);
  quotes->add(0, "000001", "平安银行");
  quotes->add(1, "600000", "浦发银行");
  Orvex::tagCodeWithMultiNames visited;
  // Sets the visited stock while the page has followed none, which is the case where a new frame
  // falls back to it.
  Orvex::VisitStock(*context, Orvex::ParseStock(*context, {{"setcode", 0}, {"code", "000001"}}, visited));
  const QJsonObject tile{{"PanelType", "Quote"}, {"type", kRecordingKind}, {"w", 200}, {"h", 100}};
  CPanelEditor* first = page->createWidget(tile, true);
  EXPECT_EQ(stockShown(first), "0:000001");
  page->followStock({{"setcode", 1}, {"code", "600000"}});
  CPanelEditor* second = page->createWidget(tile, true);
  EXPECT_EQ(stockShown(second), "1:600000");
  QJsonObject own = tile;
  // The item's own stock differs from the page's, which is 600000 by now, so the result shows
  // which of the two wins.
  own.insert("attributes", QJsonArray{QJsonObject{{"key", 6001}, {"value", QJsonObject{{"setcode", 0}, {"code", "000001"}}}}});
  EXPECT_EQ(stockShown(page->createWidget(own, true)), "0:000001");
  CPanelEditor* loaded = page->createWidget(quoteItem(kRecordingKind, 0, 0, 100, 100), false);
  EXPECT_EQ(stockShown(loaded), "") << "frames of a loaded page keep their own";

  // Item 1 is the second frame. Its tile had no attributes, so the stock found here was added by
  // the page when it wrote its JSON.
  const QJsonArray items = page->configure().value("items").toArray();
  const Orvex::PanelAttibutes written =
      Orvex::ParsePanelAttibutes(items.at(1).toObject().value("attributes").toArray());
  EXPECT_EQ(written.value(Orvex::kAttributeStock).toObject().value("code"), "600000");
}

TEST_F(UserPage, SavingMakesA400By220ThumbnailAndATemplate) {
  DialogResponder responder;
  // The refusal opens a message box that blocks save(), so its button is queued before the call.
  responder.answer(QMessageBox::Ok);
  EXPECT_FALSE(page->save());  // nothing on the page
  EXPECT_EQ(responder.seen().last().title, "模板");
  EXPECT_EQ(responder.seen().last().className, "CMessageBox");

  page->load(pageJson("", "", 2));
  typeName(responder, "我的看盘");
  ASSERT_TRUE(page->save());
  // The page had no icon, so the thumbnail takes the page's identity as its file name.
  const QString icon = QString::fromUtf8(page->identity());
  EXPECT_EQ(page->icon(), icon);
  // The format is named because the file has no extension to tell it by.
  const QImage thumbnail(userFile(icon), "png");
  EXPECT_EQ(thumbnail.size(), QSize(400, 220));
  EXPECT_EQ(page->windowTitle(), "我的看盘");
  const QJsonObject stored = CTemplateManager::getInstance()->getConfigByLabel("我的看盘");
  EXPECT_EQ(stored.value("icon").toString(), icon);
  EXPECT_EQ(stored.value("items").toArray().size(), 2);

  // Saving again under the same name asks; the thumbnail keeps its name.
  typeName(responder, "我的看盘");
  // The second save opens two dialogs, first the name and then the question, and the answers are
  // used in that order.
  responder.answer(QMessageBox::Yes);
  ASSERT_TRUE(page->save());
  EXPECT_EQ(responder.seen().last().text, "方案 我的看盘 已存在，确认覆盖吗？");
  // The template was replaced and not added a second time, and the single file in braces below
  // shows the same for its thumbnail.
  EXPECT_EQ(CTemplateManager::getInstance()->getCustomTemplate().size(), 1);
  EXPECT_EQ(userDir().entryList({"{*}"}, QDir::Files), QStringList{icon});
}

// A save the disk cannot hold says so and the page keeps its old name; the
// template file stays as it was.
TEST_F(UserPage, ASaveOnAFullDiskSaysSoAndKeepsTheOldName) {
  page->load(pageJson("旧名", "", 2));
  DialogResponder responder;
  typeName(responder, "我的看盘");
  // The first save creates the template file, so the failing one has contents to preserve and a
  // name to fall back to.
  ASSERT_TRUE(page->save());
  typeName(responder, "新名");
  responder.answer(QMessageBox::Ok);
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(userFile("custom_view.json"), [&] { return page->save(); }));
  ASSERT_FALSE(responder.seen().isEmpty());
  EXPECT_EQ(responder.seen().last().title, "模板");
  // Only the fixed beginning is compared, as the rest gives the reason for the failure.
  EXPECT_TRUE(responder.seen().last().text.startsWith(QStringLiteral("模板保存失败：")))
      << qPrintable(responder.seen().last().text);
  // The new name had already been accepted in the dialog, so the page may take it over only after
  // the write has succeeded. Both the title and the JSON are checked.
  EXPECT_EQ(page->windowTitle(), "我的看盘");
  EXPECT_EQ(page->configure().value("label").toString(), "我的看盘");
}

TEST_F(UserPage, NamesOfTenAreTakenElevenAndEmptyAreRefused) {
  page->load(pageJson("", "", 1));
  DialogResponder responder;
  // Each refused name needs two answers: the name dialog is accepted, then the message about it is
  // closed.
  typeName(responder, "12345678901");
  responder.answer(QMessageBox::Ok);
  EXPECT_FALSE(page->save());
  typeName(responder, "");
  responder.answer(QMessageBox::Ok);
  EXPECT_FALSE(page->save());
  EXPECT_EQ(responder.seen().last().title, "模板");
  // Cancelling brings no message, so one queued action is enough.
  responder.act([](QDialog* d) { d->reject(); });
  EXPECT_FALSE(page->save());
  // Checked before the valid name, so that it covers all three refused attempts.
  EXPECT_TRUE(CTemplateManager::getInstance()->getCustomTemplate().isEmpty());
  typeName(responder, "1234567890");
  EXPECT_TRUE(page->save());
}

TEST_F(UserPage, AnIconFromSharedJsonNeverWritesOutsideTheUserFolder) {
  const QDir outside(userDir().absoluteFilePath(".."));
  // Listing the parent folder before and after shows whether a relative icon has put a file beside
  // the user folder.
  const QStringList before = outside.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // Paths upwards, absolute and into a subfolder, the bare parent and one with a backslash: an
  // icon must be a plain file name, whichever separator it uses.
  for (const QString& icon : {QString("../x.png"), QString("/tmp/x.png"), QString("a/b.png"),
                              QString(".."), QString("..\\x.png")}) {
    CLayoutEditWidget shared("{screen}", nullptr);
    shared.load(pageJson("shared", icon, 1));
    EXPECT_TRUE(shared.icon().isEmpty()) << qPrintable(icon);
    shared.saveCurrentImage();
    // The refused name was dropped on loading, so the thumbnail falls back to the page's identity,
    // as on a page that never had an icon.
    EXPECT_EQ(shared.icon(), QString::fromUtf8(shared.identity())) << qPrintable(icon);
    EXPECT_TRUE(QFile::exists(userFile(shared.icon())));
  }
  EXPECT_EQ(outside.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  // A bare name is kept and written in the user folder.
  CLayoutEditWidget kept("{screen}", nullptr);
  kept.load(pageJson("kept", "thumb.png", 1));
  kept.saveCurrentImage();
  EXPECT_EQ(QImage(userFile("thumb.png"), "png").size(), QSize(400, 220));

  // Gallery tiles read a user template's picture only from the user folder.
  CGridItem bad("../x.png", "shared", "", true, true);
  // The tile is still made and only its picture stays empty.
  EXPECT_TRUE(bad.iconButton()->currentLook().image.isEmpty());
  CGridItem good("thumb.png", "kept", "", true, true);
  EXPECT_EQ(good.iconButton()->currentLook().image, userFile("thumb.png"));
}

TEST_F(UserPage, TheGalleryShowsAllSystemAndOwnTemplates) {
  // "同名" is given to a system template and to a user template on purpose, so that an action on one
  // can be seen to spare the other.
  writeConfig("default_view.json",
              json({pageJson("系统一", "TemplateA", 1), pageJson("同名", "TemplateB", 1)}));
  QFile user(userFile("custom_view.json"));
  ASSERT_TRUE(user.open(QIODevice::WriteOnly));
  user.write(json({pageJson("我的", "mine.png", 2), pageJson("同名", "same.png", 1)}));
  user.close();
  page->createCustom();
  CCustomWidget* gallery = page->customWidget();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->count(), 3);
  EXPECT_EQ(gallery->tabText(0), "全部");
  EXPECT_EQ(gallery->tabText(1), "系统");
  EXPECT_EQ(gallery->tabText(2), "我的");
  // Lists the labels in grid order and marks with "*" the tiles that have a caption, which are the
  // user's own.
  auto tiles = [](CGridWidget* grid) {
    QStringList out;
    for (QWidget* w : grid->items()) {
      auto* tile = static_cast<CGridItem*>(w);
      out << tile->getLabel() + (tile->getCaption() ? "*" : "");
    }
    return out;
  };
  // The blank tile leads every tab; the first tab then has the system templates followed by the
  // user's.
  EXPECT_EQ(tiles(gallery->allGrid()), QStringList({"新建空白页", "系统一", "同名", "我的*", "同名*"}));
  EXPECT_EQ(tiles(gallery->systemGrid()), QStringList({"新建空白页", "系统一", "同名"}));
  EXPECT_EQ(tiles(gallery->userGrid()), QStringList({"新建空白页", "我的*", "同名*"}));
  EXPECT_EQ(gallery->allGrid()->itemSize(), QSize(240, 160));

  // Deleting the user's "同名" leaves the system tile of that label.
  DialogResponder responder;
  // Deleting asks first, and the click below does not return until that is answered.
  responder.answer(QMessageBox::Yes);
  // Index 2 is "同名", after the blank tile and "我的". Deleting in one tab has to remove the tile
  // from the other as well.
  static_cast<CGridItem*>(gallery->userGrid()->items().at(2))->getCaption()->getDeleteBtn()->click();
  EXPECT_EQ(tiles(gallery->allGrid()), QStringList({"新建空白页", "系统一", "同名", "我的*"}));
  EXPECT_EQ(tiles(gallery->userGrid()), QStringList({"新建空白页", "我的*"}));

  // A new label shows in both tabs.
  typeName(responder, "改名");
  // Index 3 in the first tab is the user's "我的". The rename starts here and the deletion started
  // in the user tab, so changes are seen to travel both ways.
  static_cast<CGridItem*>(gallery->allGrid()->items().at(3))->getCaption()->getEditBtn()->click();
  EXPECT_EQ(tiles(gallery->allGrid()), QStringList({"新建空白页", "系统一", "同名", "改名*"}));
  EXPECT_EQ(tiles(gallery->userGrid()), QStringList({"新建空白页", "改名*"}));

  // A template tile builds the page from it; the gallery goes.
  emit static_cast<CGridItem*>(gallery->userGrid()->items().at(1))->clicked();
  // The gallery pointer must not be used from here on, since the page has replaced the gallery.
  EXPECT_TRUE(page->created());
  EXPECT_EQ(page->editors().size(), 2);
  EXPECT_EQ(page->label(), "我的");  // the template as the tile was made
}

// No template file is written here, so the blank tile is all that a tab can hold.
TEST_F(UserPage, EmptyGalleryTabsStartWithTheBlankTile) {
  page->createCustom();
  for (CGridWidget* grid : {page->customWidget()->allGrid(), page->customWidget()->systemGrid(),
                            page->customWidget()->userGrid()})
    ASSERT_EQ(grid->items().size(), 1);
  emit static_cast<CGridItem*>(page->customWidget()->systemGrid()->items().first())->clicked();
  EXPECT_TRUE(page->created());
  // A blank page counts as created although it has no frame, unlike JSON with an empty items
  // array.
  EXPECT_TRUE(page->editors().isEmpty());
}

}  // namespace
}  // namespace pagestest
