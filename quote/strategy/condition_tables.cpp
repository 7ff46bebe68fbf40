// The condition tables, built by the static initialisers of this unit in
// row order: the data items, then the pattern groups in their number order.
#include "quote/strategy/condition_tables.h"

#include <QObject>

namespace Orvex {

namespace {

// An empty unit does not go through tr and is stored as a null QString, for which isEmpty() is
// true; "股东权益比" is such a row.
CustCon item(const char* name, short id, short cls, short sub, const char* unit) {
  return CustCon{QObject::tr(name), id, cls, sub, unit[0] ? QObject::tr(unit) : QString()};
}

// The three numbers have the same type, so the compiler does not notice a swap. In
// pattern("低档横盘末期弓形线", 10, 26, 1) the id is 10, the trend 26 and the category 1.
CleKLine pattern(const char* name, short id, short trend, short category) {
  return CleKLine{QObject::tr(name), id, trend, category};
}

// Ids have gaps and are not sorted throughout: id 40 sits in row 35, and id 73 comes before 72 and
// 71. Rows must therefore be found by id, never by using the id as an index. Captions are no key
// either, since "资本公积金" stands under both 15 and 30.
QVector<CustCon> buildCustCon() {
  return {
      item("总股本", 0, 0, 0, "万股"),        item("流通股本", 1, 0, 0, "万股"),
      item("发起人法人股", 2, 0, 0, "万股"),  item("法人股", 3, 0, 0, "万股"),
      item("B股", 4, 0, 0, "万股"),           item("H股", 5, 0, 0, "万股"),
      item("职工股", 6, 0, 0, "万股"),        item("总市值", 7, 0, 0, "万元"),
      item("流通值", 8, 0, 0, "万元"),        item("总资产", 9, 0, 0, "千元"),
      item("流动资产", 10, 0, 0, "千元"),     item("无形资产", 11, 0, 0, "千元"),
      item("长期投资", 12, 0, 0, "千元"),     item("流动负债", 13, 0, 0, "千元"),
      item("长期负债", 14, 0, 0, "千元"),     item("资本公积金", 15, 0, 0, "千元"),
      item("其它利益", 16, 0, 0, "千元"),     item("营业利益", 17, 0, 0, "千元"),
      item("投资收益", 18, 0, 0, "千元"),     item("补贴收入", 19, 0, 0, "千元"),
      item("营业外收支", 20, 0, 0, "千元"),   item("损益调整", 21, 0, 0, "千元"),
      item("净利益", 22, 0, 0, "千元"),       item("未分配利益", 23, 0, 0, "千元"),
      item("净资产", 24, 0, 0, "千元"),       item("每股净资产", 25, 0, 0, "元"),
      item("每股公积金", 26, 0, 0, "元"),     item("每股未分配", 27, 0, 0, "元"),
      item("每股收益", 28, 0, 0, "元"),       item("股东权益比", 29, 0, 0, ""),
      item("资本公积金", 30, 0, 0, "千元"),   item("主营收入", 31, 0, 0, "千元"),
      item("利益总额", 32, 0, 0, "千元"),     item("税后利益", 33, 0, 0, "千元"),
      item("净益率", 34, 0, 0, "%"),          item("现价", 40, 1, 0, "元"),
      item("最高", 41, 1, 0, "元"),           item("最低", 42, 1, 0, "元"),
      item("今开", 43, 1, 0, "元"),           item("昨收", 44, 1, 0, "元"),
      item("总手", 45, 1, 0, "手"),           item("总金额", 46, 1, 0, "元"),
      item("涨幅", 47, 1, 0, "%"),            item("振幅", 48, 1, 0, "%"),
      item("市盈率", 50, 1, 0, "倍"),         item("换手率", 51, 1, 0, "%"),
      item("量比", 52, 1, 0, "倍"),           item("上市交易天数", 60, 2, 1, "天"),
      item("KDJ中的J值", 61, 2, 1, ""),       item("RSI指标值", 62, 2, 1, ""),
      item("DMI中的ADX值", 63, 2, 1, ""),     item("WR指标", 64, 2, 1, ""),
      item("VR指标值", 65, 2, 1, ""),         item("倒锤线", 70, 2, 2, ""),
      item("红三兵", 73, 2, 2, ""),           item("金针探底", 74, 2, 2, ""),
      item("钳子底", 72, 2, 2, ""),           item("曙光初现", 75, 2, 2, ""),
      item("阳包阴", 71, 2, 2, ""),           item("一阳三线", 76, 2, 2, ""),
      item("起涨首日", 77, 2, 2, ""),         item("做交易", 78, 2, 2, ""),
      item("短线追涨", 79, 2, 2, ""),         item("多空能量", 80, 2, 2, ""),
      item("操盘BS点", 81, 2, 2, ""),         item("暴涨启动", 82, 2, 2, ""),
      item("时机关注", 83, 2, 2, ""),         item("五里三金", 84, 2, 2, ""),
  };
}

// The row position is part of the condition code that FindCleKLine takes apart, so inserting,
// removing or moving a row changes the meaning of every code behind it. Id 15 is not used: code 10
// gives id 14 and code 11 gives id 16. New rows keep the old codes valid only at the end of a
// table.
QVector<CleKLine> buildKLine1() {
  return {
      pattern("低档多条并列阳线", 4, 2, 0),     pattern("低档多条并列阴线", 5, 2, 0),
      pattern("低档横盘中剑形线", 6, 10, 0),    pattern("低档横盘中弓形线", 7, 10, 0),
      pattern("低档横盘下跳大阳线", 8, 10, 0),  pattern("低档横盘上跳大阴线", 9, 10, 0),
      pattern("低档横盘末期弓形线", 10, 26, 1), pattern("低档横盘该期剑形线", 11, 26, 1),
      pattern("低档横盘末大阳突破", 12, 26, 1), pattern("小幅盘落后大阳向上", 13, 34, 1),
      pattern("低档横盘末期红三兵", 14, 10, 1), pattern("低档急跌三大阴", 16, 32, 2),
      pattern("三空阴线", 17, 32, 2),           pattern("低档急跌下跳十字星", 18, 32, 2),
      pattern("低档急跌下跳剑形线", 19, 32, 2), pattern("低档急跌下跳弓形线", 20, 32, 2),
      pattern("低档急跌后尽头阴线", 21, 32, 2), pattern("低档急跌后独阳线", 22, 32, 2),
      pattern("低档急跌后独阴线", 23, 32, 2),   pattern("低档急跌后阳包阴", 24, 32, 2),
      pattern("低档急跌后包容阴线", 25, 32, 2), pattern("低档急跌后阴孕阳", 26, 32, 2),
      pattern("低档急跌后阴孕阴", 27, 32, 2),   pattern("低档急跌阴孕十字星", 28, 32, 2),
      pattern("低档急跌阴孕弓形线", 29, 32, 2), pattern("低档急跌阴孕剑形线", 30, 32, 2),
      pattern("低档急跌后切入线", 31, 32, 2),   pattern("低档急跌后阴夹阳", 32, 32, 2),
      pattern("低档急跌后上拉线", 33, 32, 2),   pattern("低档急跌连拉剑形线", 34, 32, 2),
      pattern("低档二次狙击性阳线", 35, 2, 2),
  };
}

// Id 52 is left out, so the distance between row and id changes inside the table: code 113 gives
// id 51 and code 114 gives id 53. The category changes from 3 to 4 at that same row.
QVector<CleKLine> buildKLine2() {
  return {
      pattern("上档盘整后大阳突破", 38, 1, 3), pattern("跳高一字线后不补缺", 39, 1, 3),
      pattern("二次高开阳线", 40, 1, 3),       pattern("跳空攀援线", 41, 1, 3),
      pattern("渐大三连阳", 42, 5, 3),         pattern("上升中跳高十字星", 43, 5, 3),
      pattern("上升中跳高剑形线", 44, 5, 3),   pattern("上升中跳高弓形线", 45, 5, 3),
      pattern("上升中小压迫线", 46, 5, 3),     pattern("上升中伪阴线", 47, 5, 3),
      pattern("上升中阳包阴", 48, 5, 3),       pattern("上升中归顺线", 49, 5, 3),
      pattern("上升中上拉线", 50, 5, 3),       pattern("上升中阳孕阴", 51, 5, 3),
      pattern("上升中切入线", 53, 5, 4),       pattern("上升中阳孕阳", 54, 5, 4),
      pattern("上升中并阳线", 55, 5, 4),       pattern("上升中滑行线", 56, 5, 4),
      pattern("上升三连击", 57, 5, 4),         pattern("上升三法", 58, 5, 4),
      pattern("上升跳空三法", 59, 5, 4),       pattern("超越覆盖压迫线", 60, 5, 4),
      pattern("上升中途受阻红三兵", 61, 5, 4), pattern("上升中途思考红三兵", 62, 5, 4),
      pattern("上升中途阴夹阳", 63, 5, 4),     pattern("上升中途阳包阳", 64, 5, 4),
      pattern("上升中途伪阳线", 65, 5, 4),
  };
}

// Trend and category are set row by row, and one does not follow from the other. In category 6 the
// ids 77 to 79 have trend 25 and 80 to 82 have trend 1; in category 7 only 84, 85 and 88 have
// trend 27.
QVector<CleKLine> buildKLine3() {
  return {
      pattern("高档多条并列阳线", 68, 1, 5),   pattern("高档多根并列阴线", 69, 1, 5),
      pattern("反击滑行线", 70, 1, 5),         pattern("高档横盘上跳大阴线", 71, 1, 5),
      pattern("高档横盘中弓形线", 72, 1, 5),   pattern("高档横盘中剑形线", 73, 1, 5),
      pattern("滑行线接滑行线", 74, 1, 5),     pattern("见顶三鸦", 75, 1, 5),
      pattern("高档盘整末剑形线", 77, 25, 6),  pattern("高档盘整末大阴", 78, 25, 6),
      pattern("高档盘整末黑三兵", 79, 25, 6),  pattern("小幅盘升后大阴", 80, 1, 6),
      pattern("暴跌三鸦", 81, 1, 6),           pattern("炮楼顶", 82, 1, 6),
      pattern("高档急升三大阳", 84, 27, 7),    pattern("三空阳线", 85, 27, 7),
      pattern("高档弃十字星", 86, 1, 7),       pattern("高档弃弓形线", 87, 1, 7),
      pattern("高档弃吊劲线", 88, 27, 7),      pattern("高档尽头阳线", 89, 1, 7),
      pattern("绝顶独阴线", 90, 1, 7),         pattern("绝顶独阳线", 91, 1, 7),
      pattern("高档跳空滑行线", 92, 1, 7),     pattern("高档阴包阳", 93, 1, 7),
      pattern("高档最后包容阳线", 94, 1, 7),   pattern("高档阴包阴", 95, 1, 7),
      pattern("高档阴包剑形线", 96, 1, 7),     pattern("高档阳孕阴", 97, 1, 7),
      pattern("高档阳孕阳", 98, 1, 7),         pattern("高档阳孕十字星", 99, 1, 7),
      pattern("高档阳孕吊颈线", 100, 1, 7),    pattern("高档覆盖线", 101, 1, 7),
      pattern("高档阳夹阴", 102, 1, 7),        pattern("高档下拖线", 103, 1, 7),
      pattern("高档二次狙击阴线", 104, 1, 7),
  };
}

// The ids run without a gap here, so the id is 108 plus the row. The last row is 27, which makes
// 327 the highest code that finds a pattern, the one with id 135.
QVector<CleKLine> buildKLine4() {
  return {
      pattern("下档盘整大阴突破", 108, 10, 8), pattern("跳水一字线后不补缺", 109, 10, 8),
      pattern("二次跳空阴线", 110, 6, 8),      pattern("跳空滑行线", 111, 6, 8),
      pattern("渐大三连阴", 112, 6, 8),        pattern("下跌中跳水十字星", 113, 6, 8),
      pattern("下跌中跳水弓形线", 114, 6, 8),  pattern("下跌中跳水剑形线", 115, 6, 8),
      pattern("下跌中小奉承线", 116, 6, 8),    pattern("下跌中伪阳线", 117, 6, 8),
      pattern("下跌中阴包阳", 118, 6, 8),      pattern("下跌中反叛线", 119, 6, 8),
      pattern("下跌中下拖线", 120, 6, 8),      pattern("下跌中阴孕阳", 121, 6, 8),
      pattern("下跌中覆盖线", 122, 6, 9),      pattern("下跌中阴孕阴", 123, 6, 9),
      pattern("下跌中并阳线", 124, 6, 9),      pattern("下跌中并阴线", 125, 6, 9),
      pattern("下跌中攀援线", 126, 6, 9),      pattern("下降三连击", 127, 6, 9),
      pattern("下降三法", 128, 6, 9),          pattern("下降跳空三法", 129, 6, 9),
      pattern("超越切入奉承线", 130, 6, 9),    pattern("下跌中受阻黑三兵", 131, 6, 9),
      pattern("下跌中思考黑三兵", 132, 6, 9),  pattern("下跌中阳夹阴", 133, 6, 9),
      pattern("下跌中阴包阴", 134, 6, 9),      pattern("下跌中伪阴线", 135, 6, 9),
  };
}

// The group numbers are the hundreds of a condition code and must match those in
// CleKLineGroupName. The tables are defined further down, but the extern declarations in the
// header already make them known here.
const QVector<CleKLine>* groupTable(int group) {
  switch (group) {
    case 0: return &g_pCleKLine1;
    case 1: return &g_pCleKLine2;
    case 2: return &g_pCleKLine3;
    case 3: return &g_pCleKLine4;
    default: return nullptr;
  }
}

}  // namespace

// Defined in building order: one unit, so they initialise in this order.
const QVector<CustCon> g_nCustCon = buildCustCon();
// A const object at namespace scope is normally private to its unit; the extern declarations in
// the included header give these tables external linkage. The language sets no order between the
// initialisers of different units, so static initialisers elsewhere must not count on filled
// tables.
const QVector<CleKLine> g_pCleKLine1 = buildKLine1();
const QVector<CleKLine> g_pCleKLine2 = buildKLine2();
const QVector<CleKLine> g_pCleKLine3 = buildKLine3();
const QVector<CleKLine> g_pCleKLine4 = buildKLine4();

// The result is a row position, not an id: id 40 gives 35, and the unused id 49 gives -1 after a
// full pass over the rows.
int CustConIndex(int id) {
  for (int i = 0; i < g_nCustCon.size(); ++i) {
    if (g_nCustCon[i].id == id)
      return i;
  }
  return -1;
}

// The pointer leads into a constant table that is never resized, so it stays valid while the
// library is loaded. The caller must not delete it.
const CustCon* FindCustCon(int id) {
  const int i = CustConIndex(id);
  return i < 0 ? nullptr : &g_nCustCon[i];
}

const CleKLine* FindCleKLine(int code) {
  // This test has to come first because division truncates towards zero: -5 / 100 is 0 and -5 %
  // 100 is -5, so the code would select group 0 and pass the upper row check with a negative
  // index.
  if (code < 0)
    return nullptr;
  // Code 105 splits into group 1 and row 5, which is the pattern with id 43. Code 131 gives null,
  // because group 1 has only 27 rows. The two digits for the row limit a table to 100 rows.
  const QVector<CleKLine>* table = groupTable(code / 100);
  const int row = code % 100;
  return table && row < table->size() ? &(*table)[row] : nullptr;
}

// The caption is translated anew on each call, while the names in the tables keep the text they
// got when they were built.
QString CleKLineGroupName(int group) {
  switch (group) {
    case 0: return QObject::tr("低进定式");
    case 1: return QObject::tr("高进定式");
    case 2: return QObject::tr("高出定式");
    case 3: return QObject::tr("低出定式");
    default: return QString();
  }
}

}  // namespace Orvex
