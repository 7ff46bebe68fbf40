// The account caption bar above a credit panel with its account list open,
// on a desktop of its own, in both shipped skins: credit_caption_bar_<skin>.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "skin/skin.h"
#include "testing/fake_trade.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/zo_caption_bar.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;

// Builds a credit page with its caption bar in a frameless panel and saves two pictures for each
// skin: the panel with the account list closed, then the screen with the list open. The test below
// has two roles. Outside the virtual desktop it only names the four expected pictures and runs
// itself again on a new desktop; inside, it sets up the credit module and passes each skin to
// shootBar.
void shootBar(const QString& skin) {
  orvex::testing::FakeTrade trade;
  for (const char* id : {"120000888", "130000888"}) {
    QelmTrade::ILoginSession* session = trade.login(id);
    // Login 130000888 gets the credit account 130000889. The bar starts on the last account, so
    // that number is the one expected in the list below.
    session->GetUserInfo()->credit_fundid = QByteArray(id).replace("888", "889").toStdString();
  }
  QWidget panel;
  panel.setWindowFlags(Qt::FramelessWindowHint);
  panel.resize(560, 220);
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* page = new CCreditPage(&trade, R"({"needRefresh":true})", &panel);
  page->setWindowTitle("当日委托");
  auto* body = new QLabel("委托列表", page);
  body->setAlignment(Qt::AlignCenter);
  QWidget* caption = page->GetCaption();
  // GetCaption returns a widget without a parent, so the panel is made its owner here.
  caption->setParent(&panel);
  layout->addWidget(caption);
  layout->addWidget(page, 1);
  CSkin::Instance()->setStyleSheet(&panel);
  // The panel's client colour, as the page editor's panels show it.
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, CSkin::Instance()->GetColor("PanelClient"));
  panel.setPalette(palette);
  panel.setAutoFillBackground(true);
  panel.move(20, 120);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, orvex::testing::kEventMs)) << "the caption panel shown";
  auto* bar = static_cast<CZoCaptionBar*>(caption);
  EXPECT_EQ(bar->form().accounts->currentText(), "130000889(信)");
  QTest::qWait(200);
  EXPECT_TRUE(panel.grab().save(QString("%1/credit_caption_bar_closed_%2.png").arg(SCREENSHOT_DIR, skin)));
  bar->form().accounts->showPopup();
  QTest::qWait(300);
  // The open list is a window of its own that panel.grab() would not contain, so the screen is
  // grabbed. The area from (10, 60) to (610, 360) surrounds the panel, which covers (20, 120) to
  // (580, 340).
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 10, 60, 600, 300);
  EXPECT_TRUE(shot.save(QString("%1/credit_caption_bar_%2.png").arg(SCREENSHOT_DIR, skin)));
  bar->form().accounts->hidePopup();
}

TEST(CaptionBarScreenshots, TheListOpenInBothSkins) {
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    run.screenshots << "credit_caption_bar_dark" << "credit_caption_bar_light" << "credit_caption_bar_closed_dark"
                    << "credit_caption_bar_closed_light";
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(800, 500), run);
    return;
  }
  // Grabbing the screen needs a real X display; a platform such as offscreen would not give these
  // pictures.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credit::setUpModule();
  credittest::shootInBothSkins([&](const char* skin) { shootBar(skin); });
}

}  // namespace
