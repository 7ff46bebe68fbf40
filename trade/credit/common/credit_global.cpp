#include "trade/credit/common/credit_global.h"

namespace CreditGlobal {

namespace ModuleName {
const QString BUY = QStringLiteral("buy");
const QString SELL = QStringLiteral("sell");
const QString CANCEL = QStringLiteral("cancel");
const QString MARGIN_BUY = QStringLiteral("margin_buy");
const QString SELLING_TO_REPAYMENT = QStringLiteral("sell_sec_repayment");
const QString CASH_REPAYMENT = QStringLiteral("cash_repayment");
const QString SHORT_SELL = QStringLiteral("short_sell");
const QString BUY_SEC_REPAYMENT = QStringLiteral("buy_sec_repayment");
const QString SEC_REPAYMENT = QStringLiteral("sec_repayment");
const QString INTEREST_REPAYMENT = QStringLiteral("interest_repayment");
const QString QUERY_FUND_STOCK = QStringLiteral("query_fund_stock");
const QString QUERY_ENTRUST = QStringLiteral("query_entrust");
const QString QUERY_DEAL = QStringLiteral("query_deal");
const QString QUERY_MARGIN_TRADING = QStringLiteral("query_margin_trading");
const QString QUERY_SHORT_SELLING = QStringLiteral("query_short_selling");
const QString QUERY_HISTORY_DEAL = QStringLiteral("query_history_deal");
const QString QUERY_HISTORY_ENTRUST = QStringLiteral("query_history_entrust");
const QString QUERY_ACCOUNT_STATMENT = QStringLiteral("query_account_statment");
const QString QUERY_DELIEVERY = QStringLiteral("query_delievery");
const QString QUERY_MARGIN = QStringLiteral("query_margin_val");
const QString QUERY_UNDERLYING_SECURITY = QStringLiteral("query_underlying_security");
const QString QUERY_ASSET_LIABILITY = QStringLiteral("query_asset_liability");
const QString COLLATERAL_TO_REGULAR = QStringLiteral("collateral_to_regular");
const QString COLLATERAL_TO_CREDIT = QStringLiteral("collateral_to_credit");
}  // namespace ModuleName

namespace RTSFuncID {
const char QueryFund[] = "420502";
const char QueryDesirableFund[] = "420530";
const char QueryFundStock[] = "420503";
const char QueryTradeToday[] = "420512";
const char QueryEntrustToday[] = "420510";
const char QueryMarginTrading[] = "420921";
const char QueryShortSelling[] = "420923";
const char QueryHistoryEntrust[] = "411511";
const char QueryHistoryTrade[] = "411513";
const char QueryUnderlyingSecurity[] = "420903";
const char QuerySummaryToday[] = "420516";
const char QueryAccountStatement[] = "411521";
const char QueryStockInfo[] = "420421";
const char MarginSecuritiesEntrust[] = "420411";
const char CancelEntrust[] = "420413";
const char QueryBalanceSheet[] = "420920";
const char CashRepayment[] = "420417";
const char SecRepayment[] = "420415";
const char QueryCanBuy[] = "420410";
}  // namespace RTSFuncID

namespace RTSKeyField {
// Arrays, not pointers to literals: the compiler never pools them with
// another text of the same characters.
#define CREDIT_KEY_FIELD(name, text) const char name[] = text;
#include "trade/credit/common/rts_key_fields.inc"
#undef CREDIT_KEY_FIELD

const char* const kAll[] = {
#define CREDIT_KEY_FIELD(name, text) name,
#include "trade/credit/common/rts_key_fields.inc"
#undef CREDIT_KEY_FIELD
};
const int kCount = int(sizeof(kAll) / sizeof(kAll[0]));
}  // namespace RTSKeyField

namespace Style {
const QString BORDER_RADIUS = QStringLiteral("QPushButton{border-radius:2px;border-width:0px;}");
const QString BACKGROUND_RED = QStringLiteral(
    "QPushButton{background-color: #F24950;color:white;}\n"
    "QPushButton:focus{background-color:rgba(242,73,80 ,110);border:none;outline: none;}\n"
    "QPushButton:disabled{background-color:#6E6F75;color:#B4B4B4;}");
const QString BACKGROUND_BLUE = QStringLiteral(
    "QPushButton{background-color: #4A90E2;color:white;}\n"
    "QPushButton:focus{background-color:rgba(74,144,226,110);border-radius:2px;border-width:0px;outline: none;}\n"
    "QPushButton:disabled{background-color:#6E6F75;color:#B4B4B4;}");
const QString FONT_SIZE = QStringLiteral("font-size: 10px;");
const QString FONT_COLOR_WRITE = QStringLiteral("color: rgb(255, 255, 255);");
const QString FONT_COLOR_BLUE = QStringLiteral("color: rgb(48,151,255);");
const QString REFRESH_BUTTON = QStringLiteral(
    "QPushButton{color: #4A90E2;text-align: center;line-height: 14px;border:none;}"
    "QPushButton:hover{nborder:none;color: #4A90E2;background:transparent}");
const QString EXPORT_BUTTON = QStringLiteral(
    "QPushButton{border-image:url(:/images/images/updateFile.png)}\n"
    "QPushButton:hover{border-image:url(:/images/images/updateFile_hover.png)}");
const QString PRINT_BUTTON = QStringLiteral(
    "QPushButton{border-image:url(:/images/images/tablePrintf.png)}\n"
    "QPushButton:hover{border-image:url(:/images/images/tablePrintf_hover.png)}");
const QString BUTTON_CLICKED = QStringLiteral("background-color: rgb(48, 151, 255);");
const QString BUTTON_NORMAL = QStringLiteral("background-color: rgb(255, 255, 255);");
}  // namespace Style

namespace CHECK_STATE {
const QString ON = QStringLiteral("1");
const QString OFF = QStringLiteral("0");
const QString HIDE = QStringLiteral("-1");
}  // namespace CHECK_STATE

namespace CurrencyType {
const char RMB[] = "0";
const char DOLLAR[] = "1";
const char UKDOLLAR[] = "2";
}  // namespace CurrencyType

const QString InvisibleTxt = QStringLiteral("******");
const QString DefaultTxt = QStringLiteral("-");

QFont cjkFont(int points, int weight) {
  QFont font(QString::fromLatin1("Noto Sans CJK SC"), points);
  font.setWeight(weight);
  return font;
}

}  // namespace CreditGlobal
