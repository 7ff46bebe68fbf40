#pragma once
// CreditGlobal: the constants every credit page and model shares. Each
// RTSKeyField constant is one object of its own: models recognise a
// column's field by the constant's address, so a copy of its text is not
// that field. Initialised when the library loads; read-only.

#include <QFont>
#include <QString>

namespace CreditGlobal {

// Page types of CreateModuleWidget.
namespace ModuleName {
extern const QString BUY;
extern const QString SELL;
extern const QString CANCEL;
extern const QString MARGIN_BUY;
extern const QString SELLING_TO_REPAYMENT;
extern const QString CASH_REPAYMENT;
extern const QString SHORT_SELL;
extern const QString BUY_SEC_REPAYMENT;
extern const QString SEC_REPAYMENT;
extern const QString INTEREST_REPAYMENT;
extern const QString QUERY_FUND_STOCK;
extern const QString QUERY_ENTRUST;
extern const QString QUERY_DEAL;
extern const QString QUERY_MARGIN_TRADING;
extern const QString QUERY_SHORT_SELLING;
extern const QString QUERY_HISTORY_DEAL;
extern const QString QUERY_HISTORY_ENTRUST;
extern const QString QUERY_ACCOUNT_STATMENT;
extern const QString QUERY_DELIEVERY;
extern const QString QUERY_MARGIN;
extern const QString QUERY_UNDERLYING_SECURITY;
extern const QString QUERY_ASSET_LIABILITY;
extern const QString COLLATERAL_TO_REGULAR;
extern const QString COLLATERAL_TO_CREDIT;
}  // namespace ModuleName

// Gateway function ids for PrepareRequest.
namespace RTSFuncID {
extern const char QueryFund[];
extern const char QueryDesirableFund[];
extern const char QueryFundStock[];
extern const char QueryTradeToday[];
extern const char QueryEntrustToday[];
extern const char QueryMarginTrading[];
extern const char QueryShortSelling[];
extern const char QueryHistoryEntrust[];
extern const char QueryHistoryTrade[];
extern const char QueryUnderlyingSecurity[];
extern const char QuerySummaryToday[];
extern const char QueryAccountStatement[];
extern const char QueryStockInfo[];
extern const char MarginSecuritiesEntrust[];
extern const char CancelEntrust[];
extern const char QueryBalanceSheet[];
extern const char CashRepayment[];
extern const char SecRepayment[];
extern const char QueryCanBuy[];
}  // namespace RTSFuncID

// Request parameter and answer field names; DONOTEXISTED (empty) marks a
// column without an answer field.
namespace RTSKeyField {
#define CREDIT_KEY_FIELD(name, text) extern const char name[];
#include "trade/credit/common/rts_key_fields.inc"
#undef CREDIT_KEY_FIELD
// How many constants there are.
extern const int kCount;
// Every constant in declaration order (the objects themselves).
extern const char* const kAll[];
}  // namespace RTSKeyField

namespace Style {
extern const QString BORDER_RADIUS;
extern const QString BACKGROUND_RED;
extern const QString BACKGROUND_BLUE;
extern const QString FONT_SIZE;
extern const QString FONT_COLOR_WRITE;
extern const QString FONT_COLOR_BLUE;
extern const QString REFRESH_BUTTON;
extern const QString EXPORT_BUTTON;
extern const QString PRINT_BUTTON;
extern const QString BUTTON_CLICKED;
extern const QString BUTTON_NORMAL;
}  // namespace Style

// Cell values of a selection column.
namespace CHECK_STATE {
extern const QString ON;
extern const QString OFF;
extern const QString HIDE;
}  // namespace CHECK_STATE

// The gateway's money-type codes.
namespace CurrencyType {
extern const char RMB[];
extern const char DOLLAR[];
extern const char UKDOLLAR[];
}  // namespace CurrencyType

// Shown for an amount the user hid, and for a value not available.
extern const QString InvisibleTxt;
extern const QString DefaultTxt;

// The pages' font, "Noto Sans CJK SC" at the given size. Qt's font cache
// outlives this plug-in, so the family is never a literal of the library,
// whose data goes when the library is unloaded.
QFont cjkFont(int points, int weight = QFont::Normal);

}  // namespace CreditGlobal
