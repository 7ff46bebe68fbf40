/*
 * Describes the short-selling contract list as data for CContractListModel, which does the
 * querying, paging and extending. columns() gives the table layout and family() the request and
 * extension settings; the constructor hands both to the base and adds no state of its own.
 */
#include "trade/credit/queries/query_short_selling_model.h"

#include "trade/credit/common/credit_func.h"
#include "trade/shell/translator.h"

namespace {

QString name(const QString& text) { return CTranslator::format(text); }

// Built at the first call and kept for the rest of the program, so the returned reference stays
// valid. A null third member means that the column has no converter.
const QVector<CContractListModel::Column>& columns() {
  static const QVector<CContractListModel::Column> list = {
      {"发生日期:date", "orderdate", nullptr},
      {"委托号:string", "ordersno", nullptr},
      {"合约编号:string", "sno", nullptr},
      {"交易市场:string", "market", &CommonTradeModel::parseMarket},
      {"股东代码:string", "secuid", nullptr},
      {"证券代码:string", "stkcode", nullptr},
      {"证券名称:string", "stkname", &name},
      {"应偿还融券总数量:int", "dstkbal", nullptr},
      {"应偿还融券当前数量:int", "dstkavl", nullptr},
      {"最新价:double", "lastprice", nullptr},
      {"最新市值:double", "mktval", nullptr},
      {"融券成本:double", "buycost", nullptr},
      {"融券费用:double", "expcetintr", nullptr},
      {"浮动盈亏:double", "profitcost", nullptr},
      {"盈亏成本:double", "profcostprice", nullptr},
      {"到期日期:date", "enddate", nullptr},
      {"系统日期:date", "sysdate", nullptr},
      {"当日归还数量:int", "stkrepayunfrz", nullptr},
      {"当日息费偿还总额:double", "allfeeunfrz", nullptr},
      {"累计已释放金额:double", "releseamt", nullptr},
      {"当日已释放金额:double", "releseamtunfrz", nullptr},
  };
  return list;
}

CContractListModel::Family family() {
  CContractListModel::Family f;
  f.funcid = "420923";
  f.extraParams = {{"secuid", QString()}, {"market", QString()}, {"stkcode", QString()}};
  // The macro only marks the text for translation and yields the untranslated literal.
  f.boxTitle = QT_TRANSLATE_NOOP("CContractListModel", "展期");
  f.extendDate = "orderdate";
  f.resetEmptiesCache = false;
  // The cell is looked up by field name because its position varies: the fee is column 12 without
  // the selection column and 13 with it. An amount of ".5" becomes "0.5".
  f.repay = [](const CContractListModel& model, const QStringList& cells) {
    return CreditFunc::addZero(model.cellOf(cells, "expcetintr"));
  };
  return f;
}

}  // namespace

CQueryShortSellingModel::CQueryShortSellingModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                 QWidget* parent, bool withSelection)
    : CContractListModel(trade, session, parent, withSelection, family(), columns()) {}
