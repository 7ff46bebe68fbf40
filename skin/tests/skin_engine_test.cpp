// The engine: defaults, skin and style switching, caches, lookups and its
// lifetime on the application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProxyStyle>
#include <QResource>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"

using namespace skintest;
using OrvexSkin::CSkinImplement;

namespace {

QByteArray solid(QColor color, QSize size = QSize(4, 4)) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return png(image);
}

// Skins X (styles A and B), Y (style A) and Z (no style, no sheet).
class SwitchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.add("x.skin", {{"skin.xml", R"(<skin name="X">
        <StyleSheet>QLabel{color:#010101;}</StyleSheet>
        <colors><color name="c" color="FF0000FF"/></colors>
        <styles><style name="A"><StyleSheet>QLabel{border:1px;}</StyleSheet></style>
                <style name="B"/></styles></skin>)"},
                                      {"img.png", solid(Qt::red)}}));
    ASSERT_TRUE(folder.addXml("y.skin", R"(<skin name="Y">
        <StyleSheet>QLabel{color:#020202;}</StyleSheet>
        <styles><style name="A"/></styles></skin>)"));
    ASSERT_TRUE(folder.addXml("z.skin", R"(<skin name="Z"/>)"));
    engine = std::make_unique<EngineScope>(folder.path());
    spy = std::make_unique<QSignalSpy>(engine->get(), &CSkinImplement::skinChanged);
  }
  // The arguments of signal i: the skin's name, then the style's.
  QList<QVariant> signal(int i) const { return spy->at(i); }

  // Members go in reverse order: the spy first, then the engine, then the folder its packages lie
  // in.
  PackageFolder folder;
  std::unique_ptr<EngineScope> engine;
  std::unique_ptr<QSignalSpy> spy;
};

}  // namespace

// No skin is chosen here, so the answers are the engine's own. The package is the check on that:
// GridDrawFullSelectRow must stay true although the loaded description sets draw_full_select_row
// to 0.
TEST(SkinEngine, FreshEngineAnswersTheDefaults) {
  PackageFolder folder;
  ASSERT_TRUE(
      folder.addXml("x.skin", "<skin name=\"x\"><report draw_full_select_row=\"0\"/></skin>"));
  EngineScope e(folder.path());
  EXPECT_EQ(e->SupportSkinTypes(), QStringList({"x"}));
  EXPECT_TRUE(e->skinName().isEmpty());
  EXPECT_TRUE(e->styleName().isEmpty());
  EXPECT_TRUE(e->SupportSkinStyles().isEmpty());
  EXPECT_FALSE(e->GetColor("anything").isValid());
  EXPECT_EQ(e->GetFont("anything", nullptr), QApplication::font());
  EXPECT_TRUE(e->GetBitmap("img.png").isNull());
  // A missing image is -1 x -1, which no real image can measure.
  EXPECT_EQ(e->GetBitmapSize("img.png"), QSizeF(-1, -1));
  EXPECT_EQ(e->ChartAxisFlags(), 15);
  EXPECT_FALSE(e->ChartUseAxisColor());
  EXPECT_TRUE(e->ChartAxisTextUseKPColor());
  EXPECT_FALSE(e->ChartFrameFirstLineDrawDotLine());
  EXPECT_EQ(e->ChartAxisDateFormat(), 0);
  EXPECT_EQ(e->ChartAxisDateFormatStep(), 0);
  EXPECT_EQ(e->ChartInnerAxisLine(), std::make_pair(QString("AXIS"), Qt::DotLine));
  EXPECT_EQ(e->DynamicAxisFlags(), 15);
  EXPECT_FALSE(e->DynamicFrameDrawBoldBaseLine());
  EXPECT_FALSE(e->DynamicFrameVolUseSinleColor());
  EXPECT_FALSE(e->DynamicShowPriceInfo());
  EXPECT_FALSE(e->DynamicAxisShowDate());
  EXPECT_FALSE(e->DynamicAxisShowMaxValue());
  EXPECT_EQ(e->DynamicFrameValueLineStyle(), Qt::DotLine);
  EXPECT_EQ(e->DynamicFrameTimeLineStyle(), Qt::DotLine);
  EXPECT_FALSE(e->GridDrawSelectColumn());
  EXPECT_FALSE(e->GridDrawGridLine());
  EXPECT_TRUE(e->GridDrawFullSelectRow());
  EXPECT_EQ(e->GetStockInfoStyle(), 0);
}

