/*
 * Holds the key names as character arrays, each spelled like its constant. DealSetup and
 * SystemConfig match INI groups of the same name, while the Shortcut names are shared by the four
 * shortcut groups. The tables in wr_config_file.cpp pick a constant by the name of its MyConfig or
 * ShortcutKeys member, so renaming one side alone stops the build. Changing only the text
 * compiles, but values saved under the old key are then no longer found and the defaults apply.
 */
#pragma once
// Key names of the trade configuration file "wt_config.ini".

namespace WT {

namespace DealSetup {
// Declared for other users of the file; the record does not carry them.
inline constexpr char iSaveStrategy[] = "iSaveStrategy";
inline constexpr char iBuyType[] = "iBuyType";
inline constexpr char iSellType[] = "iSellType";
inline constexpr char iBuyRatioType[] = "iBuyRatioType";
inline constexpr char iSellRatioType[] = "iSellRatioType";

// From here to the end of the namespace, each key is loaded as an integer into the MyConfig field
// of the same name.
inline constexpr char iBuyPriceType[] = "iBuyPriceType";
inline constexpr char iSellPriceType[] = "iSellPriceType";
inline constexpr char iBuyQty[] = "iBuyQty";
inline constexpr char iSellQty[] = "iSellQty";
inline constexpr char iWtSucceedClearType[] = "iWtSucceedClearType";
inline constexpr char iOnclickPk[] = "iOnclickPk";
inline constexpr char iWtLineEditFocusType[] = "iWtLineEditFocusType";
// The spelling is part of the stored key, so correcting it would lose the saved choice.
inline constexpr char iCancleConfirm[] = "iCancleConfirm";
inline constexpr char iWtPreConfirm[] = "iWtPreConfirm";
inline constexpr char iWtsucceedConfirm[] = "iWtsucceedConfirm";
inline constexpr char iAutoFc[] = "iAutoFc";
inline constexpr char iBaseCounts[] = "iBaseCounts";
inline constexpr char iSplitStrategy[] = "iSplitStrategy";
// High and low are loaded one by one and not compared, so code using them cannot count on their
// order.
inline constexpr char iLimitHigh[] = "iLimitHigh";
inline constexpr char iLimitLow[] = "iLimitLow";
inline constexpr char iLimitDesc[] = "iLimitDesc";
// The iKc keys are settings of their own: iKcAutoFc does not fall back to iAutoFc when it is
// missing.
inline constexpr char iKcAutoFc[] = "iKcAutoFc";
inline constexpr char iKcBaseCounts[] = "iKcBaseCounts";
inline constexpr char iKcSplitStrategy[] = "iKcSplitStrategy";
inline constexpr char iKcLimitHigh[] = "iKcLimitHigh";
inline constexpr char iKcLimitLow[] = "iKcLimitLow";
inline constexpr char iKcLimitDesc[] = "iKcLimitDesc";
inline constexpr char iKcBuyProtected[] = "iKcBuyProtected";
inline constexpr char iKcSellProtected[] = "iKcSellProtected";
inline constexpr char iKcBuyPrecent1[] = "iKcBuyPrecent1";
inline constexpr char iKcBuyPrecent2[] = "iKcBuyPrecent2";
inline constexpr char iKcBuyPrecent3[] = "iKcBuyPrecent3";
inline constexpr char iKcSellPrecent1[] = "iKcSellPrecent1";
inline constexpr char iKcSellPrecent2[] = "iKcSellPrecent2";
inline constexpr char iKcSellPrecent3[] = "iKcSellPrecent3";
}  // namespace DealSetup

namespace SystemConfig {
// The keys down to isTrade_Info are in no table, so loading and saving the record passes them by.
inline constexpr char isCanBank[] = "isCanBank";
inline constexpr char isCanFindBank[] = "isCanFindBank";
inline constexpr char isCanOpenFund[] = "isCanOpenFund";
inline constexpr char isCanOption[] = "isCanOption";
inline constexpr char isCanPlanTrade[] = "isCanPlanTrade";
inline constexpr char isCanFindPlan[] = "isCanFindPlan";
inline constexpr char isUpdateYybIni[] = "isUpdateYybIni";
inline constexpr char isTrade_Info[] = "isTrade_Info";

// Despite the prefix, the keys from here on are not limited to 0 and 1: the integers among them
// accept any int.
inline constexpr char isBuyInput[] = "isBuyInput";
inline constexpr char isSellInput[] = "isSellInput";
// The one key of this group that the record holds as text.
inline constexpr char isDefaultView[] = "isDefaultView";
inline constexpr char isLockTime[] = "isLockTime";
inline constexpr char isPreBuyType[] = "isPreBuyType";
inline constexpr char isPreSellType[] = "isPreSellType";
inline constexpr char isWtLinkHq[] = "isWtLinkHq";
inline constexpr char isHqLinkWt[] = "isHqLinkWt";
inline constexpr char isFontType[] = "isFontType";
inline constexpr char isLanguageType[] = "isLanguageType";
inline constexpr char isSkinType[] = "isSkinType";
}  // namespace SystemConfig

namespace Shortcut {
// These three belong to the group "ShortcutFuncId".
inline constexpr char stock[] = "stock";
inline constexpr char credit[] = "credit";
inline constexpr char maccount[] = "maccount";
// sBuy to sTrade are used under three groups: ShortcutStock, ShortcutCredit and ShortcutMAccount.
inline constexpr char sBuy[] = "sBuy";
inline constexpr char sSell[] = "sSell";
inline constexpr char sPosition[] = "sPosition";
inline constexpr char sEntrust[] = "sEntrust";
inline constexpr char sTrade[] = "sTrade";
// From here on, the keys are used under ShortcutStock and ShortcutCredit only.
inline constexpr char sCancel[] = "sCancel";
inline constexpr char sFundStock[] = "sFundStock";
inline constexpr char sAllCancle[] = "sAllCancle";
inline constexpr char sBuyCancle[] = "sBuyCancle";
inline constexpr char sSellCancle[] = "sSellCancle";
inline constexpr char sLastedCancle[] = "sLastedCancle";
// A separate key from sBuy, as sSells is from sSell.
inline constexpr char sBuys[] = "sBuys";
inline constexpr char sSells[] = "sSells";
}  // namespace Shortcut

}  // namespace WT
