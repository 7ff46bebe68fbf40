// The configuration holder: one instance, replaced by each trading
// interface, kept by a null one; it hands out the trader's own record.
#include <gtest/gtest.h>

#include "common/dialogs/trade_config.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/config_manager.h"

namespace {

// The instance is process-wide, so the test first destroys whatever an earlier test may have left;
// only then does a null init prove that nothing gets built.
TEST(CConfigManager, EachTraderReplacesTheInstanceANullOneKeepsIt) {
  CConfigManager::destroyInstance();
  CConfigManager::initConfig(nullptr);
  EXPECT_EQ(CConfigManager::instance(), nullptr) << "nothing to build from";

  orvex::testing::FakeTrade first, second;
  first.GetConfig()->iWtPreConfirm = 1;
  CConfigManager::initConfig(&first);
  // Kept to show that a later null init leaves this very object in place. It must not be
  // dereferenced once initConfig has run with the second trader.
  CConfigManager* held = CConfigManager::instance();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->getAllConfig(), first.GetConfig());
  EXPECT_EQ(held->getDealSetup()->iWtPreConfirm, 1) << "the trader's record itself";
  EXPECT_EQ(held->getSystemConfig(), first.GetConfig());
  EXPECT_EQ(held->getShortCutConfig(), first.GetConfig());

  CConfigManager::initConfig(nullptr);
  EXPECT_EQ(CConfigManager::instance(), held);
  CConfigManager::initConfig(&second);
  ASSERT_NE(CConfigManager::instance(), nullptr);
  EXPECT_EQ(CConfigManager::instance()->getAllConfig(), second.GetConfig());
  CConfigManager::destroyInstance();
  EXPECT_EQ(CConfigManager::instance(), nullptr);
  // Destroying with nothing held must leave the null as it is.
  CConfigManager::destroyInstance();
  EXPECT_EQ(CConfigManager::instance(), nullptr);
}

}  // namespace