TEST(SkinEngine, ASkinWithoutSettingsAnswersTheItemDefaults) {
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("x.skin", "<skin name=\"x\"/>"));
  EngineScope e(folder.path());
  ASSERT_TRUE(e->ChangeSkin("x"));
  // The three answers that differ from the engine's own defaults.
  EXPECT_TRUE(e->DynamicAxisShowMaxValue());
  EXPECT_EQ(e->DynamicFrameValueLineStyle(), Qt::DashLine);
  EXPECT_EQ(e->DynamicFrameTimeLineStyle(), Qt::SolidLine);
  EXPECT_FALSE(e->GetColor("unknown").isValid());
  EXPECT_EQ(e->GetFont("unknown", nullptr), QFont()) << "the default font, not the app font";
}

TEST_F(SwitchingTest, SkinChangesSignalAndKeepAStyleTheNewSkinHas) {
  EXPECT_FALSE(engine->get()->ChangeSkin("nope"));
  EXPECT_TRUE(engine->get()->ChangeStyle("A")) << "no skin: nothing to change";
  EXPECT_EQ(spy->count(), 0);

  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  ASSERT_TRUE(engine->get()->ChangeStyle("A"));
  // The current style again is accepted without a signal; an unknown or empty name is refused,
  // also without one.
  EXPECT_TRUE(engine->get()->ChangeStyle("A"));
  EXPECT_FALSE(engine->get()->ChangeStyle("C"));
  EXPECT_FALSE(engine->get()->ChangeStyle(""));
  // Y has a style A too, so the style is kept and one signal carries both names; Z has no styles,
  // so the style is dropped.
  ASSERT_TRUE(engine->get()->ChangeSkin("Y"));
  ASSERT_TRUE(engine->get()->ChangeSkin("Z"));
  ASSERT_EQ(spy->count(), 4);
  EXPECT_EQ(signal(0), QVariantList({"X", ""}));
  EXPECT_EQ(signal(1), QVariantList({"X", "A"}));
  EXPECT_EQ(signal(2), QVariantList({"Y", "A"}));
  EXPECT_EQ(signal(3), QVariantList({"Z", ""}));
  EXPECT_TRUE(engine->get()->styleName().isEmpty());
  EXPECT_EQ(engine->get()->skinName(), "Z");
}

// Z has no style and signals twice. With X and B current, choosing X again succeeds in silence and
// leaves B chosen.
TEST_F(SwitchingTest, ChoosingTheCurrentSkinAgainSignalsOnlyWithoutAStyle) {
  ASSERT_TRUE(engine->get()->ChangeSkin("Z"));
  ASSERT_TRUE(engine->get()->ChangeSkin("Z"));
  EXPECT_EQ(spy->count(), 2);
  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  ASSERT_TRUE(engine->get()->ChangeStyle("B"));
  spy->clear();
  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(engine->get()->styleName(), "B");
}

TEST_F(SwitchingTest, SkinChangesEmptyTheCachesStyleChangesKeepThem) {
  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  // A missing image is remembered as null under its name.
  EXPECT_TRUE(engine->get()->GetBitmap("late.png", 1, 0, false, true).isNull());
  EXPECT_TRUE(engine->get()->GetImage("late.png", QSize(), 1, 0, false, true).isNull());
  // The image comes into being after the first lookup, so a null answer from here on can only be
  // the remembered one.
  PackageFolder extra;
  ASSERT_TRUE(extra.add("late.rcc", {{"late.png", solid(Qt::green)}}));
  ASSERT_TRUE(QResource::registerResource(extra.path() + "/late.rcc", "/"));
  EXPECT_TRUE(engine->get()->GetBitmap("late.png", 1, 0, false, true).isNull());
  ASSERT_TRUE(engine->get()->ChangeStyle("A"));
  EXPECT_TRUE(engine->get()->GetBitmap("late.png", 1, 0, false, true).isNull());
  // X is already current, and still the change empties the caches: the lookups now find the image.
  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  EXPECT_FALSE(engine->get()->GetBitmap("late.png", 1, 0, false, true).isNull());
  EXPECT_FALSE(engine->get()->GetImage("late.png", QSize(), 1, 0, false, true).isNull());
  // The registration holds for the whole process; undone here, it does not reach later tests.
  QResource::unregisterResource(extra.path() + "/late.rcc", "/");
}

