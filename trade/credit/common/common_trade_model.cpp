/*
 * Builds a page's grid from its column specs, keeps that grid in step with what is reported, and
 * turns answer codes into translated texts. Reports go out through dataUpdated, and the
 * constructor connects this signal back to the model itself, so that a failure reported from
 * anywhere resets the paging and empties the grid. Query status and session are shared with the
 * subclasses; an error answer or a lost session puts the status back to 0 so that a new query can
 * start. The parse functions keep no state and translate at each call.
 */
#include "trade/credit/common/common_trade_model.h"

#include <QCoreApplication>
#include <QHash>
#include <QVector>
#include <QWidget>
#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// Free functions have no tr(), so the class's context is named here; the texts in the tables below
// are the lookup keys for it.
QString trModel(const char* text) { return QCoreApplication::translate("CommonTradeModel", text); }

// One code's text from a table; `fallback` (untranslated) otherwise.
QString lookup(const QHash<QString, const char*>& table, const QString& code, const char* fallback) {
  auto found = table.constFind(code);
  return trModel(found == table.constEnd() ? fallback : found.value());
}

struct TypeWord {
  CreditGrid::DataType type;
  const char* empty;
};

// An unknown or missing word gives a text column with an empty default. "double" and "percent" are
// both decimal columns but differ in the default, "0.00" against "".
TypeWord typeWord(const QString& word) {
  static const QHash<QString, TypeWord> words = {
      {"int", {CreditGrid::IntegerType, "0"}},   {"double", {CreditGrid::DecimalType, "0.00"}},
      {"percent", {CreditGrid::DecimalType, ""}}, {"bool", {CreditGrid::CheckType, ""}},
      {"string", {CreditGrid::TextType, ""}},    {"bs", {CreditGrid::TextType, ""}},
      {"check", {CreditGrid::TextType, "0"}}};
  return words.value(word, {CreditGrid::TextType, ""});
}

// Title and type word of a spec; a spec without ":" is a text column
// titled with the whole spec.
QPair<QString, QString> splitSpec(const QString& spec) {
  const int colon = spec.indexOf(QLatin1Char(':'));
  if (colon < 0) return {spec, QString()};
  // Only the part up to a further colon is the type word: "a:check:b" gives the title "a" and the
  // word "check".
  return {spec.left(colon), spec.mid(colon + 1).section(QLatin1Char(':'), 0, 0)};
}

// A one-character market code's text in a translation context.
QString marketName(const QString& market, const char* context) {
  static const QHash<QString, const char*> names = {{"1", "沪A"}, {"2", "深A"},     {"5", "沪港通市场"},
                                                    {"9", "特别转让"}, {"D", "沪B"}, {"H", "深B"},
                                                    {"J", "开放式基金"}, {"T", "OTC市场"}};
  // A code that is empty or longer than one character is looked up as a null string, which the
  // table lacks, and so ends on the error text. Case counts: "H" is found, "h" is not.
  auto found = names.constFind(market.size() == 1 ? market : QString());
  return QCoreApplication::translate(context, found == names.constEnd() ? "市场类型解析错误" : found.value());
}

}  // namespace

CommonTradeModel::CommonTradeModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent)
    : m_pTrade(trade), m_pSession(session), m_pParent(parent) {
  // Connected before anyone outside can connect, and Qt calls directly connected slots in
  // connection order, so the grid is already empty when a page hears of the failure.
  connect(this, &CommonTradeModel::dataUpdated, this, &CommonTradeModel::dropRowsOfAFailure);
}

void CommonTradeModel::dropRowsOfAFailure(int count, const QString& text) {
  // A -3 with an empty text is how changeSession clears the caption, so it does not count as a
  // failure.
  const bool failure = count == -1 || (count == -3 && !text.isEmpty());
  if (!failure) {
    m_failure = false;  // a new query, a count, or the session gone
    return;
  }
  m_failure = true;
  if (!m_pGridModel) return;
  // The paging too: what is asked after a failure is a list from its top.
  resetQuery();
  // The base resetQuery does nothing, so the grid is emptied here as well, whatever a subclass's
  // override has already done.
  m_pGridModel->m_rowCount = 0;
  m_pGridModel->updateGrid();
}

void CommonTradeModel::reportRefusal() {
  // Reported before the box opens, so the caption and the emptied grid are in place while the user
  // reads it.
  emit dataUpdated(-3, QCoreApplication::translate("CZoDialog", "请求失败!"));
  CZoDialog::requestError();
}

CommonTradeModel::~CommonTradeModel() {
  m_pTrade = nullptr;
  m_pSession = nullptr;
  // The grid model is created without a QObject parent, so nothing else would free it. Trader and
  // session are only let go of, being owned elsewhere.
  delete m_pGridModel;
  qInfo("CommonTradeModel destroyed!");
}

