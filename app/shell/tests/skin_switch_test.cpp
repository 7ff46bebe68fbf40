// Skins and styles of the whole process from a main frame, and a picture of
// the main frame in each shipped skin.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStatusBar>

#include "app/shell/binding_account_dlg.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/tests/frame_fixture.h"
#include "quote/facade/host/orvex_widget.h"
#include "skin/skin.h"
#include "testing/log_capture.h"

using orvex::testing::LogCapture;
using OrvexSkin::CSkin;

namespace {

// Attribute 4024 of the "statusQuote" panel serves as the probe: a test sets it to 7, and a later
// 0 shows that the style switch reached that panel. FrameFixture supplies the facade that the
// frames are built on.
class Skins : public frametest::FrameFixture {
 protected:
  // Reads the probe back. The frame must have a child COrvexWidget named "statusQuote".
  static QJsonValue redraw(CMainFrame& frame) {
    return frame.findChild<Orvex::COrvexWidget*>("statusQuote")->panelAttribute(4024);
  }
};

}  // namespace

TEST_F(Skins, StyleSwitchRedrawsEveryPanelOnlyWhenItTakes) {
  ASSERT_TRUE(CSkin::Instance()->ChangeSkin("dark"));
  CMainFrame frame(*facade, nullptr);
  // A frame with a screen of its own. The switch below is called on the first frame, so a change
  // in this one shows that it goes beyond the frame it was called on.
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  auto* strip = frame.findChild<Orvex::COrvexWidget*>("statusQuote");
  // The attribute belongs to the panel, so the 7s and 0s below mean something only once the panel
  // exists.
  ASSERT_NE(strip->panel(), nullptr);
  strip->setPanelAttribute(4024, 7);
  second.findChild<Orvex::COrvexWidget*>("statusQuote")->setPanelAttribute(4024, 7);
  LogCapture log;
  // An unknown style must leave the panels alone: the 7 set above is still there afterwards.
  frame.OnChangeStyle("no such style");
  EXPECT_EQ(redraw(frame), QJsonValue(7));
  EXPECT_TRUE(frame.updatesEnabled());  // painting is back on after a failed switch
  frame.OnChangeStyle("blue");
  EXPECT_EQ(CSkin::Instance()->styleName(), QString("blue"));
  EXPECT_EQ(redraw(frame), QJsonValue(0));
  EXPECT_EQ(redraw(second), QJsonValue(0));
  EXPECT_TRUE(log.contains("ChangeStyle:from="));
  EXPECT_TRUE(log.contains("ChangeStyle:end"));
}

TEST_F(Skins, SkinSwitchReachesEveryFrame) {
  ASSERT_TRUE(CSkin::Instance()->ChangeSkin("dark"));
  CMainFrame frame(*facade, nullptr);
  // Capturing starts after the switch to "dark", so the two "ChangeSkin:end" lines counted below
  // come from the two OnChangeSkin() calls.
  LogCapture log;
  frame.OnChangeSkin("light");
  EXPECT_EQ(CSkin::Instance()->skinName(), QString("light"));
  EXPECT_TRUE(log.contains("ChangeSkin:from=dark,to=light"));
  frame.OnChangeSkin("no such skin");  // leaves the skin, still repaints
  EXPECT_EQ(CSkin::Instance()->skinName(), QString("light"));
  EXPECT_TRUE(frame.updatesEnabled());
  // One for "light" and one for the unknown skin: a switch that does not take still runs to its
  // end.
  EXPECT_EQ(log.count("ChangeSkin:end"), 2);
}

TEST_F(Skins, ScreenshotOfTheFrameInEachSkin) {
  const QStringList skins = CSkin::Instance()->SupportSkinTypes();
  // The comparison at the end reads images[0] and images[1], so two skins are the least it can
  // work with.
  ASSERT_GE(skins.size(), 2);
  QDir().mkpath(SCREENSHOT_DIR);
  QList<QImage> images;
  for (const QString& skin : skins) {
    // The frame is made anew for each skin, while the skin itself belongs to the process and
    // carries over from the pass before until OnChangeSkin() replaces it.
    CMainFrame frame(*facade, nullptr);
    frame.OnChangeSkin(skin);
    frame.resize(1280, 800);
    frame.show();
    // Lets the pending show, layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage image = frame.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/main_frame_" + skin + ".png"));
    images << image;
    // The phone-binding dialog draws its background and texts by skin keys.
    CBindingAccountDlg binding(0);
    binding.show();
    EXPECT_TRUE(binding.grab().toImage().save(QString(SCREENSHOT_DIR) + "/binding_" + skin +
                                              ".png"));
  }
  EXPECT_NE(images[0], images[1]);  // the skins look different
}

TEST(Languages, UnknownLanguageLeavesNoTranslator) {
  LogCapture log;
  EXPECT_FALSE(CMainFrame::LoadLanguageTranslator("xx_YY"));
  // The list is static and shared by the process. A failed load must add nothing to it, and
  // unloading with an empty list must be harmless.
  EXPECT_TRUE(CMainFrame::m_vecAllTranslator.isEmpty());
  EXPECT_TRUE(log.contains("translate:xx_YY"));
  CMainFrame::UnloadCurrentLanguageTranslator();
  EXPECT_TRUE(CMainFrame::m_vecAllTranslator.isEmpty());
}

// Qt's own texts follow the program's language from Debian's catalogues
// (qttranslations5-l10n); a language without one keeps them.
TEST(Languages, QtsOwnTextsComeInTheProgramsLanguage) {
  // The lambdas translate anew at each call, so the same call shows whichever translators are
  // installed at that moment.
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  const auto open = [] { return QCoreApplication::translate("QFileDialog", "Open"); };
  CMainFrame::LoadLanguageTranslator("zh_CN");
  EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
  EXPECT_EQ(open(), QString::fromUtf8("打开"));
  CMainFrame::LoadLanguageTranslator("xx_YY");
  EXPECT_EQ(cancel(), QString::fromUtf8("取消")) << "kept";
  // Installed translators outlast the test, so they are taken out for the tests that follow.
  CMainFrame::UnloadCurrentLanguageTranslator();
}