TEST_F(SwitchingTest, StyleSheetsGoOncePerWidgetUntilTheSkinChanges) {
  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  QWidget widget;
  engine->get()->setStyleSheet(&widget);
  EXPECT_EQ(widget.styleSheet(), "QLabel{color:#010101;}");
  // A marker: were the sheet set again, it would replace "own".
  widget.setStyleSheet("own");
  engine->get()->setStyleSheet(&widget);
  EXPECT_EQ(widget.styleSheet(), "own") << "already styled";

  ASSERT_TRUE(engine->get()->ChangeStyle("A"));
  engine->get()->setStyleSheet(&widget);
  EXPECT_EQ(widget.styleSheet(), "own") << "a style change keeps the registry";
  // Takes the widget off the registry, so the next call styles it anew, now with the skin's sheet
  // followed by that of style A.
  engine->get()->unsetStyleSheet(&widget);
  engine->get()->setStyleSheet(&widget);
  EXPECT_EQ(widget.styleSheet(), "QLabel{color:#010101;}QLabel{border:1px;}");

  // The skin change empties the registry, so the call below does reach the widget, but Z has no
  // sheet to give.
  ASSERT_TRUE(engine->get()->ChangeSkin("Z"));
  engine->get()->setStyleSheet(&widget);
  EXPECT_EQ(widget.styleSheet(), "QLabel{color:#010101;}QLabel{border:1px;}")
      << "an empty sheet leaves the previous one";
}

TEST_F(SwitchingTest, ADestroyedWidgetLeavesTheRegistry) {
  ASSERT_TRUE(engine->get()->ChangeSkin("X"));
  auto* first = new QWidget;
  engine->get()->setStyleSheet(first);
  delete first;
  // A new widget may reuse the address; it must be styled afresh.
  auto* second = new QWidget;
  // Were the deleted widget still registered, one at the same address would pass for styled and
  // get no sheet.
  engine->get()->setStyleSheet(second);
  EXPECT_FALSE(second->styleSheet().isEmpty());
  delete second;
}

TEST(SkinEngine, BitmapFramesAreCutOnceAndKeptByName) {
  PackageFolder folder;
  // coordinateImage paints a pixel's x as red and its y as green with blue at 7, so a colour tells
  // where a frame was cut. The strip is 90 wide: three frames of 30.
  ASSERT_TRUE(folder.add("x.skin", {{"skin.xml", "<skin name=\"x\"/>"},
                                    {"strip.png", png(coordinateImage(QSize(90, 31)))},
                                    {"tall.png", png(coordinateImage(QSize(16, 64)))}}));
  EngineScope e(folder.path());
  ASSERT_TRUE(e->ChangeSkin("x"));
  EXPECT_EQ(e->GetBitmapSize("strip.png"), QSizeF(90, 31));
  EXPECT_EQ(e->GetBitmapSize("none.png"), QSizeF(-1, -1));
  for (int i = 0; i < 3; ++i) {
    const QImage frame = e->GetBitmap("strip.png", 3, i).toImage();
    EXPECT_EQ(frame.size(), QSize(30, 31));
    // Column 0 of frame i is column 30 * i of the strip: red is 0, 30 and 60.
    EXPECT_EQ(QColor(frame.pixel(0, 5)), QColor(30 * i, 5, 7)) << i;
  }
  EXPECT_TRUE(e->GetBitmap("strip.png", 3, 3).isNull());
  EXPECT_TRUE(e->GetBitmap("strip.png", 3, -1).isNull());
  // The frames are kept under the name without the count, so asking for 4 still gives a frame of
  // the three-way cut.
  EXPECT_EQ(e->GetBitmap("strip.png", 4, 0).size(), QSize(30, 31)) << "the first cut stays";
  EXPECT_EQ(e->GetBitmap("strip.png").size(), QSize(90, 31)) << "single images apart";

  // With true the frames are stacked: 64 / 4 = 16 rows each, so frame 2 starts at row 32, read
  // back as green.
  const QImage third = e->GetBitmap("tall.png", 4, 2, true).toImage();
  EXPECT_EQ(third.size(), QSize(16, 16));
  EXPECT_EQ(QColor(third.pixel(3, 0)), QColor(3, 32, 7));
}