void CommonTradeModel::initGridModle() {
  // The grid is built once: a second call returns here, and columns added after the first do not
  // reach it.
  if (m_vecHeadNames.isEmpty() || m_pGridModel) return;
  m_pGridModel = new ComDataModel();
  QStringList headers;
  QList<CreditGrid::DataType> types;
  for (const QString& spec : m_vecHeadNames) {
    const auto parts = splitSpec(spec);
    // The temporary UTF-8 buffer lives until the end of this statement, long enough for the
    // translation to read it.
    headers << trModel(parts.first.toUtf8().constData());
    types << typeWord(parts.second).type;
  }
  m_pGridModel->setHeaderList(headers, Qt::Horizontal);
  m_pGridModel->setDataType(types);
  m_pGridModel->setFieldDecimals(getAllServerColumns());
}

int CommonTradeModel::getColumnIndexByName(const QString& title) const {
  for (int i = 0; i < m_vecHeadNames.size(); ++i)
    if (splitSpec(m_vecHeadNames[i]).first == title) return i;
  return -1;
}

QString CommonTradeModel::getColumnNameByIndex(int index) const {
  if (index < 0 || index >= m_vecHeadNames.size()) return QString();
  return splitSpec(m_vecHeadNames[index]).first;
}

QStringList CommonTradeModel::getAllColumns() const {
  QStringList columns;
  for (const QString& spec : m_vecHeadNames) {
    const auto parts = splitSpec(spec);
    columns << trModel(parts.first.toUtf8().constData()) + QLatin1Char(':') + parts.second;
  }
  return columns;
}

QStringList CommonTradeModel::getAllServerColumns() const {
  QStringList fields;
  // A null field still takes its place as "", because setFieldDecimals matches fields to columns
  // by position.
  for (const char* field : m_vecFieldNames) fields << QString::fromUtf8(field ? field : "");
  return fields;
}

void CommonTradeModel::changeSession(QelmTrade::ILoginSession* session, bool keepRows) {
  m_pSession = session;
  // Changing to another session leaves the status, the caption and the rows as they are.
  if (session) return;
  m_nQueryStatus = 0;
  if (keepRows || !m_pGridModel) return;
  // The empty text makes this no failure, so dropRowsOfAFailure leaves the rows alone and the next
  // two lines have to empty the grid.
  emit dataUpdated(-3, QString());
  m_pGridModel->m_rowCount = 0;
  m_pGridModel->updateGrid();
}

void CommonTradeModel::handleRspErr(const QelmTrade::IResponse* response, const QString& tag) {
  Q_UNUSED(tag);
  // Set before the report, so a slot that reacts to it by starting a query is not held back by the
  // old status. A null response ends the query silently.
  m_nQueryStatus = 0;
  if (!response) return;
  if (response->errorcode() == -9999)
    emit dataUpdated(-1, QString());
  else
    emit dataUpdated(-3, QString::fromUtf8(response->errmsg() ? response->errmsg() : ""));
}

void CommonTradeModel::checkRspStatus(const QelmTrade::IResponse*, QString) {}

void CommonTradeModel::logRequest(const QelmTrade::IRequest* request, QString tag) {
  // The parameter's default is null, hence the second check below. Of the request's parameters
  // only this one is logged.
  const char* funcid = request ? request->GetStringParam("funcid", nullptr) : nullptr;
  qInfo().noquote() << "Request:" + tag + QString::fromUtf8(funcid ? funcid : "");
}

void CommonTradeModel::logResponse(const QelmTrade::IResponse* response, QString tag) {
  qInfo().noquote() << "Response: " + tag + QString::number(response ? response->funcid() : 0);
}

void CommonTradeModel::setMinSynID(int id) {
  if (id > 0) m_nMinSynId = id;
}

QString CommonTradeModel::selectMarket(const QelmTrade::IResponse* response) {
  const int count = response ? response->GetArraySize() : 0;
  QVector<QVector<QString>> rows;
  QStringList markets;
  // rows and markets are filled in step, so the number the dialog returns for a row also picks its
  // market code.
  for (int i = 0; i < count; ++i) {
    const QString market = answerText(response, i, "market");
    rows.append({CreditGlobal::CHECK_STATE::OFF, answerText(response, i, "stkcode"),
                 answerText(response, i, "stkname"), marketName(market, "CreditFunc")});
    markets << market;
  }
  if (markets.isEmpty()) return QString();
  if (markets.size() < 2) return markets.first();
  XSelectDialog dialog(false, nullptr);
  dialog.setData(rows);
  // Blocks in a nested event loop until the user closes the dialog. The answer is not read again
  // afterwards; the codes were copied above.
  dialog.exec();
  const int chosen = dialog.getValue();
  // A choice outside the list falls back to the first security's market.
  return markets.value(chosen >= 0 && chosen < markets.size() ? chosen : 0);
}

