#pragma once
// The trade configuration record and its shortcut-key records, kept in
// "wt_config.ini" by WRConfigFile. Texts are UTF-8 byte strings.

#include <cstddef>
#include <cstdint>
#include <string>

namespace QelmTrade {

struct ShortcutKeys {
  std::string sBuy;
  std::string sSell;
  std::string sPosition;
  std::string sEntrust;
  std::string sTrade;
  std::string sCancel;
  std::string sFundStock;
  std::string sAllCancle;
  std::string sBuyCancle;
  std::string sSellCancle;
  std::string sLastedCancle;
  std::string sBuys;
  std::string sSells;
};

struct ShortcutStock : ShortcutKeys {};
struct ShortcutCredit : ShortcutKeys {};

struct MyConfig {
  // DealSetup
  int32_t iBuyPriceType = 0;
  int32_t iSellPriceType = 0;
  int32_t iBuyQty = 0;
  int32_t iSellQty = 0;
  int32_t iWtSucceedClearType = 0;
  int32_t iOnclickPk = 0;
  int32_t iWtLineEditFocusType = 0;
  int32_t iCancleConfirm = 0;
  int32_t iWtPreConfirm = 0;
  int32_t iWtsucceedConfirm = 0;
  int32_t iAutoFc = 0;
  int32_t iBaseCounts = 0;
  int32_t iSplitStrategy = 0;
  int32_t iLimitHigh = 0;
  int32_t iLimitLow = 0;
  int32_t iLimitDesc = 0;
  int32_t iKcAutoFc = 0;
  int32_t iKcBaseCounts = 0;
  int32_t iKcSplitStrategy = 0;
  int32_t iKcLimitHigh = 0;
  int32_t iKcLimitLow = 0;
  int32_t iKcLimitDesc = 0;
  int32_t iKcBuyProtected = 0;
  int32_t iKcSellProtected = 0;
  int32_t iKcBuyPrecent1 = 0;
  int32_t iKcBuyPrecent2 = 0;
  int32_t iKcBuyPrecent3 = 0;
  int32_t iKcSellPrecent1 = 0;
  int32_t iKcSellPrecent2 = 0;
  int32_t iKcSellPrecent3 = 0;
  // SystemConfig
  int32_t isBuyInput = 0;
  int32_t isSellInput = 0;
  std::string isDefaultView;
  int32_t isLockTime = 0;
  int32_t isPreBuyType = 0;
  int32_t isPreSellType = 0;
  int32_t isWtLinkHq = 0;
  int32_t isHqLinkWt = 0;
  int32_t isFontType = 0;
  int32_t isLanguageType = 0;
  int32_t isSkinType = 0;
  // Mode of the trade window built last (0 embedded, 2 independent, 3
  // guest); held by the trader, not kept in the file.
  int32_t wtMode = 0;
  // ShortcutFuncId
  std::string stock;
  std::string credit;
  std::string maccount;
  ShortcutStock shortcutStock;
  ShortcutCredit shortcutCredit;
  // ShortcutMAccount
  std::string sBuy;
  std::string sSell;
  std::string sPosition;
  std::string sEntrust;
  std::string sTrade;
};

// The plain leading members are a contract with the trader.
static_assert(offsetof(MyConfig, iBuyPriceType) == 0);
static_assert(offsetof(MyConfig, iKcSellPrecent3) == 29 * 4);
static_assert(offsetof(MyConfig, isBuyInput) == 30 * 4);
static_assert(offsetof(MyConfig, isDefaultView) == 32 * 4);

}  // namespace QelmTrade