TEST(SkinEngine, ResourceRootedNamesNeverShareACacheEntryWithSkinNames) {
  PackageFolder folder;
  ASSERT_TRUE(
      folder.add("x.skin", {{"skin.xml", "<skin name=\"x\"/>"}, {"x.png", solid(Qt::red)}}));
  PackageFolder extra;
  // The same name in another colour at the resource root; the skin's x.png is red, this one blue.
  ASSERT_TRUE(extra.add("root.rcc", {{"x.png", solid(Qt::blue)}}));
  ASSERT_TRUE(QResource::registerResource(extra.path() + "/root.rcc", "/"));
  {
    EngineScope e(folder.path());
    ASSERT_TRUE(e->ChangeSkin("x"));
    // The second round can be answered from what the first one cached; a shared entry would show
    // the other image's colour.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(QColor(e->GetBitmap("x.png").toImage().pixel(0, 0)), QColor(Qt::red));
      EXPECT_EQ(QColor(e->GetBitmap("x.png", 1, 0, false, true).toImage().pixel(0, 0)),
                QColor(Qt::blue));
      EXPECT_EQ(QColor(e->GetImage("x.png", QSize(2, 2), 1, 0, false, true).pixel(0, 0)),
                QColor(Qt::blue));
      EXPECT_EQ(QColor(e->GetImage("x.png", QSize(2, 2)).pixel(0, 0)), QColor(Qt::red));
      EXPECT_EQ(QColor(e->GetIcon("x.png", true).pixmap(4).toImage().pixel(0, 0)),
                QColor(Qt::blue));
      EXPECT_EQ(QColor(e->GetIcon("x.png").pixmap(4).toImage().pixel(0, 0)), QColor(Qt::red));
    }
  }
  QResource::unregisterResource(extra.path() + "/root.rcc", "/");
}

TEST(SkinEngine, CursorsAreCachedByNameWhateverTheHotSpot) {
  PackageFolder folder;
  ASSERT_TRUE(folder.add(
      "x.skin", {{"skin.xml", "<skin name=\"x\"/>"}, {"c.png", solid(Qt::black, QSize(16, 16))}}));
  EngineScope e(folder.path());
  ASSERT_TRUE(e->ChangeSkin("x"));
  EXPECT_EQ(e->GetCursor("c.png", 3, 4).hotSpot(), QPoint(3, 4));
  EXPECT_EQ(e->GetCursor("c.png", 9, 9).hotSpot(), QPoint(3, 4));
  EXPECT_EQ(e->GetCursor("c.png", 3, 4).pixmap().size(), QSize(16, 16));
}

TEST(SkinEngine, FontsAreScaledForTheDevice) {
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("x.skin", R"(<skin name="x"><fonts>
      <font name="f" family="DejaVu Sans" px="12"/></fonts></skin>)"));
  EngineScope e(folder.path());
  ASSERT_TRUE(e->ChangeSkin("x"));
  // The second argument is the device's dpi. Sizes scale by 96 / dpi: 12 * 96 / 72 = 16 points at
  // 72 dpi, 12 at 96.
  orvex::testing::RecordingDevice at72(QSize(10, 10), 72);
  orvex::testing::RecordingDevice at96(QSize(10, 10), 96);
  EXPECT_DOUBLE_EQ(e->GetFont("f", &at72).pointSizeF(), 16.0);
  EXPECT_DOUBLE_EQ(e->GetFont("f", &at96).pointSizeF(), 12.0);
  EXPECT_DOUBLE_EQ(e->GetFont("f", nullptr).pointSizeF(), 12.0) << "no device: unscaled";
}