QString CommonTradeModel::parseMarket(const QString& market) { return marketName(market, "CommonTradeModel"); }

QString CommonTradeModel::parseMoneyType(const QString& type) {
  static const char* const names[] = {"人民币", "美元", "港币"};
  // toInt gives 0 for a text that is no number, so an empty type reads as 人民币, while "3" gives
  // 未知货币.
  const int code = type.toInt();
  return trModel(code >= 0 && code <= 2 ? names[code] : "未知货币");
}

QString CommonTradeModel::parseOrderStatus(const QString& status) {
  // Several codes can share one text, such as "1" and "B", so the text cannot be turned back into
  // its code.
  static const QHash<QString, const char*> names = {
      {"0", "未报"},     {"1", "正报"},     {"2", "已报"},     {"3", "已报待撤"}, {"4", "部成待撤"},
      {"5", "部撤"},     {"6", "已撤"},     {"7", "部成"},     {"8", "已成"},     {"9", "废单"},
      {"A", "待报"},     {"B", "正报"},     {"C", "大宗未报"}, {"D", "大宗已报"}, {"E", "大宗已撤"},
      {"F", "大宗作废"}, {"G", "已确认"},   {"H", "固收未报"}, {"I", "固收正报"}, {"J", "固收已报"},
      {"K", "固收已成"}, {"L", "固收待撤"}, {"M", "固收已撤"}, {"N", "固收废单"}};
  return lookup(names, status, "委托状态解析错误");
}

QString CommonTradeModel::parseTradeStatus(const QString&) { return trModel("成交"); }

QString CommonTradeModel::getDefaultData(const QString& type) { return QString::fromUtf8(typeWord(type).empty); }

// Only the exact text "0" allows; an empty flag counts as 不允许.
QString CommonTradeModel::parseCtrl(const QString& flag) { return trModel(flag == "0" ? "允许" : "不允许"); }

QString CommonTradeModel::parseDecimal(const QString& number) {
  // ".5" becomes "0.5"; "-.5" and an empty text stay as they are.
  return number.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + number : number;
}

QString CommonTradeModel::parseBSFlag(const QString& flag) { return CreditFunc::parseBSFlag(flag); }

QString CommonTradeModel::parseTradeDigest(char code) {
  static const char* const names[] = {"普通买入",     "融资买入",     "普通卖出",     "融券卖出",
                                      "买券还券",     "现券还券",     "余券划转",     "担保物转入",
                                      "担保物转出",   "追加融资平仓", "追加融券平仓", "清偿融资平仓",
                                      "清偿融券平仓", "合约融资平仓", "合约融券平仓", "追加强制卖出",
                                      "清偿强制卖出", "合约强制卖出", "清偿现券还券", "合约现券还券",
                                      "卖券还款"};
  // Capitals are folded first, so 'C' becomes 'c', index 2, 普通卖出. The bounds below must match the
  // 21 names, 'a' to 'u'; a longer table needs a later last letter.
  const char lower = (code >= 'A' && code <= 'Z') ? static_cast<char>(code - 'A' + 'a') : code;
  if (lower < 'a' || lower > 'u') return QString();
  return trModel(names[lower - 'a']);
}

QString CommonTradeModel::parseTradeType(const QString& type) {
  static const char* const names[] = {"普通成交", "撤单成交", "废单", "内部撤单", "撤单废单"};
  // Only the first character decides, so "12" reads like "1". An empty type gives the null
  // character, which lies below '0' and ends on "--".
  const QChar first = type.isEmpty() ? QChar() : type.at(0);
  if (first < QLatin1Char('0') || first > QLatin1Char('4')) return QStringLiteral("--");
  return trModel(names[first.unicode() - '0']);
}

QString CommonTradeModel::parseMatchType(const QString& type) {
  if (type == "0") return trModel("成交");
  if (type == "1") return trModel("撤单");
  return QString();
}

QString CommonTradeModel::parseMatchStatus(const QString& status) {
  if (status == "0" || status == "1" || status == "3") return trModel("成交");
  if (status == "2" || status == "4") return trModel("废单");
  // An unknown status is shown as it came, whereas parseMatchType gives an empty text for an
  // unknown type.
  return status;
}

// The two numberings run crosswise: host 1 is trade "1", but host 0 is trade "2".
// marketCodeTradeToHost is the inverse for these two only; "5" becomes -1 and would come back as
// "-1".
QString CommonTradeModel::marketCodeHostToTrade(const int& market) {
  if (market == 1) return QStringLiteral("1");
  if (market == 0) return QStringLiteral("2");
  return QStringLiteral("-1");
}

int CommonTradeModel::marketCodeTradeToHost(const QString& market) {
  if (market == "2") return 0;
  if (market == "1") return 1;
  return -1;
}
