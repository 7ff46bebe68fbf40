// The factory's pages as the shell shows them, in both shipped skins, to
// tests/screenshots.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QVBoxLayout>
#include <QImage>

#include <memory>

#include "common/controls/zo_trade_page.h"
#include "skin/skin.h"
#include "testing/fake_trade.h"

// Renders seven of the factory's page types under the dark and then the light skin and saves each
// as a PNG. Each page is made with a logged-in fake trade, laid out in a fresh dialog and grabbed
// once shown. Two checks judge the pictures: each must hold enough pixels unlike its corner, and
// the corner colours kept per skin must differ.
extern "C" CZoTradePage* CreateModuleWidget(QString type, QString params, QelmTrade::ITrade* trade);

namespace {

using OrvexSkin::CSkin;

// Pixels of the image that differ from its top-left corner.
int inkPixels(const QImage& image) {
  const QRgb ground = image.pixel(0, 0);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != ground) ++n;
  return n;
}

TEST(CreditScreenshots, TheFactorysPagesInBothSkins) {
  ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  orvex::testing::FakeTrade trade;
  trade.login("120000888");
  QRgb grounds[2] = {0, 0};
  int shown = 0;
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    for (const char* type : {"buy", "batch_selling_to_repayment", "panel_rzmr", "panel_position", "cancel",
                             "query_history_deal", "bank_transfer"}) {
      // In a skinned dialog, as the trade window that embeds it is.
      QDialog host;
      auto* layout = new QVBoxLayout(&host);
      layout->setContentsMargins(0, 0, 0, 0);
      CZoTradePage* page =
          CreateModuleWidget(type, R"({"custid":"120000888","object":"widget","module":"credit"})", &trade);
      ASSERT_TRUE(page) << type;
      // The layout makes the page a child of the dialog, so it is deleted with host at the end of
      // each pass.
      layout->addWidget(page);
      CSkin::Instance()->setStyleSheet(&host);
      host.resize(640, 300);
      host.show();
      QCoreApplication::processEvents();
      const QImage image = host.grab().toImage();
      EXPECT_TRUE(image.save(QString("%1/credit_page_%2_%3.png").arg(SCREENSHOT_DIR, type, skin)));
      EXPECT_GT(inkPixels(image), 500) << type << " shows its texts";
      // Seven types per skin, so shown 0 to 6 lands in grounds[0] and 7 to 13 in grounds[1]; an
      // eighth type with the 7 kept would index past the array.
      grounds[shown / 7] = image.pixel(0, 0);
      ++shown;
    }
  }
  EXPECT_NE(grounds[0], grounds[1]) << "the skins differ";
}

}  // namespace
