#include "trade/credit/queries/query_margin_trading_model.h"

#include "trade/credit/common/credit_numbers.h"
#include "trade/shell/translator.h"

namespace {

QString name(const QString& text) { return CTranslator::format(text); }

const QVector<CContractListModel::Column>& columns() {
  static const QVector<CContractListModel::Column> list = {
      {"发生日期:date", "orderdate", nullptr},
      {"币种:string", "moneytype", &CommonTradeModel::parseMoneyType},
      {"委托号:string", "ordersno", nullptr},
      {"合约编号:string", "sno", nullptr},
      {"证券代码:string", "stkcode", nullptr},
      {"证券名称:string", "stkname", &name},
      {"应付融资款余额:double", "fdealbal", nullptr},
      {"应付融资款的当前数:double", "fdealavl", nullptr},
      {"融资预计利息:double", "fexpcetintr", nullptr},
      {"浮动盈亏:double", "profitcost", nullptr},
      {"盈亏成本:double", "profcostprice", nullptr},
      {"到期日期:date", "enddate", nullptr},
      {"系统日期:date", "sysdate", nullptr},
      {"当前融资数量:int", "dstkbal", nullptr},
      {"当日归还金额:double", "creditrepayunfrz", nullptr},
      {"当日归还数量:int", "stkrepayunfrz", nullptr},
      {"当日偿还逾期利息:double", "overduefeeunfrz", nullptr},
      {"当日偿还息费总额:double", "allfeeunfrz", nullptr},
  };
  return list;
}

CContractListModel::Family family() {
  CContractListModel::Family f;
  f.funcid = "420921";
  f.boxTitle = QT_TRANSLATE_NOOP("CContractListModel", "融资展期");
  f.extendDate = "sysdate";
  f.resetEmptiesCache = true;
  f.repay = [](const CContractListModel& model, const QStringList& cells) {
    // Both figures or none: a missing one would make the amount owed look smaller.
    const std::optional<credit::Amount> balance = credit::numberOf(model.cellOf(cells, "fdealbal"));
    const std::optional<credit::Amount> interest = credit::numberOf(model.cellOf(cells, "fexpcetintr"));
    return credit::amountText(balance && interest ? std::optional<credit::Amount>(*balance + *interest) : std::nullopt,
                              2);
  };
  return f;
}

}  // namespace

CQueryMarginTradingModel::CQueryMarginTradingModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                   QWidget* parent, bool withSelection)
    : CContractListModel(trade, session, parent, withSelection, family(), columns()) {}
