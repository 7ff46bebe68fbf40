// Trade settings that say nothing: an empty "wt/wt_config.ini", one of
// random bytes, and a folder in its place. The demo account logs in, the
// credit tab's 买入 page gets an order, and 限价买入 asks "委托" before the
// gateway sees anything; declined, nothing goes. A damaged file is set
// aside and named in the log. Seen from outside: windows, the log, the
// gateway's lines, the home folder.
#include <QDir>
#include <QFileInfo>

#include "app/tests/credit_tab_flow.h"
#include "testing/damaged_store.h"
#include "testing/test_files.h"

namespace {

class TradeSettingsFlow : public credittest::CreditTabFlow {};

}  // namespace

TEST_P(TradeSettingsFlow, TheOrderIsConfirmedBeforeItGoes) {
  const QString kind = QString::fromLatin1(GetParam());
  const QString folder = QDir(host.home()).filePath("wt");
  const QString path = QDir(folder).filePath("wt_config.ini");
  if (kind == "folder") {
    ASSERT_TRUE(QDir().mkpath(path + "/inner"));
  } else {
    orvex::testing::writeFile(path, kind == "empty" ? QByteArray() : QByteArray("x"));
    if (kind == "random") orvex::testing::damageFile(path, orvex::testing::Damage::RandomBytes);
  }

  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_NO_FATAL_FAILURE(fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("200")));
  const QRect trade = tradeArea(*frame);
  desktop.saveScreenshot(QStringLiteral("e2e_trade_settings_") + kind + "_filled", trade);

  const int out = host.output().size();
  ASSERT_TRUE(desktop.click(buyForm(*frame).order));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  EXPECT_FALSE(host.output().mid(out).contains(QStringLiteral("credit order "))) << "sent before the question";
  ASSERT_TRUE(confirm) << "no confirmation" << qPrintable(desktop.describeWindows())
                       << qPrintable(host.output().mid(out).right(3000));
  desktop.waitForStill(confirm->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_trade_settings_") + kind + "_confirm", confirm->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs)) << qPrintable(desktop.describeWindows());
  orvex::testing::settle(500);
  EXPECT_FALSE(host.output().mid(out).contains(QStringLiteral("credit order "))) << "declined: nothing sent";

  const QStringList kept = orvex::testing::keptAside(folder, "wt_config.ini");
  if (kind == "empty") {
    EXPECT_TRUE(kept.isEmpty()) << "an empty file holds nothing to keep";
  } else {
    ASSERT_EQ(kept.size(), 1) << qPrintable(QDir(folder).entryList().join(' '));
    EXPECT_TRUE(host.log().contains(kept.first())) << "the log names where it went";
    EXPECT_TRUE(QFileInfo(path).isFile()) << "the shipped settings took its place";
  }
  quit();
}

INSTANTIATE_TEST_SUITE_P(Files, TradeSettingsFlow, ::testing::Values("empty", "random", "folder"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
