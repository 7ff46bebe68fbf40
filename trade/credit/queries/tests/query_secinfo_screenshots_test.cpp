// The securities, guarantee and contract pages with the rows of scripted
// answers, on a desktop of their own in both shipped skins. Saved to
// tests/screenshots as credit_secinfo_<page>_<skin>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "skin/skin.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/queries/query_contract_view.h"
#include "trade/credit/queries/query_margin_view.h"
#include "trade/credit/queries/query_underlying_security_view.h"
#include "trade/credit/queries/tests/secinfo_fixture.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using OrvexSkin::CSkin;
using namespace secinfotest;

const char* const kShots[] = {"underlying", "collateral", "margin", "margin_panel", "contract", "capital", "debt"};

void answerAll(ScriptedTrade& trade) {
  trade.answer("420903", ScriptedTrade::generated(12, [](int i) {
                 return QJsonObject{{"market", i % 3 ? "1" : "2"}, {"stkcode", QString::number(600000 + i * 7)},
                                    {"stkname", "浦发银行"}, {"creditfundctrl", i % 4 ? "0" : "1"},
                                    {"creditstkctrl", "0"}, {"marginratefund", ".80"}, {"marginratestk", "1.00"}};
               }));
  trade.answer("420902", ScriptedTrade::generated(9, [](int i) {
                 return QJsonObject{{"market", "1"}, {"stkcode", QString::number(110000 + i)},
                                    {"stkname", QStringLiteral("沪债%1").arg(i + 1)}, {"pledgerate", ".80"},
                                    {"poststr", QString::number(i + 1)}};
               }));
  trade.answer("420911", ScriptedTrade::rows({{{"marginavl", "196468.32"}}}));
  trade.answer("420928", ScriptedTrade::rows({{{"moneytype", "0"}, {"contractno", "HT12000088802"},
                                               {"contractlimit", "365"}, {"begindate", "20260820"},
                                               {"enddate", "20270820"}, {"contractstatus", "0"},
                                               {"creditbal", "800000.00"}, {"fcreditbal", "500000.00"},
                                               {"fcreditrate", ".0835"}, {"dcreditbal", "300000.00"},
                                               {"dcreditrate", ".1035"}}}));
  trade.answer("410523", ScriptedTrade::generated(8, [](int i) {
                 return QJsonObject{{"sno", QString::number(500001 + i)}, {"moneytype", "0"},
                                    {"digestname", "融资买入"}, {"fundeffect", "-1020.50"},
                                    {"fundbal", "148979.50"}, {"stkeffect", "100"}, {"stkbal", "1100"}};
               }));
  trade.answer("420924", ScriptedTrade::generated(8, [](int i) {
                 return QJsonObject{{"sno", QString::number(700001 + i)},
                                    {"creditdebtstype", QString(QChar('a' + i))},
                                    {"direct", QString::number(i % 2)},
                                    {"paykind", QString(QChar('0' + i))},
                                    {"stkcode", "600000"}, {"stkname", "浦发银行"}, {"fundeffect", ".50"},
                                    {"stkeffect", "0"}, {"reladate", "20261218"}, {"moneytype", "0"}};
               }));
}

TEST(CreditSecInfoScreenshots, PagesInBothSkins) {
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    for (const char* skin : {"dark", "light"})
      for (const char* shot : kShots) run.screenshots << QStringLiteral("credit_secinfo_%1_%2").arg(shot, skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1100, 700), run);
    return;
  }
  ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    ScriptedTrade trade;
    trade.login(kCustId, kCreditFund);
    answerAll(trade);
    std::vector<std::unique_ptr<CZoTradePage>> pages;
    auto underlying = std::make_unique<CQueryUnderlyingSecurityView>(&trade, kParams, false);
    auto collateral = std::make_unique<CQueryUnderlyingSecurityView>(&trade, kParams, true);
    collateral->codeEdit()->setText("11");
    pages.push_back(std::move(underlying));
    pages.push_back(std::move(collateral));
    pages.push_back(std::make_unique<CQueryMarginView>(&trade, kParams, false));
    pages.push_back(std::make_unique<CQueryMarginView>(&trade, kParams, true));
    for (int kind : {0, 1, 2}) pages.push_back(std::make_unique<CQueryContractView>(&trade, kParams, kind));
    for (auto& page : pages) {
      CSkin::Instance()->setStyleSheet(page.get());
      page->resize(900, 360);
      page->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
      page->RefreshFormInfo();
    }
    ASSERT_TRUE(trade.waitForAnswers(7));
    QTest::qWait(100);
    for (size_t i = 0; i < pages.size(); ++i) {
      const QImage image = pages[i]->grab().toImage();
      EXPECT_TRUE(image.save(QStringLiteral("%1/credit_secinfo_%2_%3.png").arg(SCREENSHOT_DIR, kShots[i], skin)));
    }
    auto* backed = static_cast<CQueryUnderlyingSecurityView*>(pages[1].get());
    EXPECT_EQ(backed->moreButton()->text(), "没有更多了");
  }
}

}  // namespace
