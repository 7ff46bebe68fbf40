// The colour holder follows the skin on every call.
#include <gtest/gtest.h>

#include <cstdlib>

#include "skin/skin.h"
#include "trade/credit/common/color_font_manager.h"

namespace {

using OrvexSkin::CSkin;

// Writes a colour in the exact form the manager returns, so that its texts can be compared with
// what the skin gives at that moment.
QString styleOf(const QColor& c) { return QString("color:rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()); }

// In a fresh process, before any skin is loaded, every key is unknown:
// the colours read as black.
TEST(CColorFontManager, AnUnknownKeyGivesBlack) {
  // The threadsafe style starts the test program anew for the child, which runs just this test, so
  // a skin loaded by another test cannot be there. The child reports through its exit code: 0 when
  // all three colours are black.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CColorFontManager* manager = CColorFontManager::instance();
        const bool black = manager->getUpColor() == "color:rgb(0, 0, 0);" &&
                           manager->getDownColor() == "color:rgb(0, 0, 0);" &&
                           manager->getLevelColor() == "color:rgb(0, 0, 0);";
        std::exit(black ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CColorFontManager, OneInstanceWhoseColoursFollowTheSkin) {
  CColorFontManager* manager = CColorFontManager::instance();
  EXPECT_EQ(CColorFontManager::instance(), manager);
  EXPECT_EQ(manager->getFontSize(), 10);
  ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  // Every colour differs between the two skins, so a text remembered from the dark one would fail
  // once the light one is on.
  struct Shipped {
    const char *skin, *level, *up, *down;
  } const skins[] = {{"dark", "color:rgb(208, 212, 220);", "color:rgb(255, 59, 59);", "color:rgb(0, 192, 96);"},
                     {"light", "color:rgb(48, 54, 64);", "color:rgb(224, 32, 32);", "color:rgb(0, 138, 62);"}};
  for (const Shipped& s : skins) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(s.skin));
    EXPECT_EQ(manager->getUpColor(), s.up) << s.skin << " with no other call";
    EXPECT_EQ(manager->getDownColor(), s.down) << s.skin;
    EXPECT_EQ(manager->getLevelColor(), s.level) << s.skin;
    EXPECT_EQ(manager->getUpColor(), styleOf(CSkin::Instance()->GetColor("UP")));
  }
}

}  // namespace
