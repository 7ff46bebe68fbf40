// The facade: safe defaults without an engine, Load, and forwarding with
// its two fixed arguments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

#include "skin/skin.h"
#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"

using namespace skintest;
using orvex::testing::RecordingDevice;
using OrvexSkin::CSkin;
using OrvexSkin::CSkinImplement;
using Kind = RecordingDevice::Kind;

// Runs first: no engine exists in this process yet.
TEST(SkinFacade, WithoutAnEngineEveryCallGivesItsDefault) {
  // Stops the test at once if an earlier one left an engine, since the calls below would then
  // reach it instead of giving their defaults.
  ASSERT_EQ(CSkinImplement::GetIt(), nullptr);
  CSkin* skin = CSkin::Instance();
  EXPECT_EQ(skin, CSkin::Instance());
  EXPECT_TRUE(skin->SupportSkinTypes().isEmpty());
  EXPECT_TRUE(skin->SupportSkinStyles().isEmpty());
  EXPECT_TRUE(skin->skinName().isEmpty());
  EXPECT_TRUE(skin->styleName().isEmpty());
  EXPECT_FALSE(skin->ChangeSkin("x"));
  EXPECT_FALSE(skin->ChangeStyle("x"));
  EXPECT_FALSE(skin->GetColor("x").isValid());
  EXPECT_TRUE(skin->GetBitmap("x").isNull());
  EXPECT_TRUE(skin->GetIcon("x").isNull());
  EXPECT_EQ(skin->GetCursor("x", 1, 1).shape(), Qt::ArrowCursor);
  EXPECT_EQ(skin->GetFont("x", nullptr), QFont());
  EXPECT_EQ(skin->GetBitmapSize("x"), QSizeF(-1, -1));
  RecordingDevice device;
  EXPECT_EQ(skin->textSize(&device, "f", "t"), QSizeF(-1, -1));
  QPainter p(&device);
  EXPECT_EQ(skin->drawText(p, QPointF(0, 0), "f", "t"), QSizeF(-1, -1));
  EXPECT_EQ(skin->drawText(p, QRectF(0, 0, 9, 9), 0, "c", "f", "t"), QSizeF(-1, -1));
  EXPECT_EQ(skin->drawPrice(p, QPointF(0, 0), "c", "f", 1.0, 2, 0, false), QSizeF(-1, -1));
  // The results of these three are not checked; the empty record list further down is the proof
  // that they drew nothing.
  skin->fillRect(p, QRectF(0, 0, 5, 5), "c");
  skin->drawLine(p, "c", QPointF(0, 0), QPointF(5, 5));
  skin->drawImage(p, QPointF(0, 0), "x");
  p.end();
  EXPECT_TRUE(device.records().isEmpty());
  EXPECT_TRUE(skin->Cleanup());
}

// Two failing loads must leave no engine, the first good one creates it, and a second good one
// reports success without replacing it: "b" never appears in the list. The engine then serves the
// drawing checks until the style change at the end deletes it.
TEST(SkinFacade, LoadNeedsAFolderAndKeepsTheFirstEngine) {
  PackageFolder first, second;
  ASSERT_TRUE(first.addXml("a.skin", R"(<skin name="a"><colors>
      <color name="c" color="FF0A0B0C"/></colors>
      <fonts><font name="f" family="DejaVu Sans" px="12"/></fonts></skin>)"));
  ASSERT_TRUE(second.addXml("b.skin", "<skin name=\"b\"/>"));
  CSkin* skin = CSkin::Instance();
  EXPECT_FALSE(skin->Load(first.path() + "/a.skin")) << "a file is no skin folder";
  EXPECT_FALSE(skin->Load(first.path() + "/missing"));
  EXPECT_EQ(CSkinImplement::GetIt(), nullptr);
  EXPECT_TRUE(skin->Load(first.path()));
  EXPECT_TRUE(skin->Load(second.path()));
  EXPECT_EQ(skin->SupportSkinTypes(), QStringList({"a"}));
  EXPECT_TRUE(skin->Cleanup());
  ASSERT_TRUE(skin->ChangeSkin("a"));
  EXPECT_EQ(skin->GetColor("c"), QColor(0x0A, 0x0B, 0x0C)) << "skins work after Cleanup";

  CSkinImplement* engine = CSkinImplement::GetIt();
  ASSERT_NE(engine, nullptr);
  // Read after GetIt, so the hold this test took itself is in both readings and a difference would
  // come from the facade calls between them.
  const int uses = engine->useCount();
  RecordingDevice device;
  QPainter p(&device);
  skin->fillTriangle(p, QRectF(0, 0, 10, 20), "c");
  const QSizeF size = skin->drawPrice(p, QPointF(0, 0), "c", "f", 1.5, 2, 0, true);
  // 2.26 with one decimal rounds to "2.3"; the call above formats 1.5 with two decimals and, as
  // its last argument is true, a percent sign.
  skin->drawPrice(p, QRectF(0, 0, 100, 20), Qt::AlignLeft, "c", "f", 2.26, 1, false);
  p.end();
  EXPECT_EQ(engine->useCount(), uses) << "every facade call gives the engine back";
  engine->ReleaseIt();

  const auto paths = device.recordsOf(Kind::Path);
  ASSERT_EQ(paths.size(), 1);
  // The rectangle is 10 wide and 20 high, so the apex is at x = 10 / 2 = 5 on the top edge, and
  // the path starts at the bottom left corner.
  EXPECT_EQ(QPointF(paths[0].path.elementAt(1)), QPointF(5, 0)) << "apex at the top centre";
  EXPECT_EQ(QPointF(paths[0].path.elementAt(0)), QPointF(0, 20));
  const auto texts = device.recordsOf(Kind::Text);
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0].text, "1.50%") << "never a plus sign";
  EXPECT_EQ(texts[1].text, "2.3");
  EXPECT_GT(size.width(), 0);

  // From here on `engine` dangles: the engine is the application style, and Qt deletes that when
  // another one is set. The facade object outlives it and refuses the change as it would without
  // an engine.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  EXPECT_FALSE(skin->ChangeSkin("a")) << "the engine went with the application style";
}