TEST(SkinEngine, ReloadingAPackageReplacesItsSkin) {
  PackageFolder folder;
  ASSERT_TRUE(
      folder.addXml("x.skin", R"(<skin name="x"><styles><style name="s"/></styles></skin>)"));
  EngineScope e(folder.path());
  ASSERT_TRUE(e->ChangeSkin("x"));
  ASSERT_TRUE(e->ChangeStyle("s"));
  // Loading the package again replaces x instead of listing it twice. The replaced skin was
  // current, so the engine has none until ChangeSkin is called.
  EXPECT_TRUE(e->LoadSkin(QFileInfo(folder.path() + "/x.skin")));
  EXPECT_EQ(e->SupportSkinTypes(), QStringList({"x"}));
  EXPECT_TRUE(e->skinName().isEmpty()) << "the withdrawn skin is no longer current";
  EXPECT_TRUE(e->ChangeSkin("x"));
  EXPECT_FALSE(e->LoadSkin(QFileInfo(folder.path() + "/missing.skin")));
}

TEST(SkinEngineLifetime, CreateItKeepsTheFirstEngine) {
  PackageFolder first, second;
  ASSERT_TRUE(first.addXml("a.skin", "<skin name=\"a\"/>"));
  ASSERT_TRUE(second.addXml("b.skin", "<skin name=\"b\"/>"));
  EngineScope e(first.path());
  EXPECT_EQ(QApplication::style(), e.get());
  // Reports success though an engine exists, and loads nothing from the second folder: b does not
  // show up below.
  EXPECT_TRUE(CSkinImplement::CreateIt(QDir(second.path())));
  CSkinImplement* again = CSkinImplement::GetIt();
  EXPECT_EQ(again, e.get());
  EXPECT_EQ(again->SupportSkinTypes(), QStringList({"a"}));
  again->ReleaseIt();
}

TEST(SkinEngineLifetime, UsesAreCountedAndNeverGoBelowZero) {
  PackageFolder folder;
  EngineScope e(folder.path());
  EXPECT_EQ(e->useCount(), 1);
  CSkinImplement::GetIt();
  CSkinImplement::GetIt();
  EXPECT_EQ(e->useCount(), 3);
  // Five releases meet three uses; the last two must leave the count at 0.
  for (int i = 0; i < 5; ++i)
    e->ReleaseIt();
  EXPECT_EQ(e->useCount(), 0);
  EXPECT_EQ(QApplication::style(), e.get()) << "the application still owns its style";
}

TEST(SkinEngineLifetime, ADestroyedEngineIsNeverHandedOut) {
  PackageFolder folder;
  { EngineScope e(folder.path()); }
  // Leaving the scope destroyed the engine; GetIt has to notice that instead of returning a
  // dangling pointer.
  EXPECT_EQ(CSkinImplement::GetIt(), nullptr);
  // GetIt finds the engine through this property of the application object, so a value of another
  // type has to be turned down.
  qApp->setProperty("__Skin_Implement__", QString("not an engine"));
  EXPECT_EQ(CSkinImplement::GetIt(), nullptr);
  // An invalid QVariant removes a dynamic property, so later tests start without it.
  qApp->setProperty("__Skin_Implement__", QVariant());
}

TEST(SkinEngineLifetime, LastReleaseLeavesAnApplicationProxyStyle) {
  PackageFolder folder;
  // No EngineScope here: the engine is to be deleted within the test, by its last release.
  CSkinImplement::CreateIt(QDir(folder.path()));
  // QPointer turns null when its object is deleted, which is how the test sees the deletion.
  QPointer<CSkinImplement> engine = CSkinImplement::GetIt();
  engine->ReleaseIt();
  // The proxy takes the engine as its child, so it has to exist before setStyle: the application
  // deletes a replaced style that is still its own child.
  auto* proxy = new QProxyStyle(engine.data());
  QApplication::setStyle(proxy);
  ASSERT_EQ(proxy->baseStyle(), engine.data());
  ASSERT_EQ(engine->useCount(), 1);
  ASSERT_EQ(QApplication::style(), proxy);
  engine->ReleaseIt();
  EXPECT_EQ(engine->useCount(), 0);
  // Deletion was posted outside any event loop: run one to deliver it.
  QEventLoop loop;
  // The zero timer ends the loop after one round, once the posted deletion has been delivered.
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(engine.isNull());
  EXPECT_EQ(CSkinImplement::GetIt(), nullptr);
  // The engine is gone but the proxy stays in place; setting Fusion then removes it before the
  // next test.
  EXPECT_EQ(QApplication::style(), proxy);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
}
