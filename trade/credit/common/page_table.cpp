#include "trade/credit/common/page_table.h"

#include <QCoreApplication>

#include "trade/credit/common/credit_global.h"

namespace credit {
namespace {

using After = PageRow::After;
namespace Name = CreditGlobal::ModuleName;

QString entrustArgs(int bs, int creditType, bool batch) {
  return QStringLiteral("buySell=%1, creditType=%2, batch=%3")
      .arg(bs)
      .arg(creditType)
      .arg(batch ? QStringLiteral("true") : QStringLiteral("false"));
}

PageRow entrust(const QString& type, int bs, int creditType, bool batch) {
  return {type, QStringLiteral("CEntrustWidget"), entrustArgs(bs, creditType, batch)};
}

PageRow panelForm(const char* type, int bs, int creditType, const char* title) {
  return {QLatin1String(type), QStringLiteral("CEntrustView"), entrustArgs(bs, creditType, false), After::PanelForm,
          title};
}

PageRow page(const QString& type, const char* pageClass, const char* arguments, const char* windowTitle = nullptr) {
  return {type, QLatin1String(pageClass), QString::fromUtf8(arguments),
          windowTitle ? After::WindowTitle : After::Nothing, windowTitle};
}

QVector<PageRow> makeTable() {
  return {
      entrust(Name::BUY, 0, 0, false),
      entrust(Name::SELL, 1, 0, false),
      entrust(Name::MARGIN_BUY, 0, 1, false),
      entrust(Name::SELLING_TO_REPAYMENT, 1, 1, false),
      entrust(Name::SHORT_SELL, 1, 2, false),
      entrust(Name::BUY_SEC_REPAYMENT, 0, 2, false),
      // The batch sell-to-repay name is not made from its single sibling.
      entrust(QStringLiteral("batch_buy"), 0, 0, true),
      entrust(QStringLiteral("batch_sell"), 1, 0, true),
      entrust(QStringLiteral("batch_margin_buy"), 0, 1, true),
      entrust(QStringLiteral("batch_selling_to_repayment"), 1, 1, true),
      entrust(QStringLiteral("batch_short_sell"), 1, 2, true),
      entrust(QStringLiteral("batch_buy_sec_repayment"), 0, 2, true),
      panelForm("panel_buy", 0, 0, QT_TRANSLATE_NOOP("QObject", "普通买入")),
      panelForm("panel_sell", 1, 0, QT_TRANSLATE_NOOP("QObject", "普通卖出")),
      panelForm("panel_rzmr", 0, 1, QT_TRANSLATE_NOOP("QObject", "融资买入")),
      panelForm("panel_mqhk", 1, 1, QT_TRANSLATE_NOOP("QObject", "卖券还款")),
      panelForm("panel_mqhq", 0, 2, QT_TRANSLATE_NOOP("QObject", "买券还券")),
      panelForm("panel_rqmc", 1, 2, QT_TRANSLATE_NOOP("QObject", "融券卖出")),
      page(Name::CANCEL, "CEntrustTodayView", "embedded=false, cancelPage=true, panel=false"),
      page(Name::QUERY_ENTRUST, "CEntrustTodayView", "embedded=false, cancelPage=false, panel=false"),
      page(QStringLiteral("panel_entrust"), "CEntrustTodayView", "embedded=false, cancelPage=false, panel=true",
           QT_TRANSLATE_NOOP("QObject", "当日委托(信用)")),
      page(Name::QUERY_FUND_STOCK, "CQueryAssetStockView", "embedded=false, creditPositions=true, panel=false"),
      page(QStringLiteral("panel_position"), "CQueryAssetStockView", "embedded=true, creditPositions=true, panel=true",
           QT_TRANSLATE_NOOP("QObject", "持仓(信用)")),
      page(Name::QUERY_DEAL, "CTradeTodayView", "embedded=false, panel=false"),
      page(QStringLiteral("panel_trade"), "CTradeTodayView", "embedded=false, panel=true",
           QT_TRANSLATE_NOOP("QObject", "当日成交(信用)")),
      page(Name::QUERY_MARGIN_TRADING, "CQueryMarginTradingView", "withExtension=true"),
      page(Name::QUERY_SHORT_SELLING, "CQueryShortSellingView", "withExtension=true"),
      page(Name::QUERY_HISTORY_ENTRUST, "CHistoryTradeView", "title=历史委托, panel=false"),
      page(Name::QUERY_HISTORY_DEAL, "CHistoryTradeView", "title=历史成交, panel=false"),
      page(QStringLiteral("extend_result"), "CHistoryTradeView", "title=展期申请结果, panel=false"),
      page(QStringLiteral("query_pre_credit"), "CHistoryTradeView", "title=预约申请查询, panel=false"),
      page(QStringLiteral("query_reserve_result"), "CHistoryTradeView", "title=预约结果查询, panel=false"),
      page(QStringLiteral("query_reserve_extend_result"), "CHistoryTradeView", "title=预约展期申请查询, panel=false"),
      page(Name::QUERY_ACCOUNT_STATMENT, "CHistoryTradeView", "title=对账单, panel=false"),
      page(Name::QUERY_DELIEVERY, "CHistoryTradeView", "title=交割单, panel=false"),
      page(QStringLiteral("panel_delievery"), "CHistoryTradeView", "title=交割单, panel=true",
           QT_TRANSLATE_NOOP("QObject", "交割单(信用)")),
      page(Name::QUERY_UNDERLYING_SECURITY, "CQueryUnderlyingSecurityView", "collateral=false"),
      page(QStringLiteral("query_backed_security"), "CQueryUnderlyingSecurityView", "collateral=true"),
      page(Name::CASH_REPAYMENT, "CRepaymentView", "mode=RZ"),
      page(Name::INTEREST_REPAYMENT, "CRepaymentView", "mode=RQ"),
      page(Name::SEC_REPAYMENT, "CCollateralAndRepaymentView", "mode=XQHQ"),
      page(Name::COLLATERAL_TO_REGULAR, "CCollateralAndRepaymentView", "mode=DBZC"),
      page(Name::COLLATERAL_TO_CREDIT, "CCollateralAndRepaymentView", "mode=DBZR"),
      page(Name::QUERY_ASSET_LIABILITY, "BalanceView", ""),
      page(Name::QUERY_MARGIN, "CQueryMarginView", "panel=false"),
      page(QStringLiteral("panel_margin"), "CQueryMarginView", "panel=true", QT_TRANSLATE_NOOP("QObject", "保证金")),
      page(QStringLiteral("new_stock"), "CNewStock", ""),
      page(QStringLiteral("query_contract"), "CQueryContractView", "kind=0"),
      page(QStringLiteral("query_capital_detail"), "CQueryContractView", "kind=1"),
      page(QStringLiteral("query_debt_detail"), "CQueryContractView", "kind=2"),
      page(QStringLiteral("credit_todate"), "CQueryToDateCreditView", ""),
      page(QStringLiteral("pre_credit"), "CCreditPreApplyView", ""),
      page(QStringLiteral("bank_transfer"), "CBankTransfer", ""),
  };
}

}  // namespace

const QVector<PageRow>& pageTable() {
  static const QVector<PageRow> table = makeTable();
  return table;
}

}  // namespace credit
