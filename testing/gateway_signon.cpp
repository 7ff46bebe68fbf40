#include "testing/gateway_signon.h"

#include <QJsonDocument>
#include <QVector>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

struct Row {
  const char *fund, *client, *system, *asset, *branch, *branchNo, *branchId, *bank, *server, *node, *main,
      *sign;
};

struct Customer {
  const char *account, *custCode, *cif, *name, *cuacct;
  QVector<Row> rows;
};

const QVector<Customer>& customers() {
  static const QVector<Customer> list = {
      {SignOnNames::kUnified, "000011000801", "CIF801", "统一客户", "1100110000801",
       {{"1100110000801", "000011000801", "3", "0", "北京营业部", "1100", "11", "1001", "4005", "3", "0", "1"},
        {"1100110000802", "000011000802", "3", "7", "上海营业部", "1200", "12", "2002", "2", "2", "0", "1"},
        {"1100110000803", "000011000803", "3", "0", "深圳营业部", "1300", "13", " ", "1", "", "0", "1"},
        {"1100110000804", "000011000804", "3", "0", "北京营业部", "1100", "11", "1001", "1", "1", "0", "0"},
        {"1100110000805", "000011000805", "3", "0", "北京营业部", "1100", "11", "1001", "1", "1", "1", "1"},
        {"1100110000806", "000011000806", "9", "0", "北京营业部", "1100", "11", "1001", "1", "1", "0", "1"}}},
      {SignOnNames::kUnsigned, "000011000901", "CIF901", "未签约客户", "1100110000901",
       {{"1100110000901", "000011000901", "3", "0", "北京营业部", "1100", "11", "1001", "1", "1", "0", "0"},
        {"1100110000902", "000011000902", "3", "7", "北京营业部", "1100", "11", "1001", "1", "1", "0", "0"}}},
      {SignOnNames::kPlain, "000120000888", "CIF888", "普通客户", "1300120000888",
       {{"1300120000888", "000120000888", "3", "0", "深圳营业部", "1300", "13", "3003", "5", "2", "0", "1"},
        {"1300120000889", "000120000888", "3", "7", "深圳营业部", "1300", "13", "3004", "6", "2", "0", "1"}}},
      // The several-branch account: an ordinary row in each of its branches.
      {SignOnNames::kSeveralBranches, "000130000888", "CIF130", "多营业部客户", "1100130000888",
       {{"1100130000888", "000130000888", "3", "0", "北京营业部", "1100", "11", "1005", "7", "2", "0", "1"},
        {"1200130000888", "000130000889", "3", "0", "上海营业部", "1200", "12", "2005", "7", "2", "0", "1"}}},
  };
  return list;
}

QString listText(const QJsonArray& rows) { return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)); }

// The answer object of the "uc" and "zhlc" services.
Reply service(const QJsonArray& rows) {
  Reply r;
  r.object = QJsonObject{{"callStatus", true}, {"reponseListFirst", listText(rows)}};
  return r;
}

Reply serviceFailure(const QString& msg) {
  Reply r = Reply::failure(-1, msg);
  r.object = QJsonObject{{"callStatus", false}, {"errorInfo", msg}};
  return r;
}

const Customer* byAccount(const QString& account) {
  for (const Customer& c : customers())
    if (account == QLatin1String(c.account)) return &c;
  return nullptr;
}

const Customer* byCustCode(const QString& code) {
  for (const Customer& c : customers())
    if (code == QLatin1String(c.custCode)) return &c;
  return nullptr;
}

const Row* byFund(const QString& fund) {
  for (const Customer& c : customers())
    for (const Row& row : c.rows)
      if (fund == QLatin1String(row.fund) || fund == QString::number(QString::fromLatin1(row.fund).right(10).toInt()))
        return &row;
  return nullptr;
}

const Row* byClient(const QString& client) {
  for (const Customer& c : customers())
    for (const Row& row : c.rows)
      if (client == QLatin1String(row.client)) return &row;
  return nullptr;
}

QString ticketOf(const Customer& c) { return QStringLiteral("TICKET-") + QLatin1String(c.custCode); }
QString unifiedPasswordOf(const Customer& c) { return QStringLiteral("YHZX-") + QLatin1String(c.custCode); }

Reply preLogin(const QJsonObject&, GatewayAccountData&) {
  Reply r;
  r.data.append(QJsonObject{{"validate_code", QStringLiteral("VC-0001")},
                            {"hard_info", QStringLiteral("HARD-0001")},
                            {"randno", QStringLiteral("RAND-0001")}});
  return r;
}

Reply unifiedPassword(const QJsonObject& request, GatewayAccountData&) {
  for (const Customer& c : customers()) {
    if (requestText(request, "yhzx_ticket") != ticketOf(c)) continue;
    if (requestText(request, "password") != QLatin1String(SignOnNames::kPassword))
      return Reply::failure(-823, QStringLiteral("密码错误"));
    Reply r;
    r.data.append(QJsonObject{{"yhzx_password", unifiedPasswordOf(c)}});
    return r;
  }
  return Reply::failure(-823, QStringLiteral("认证票据无效"));
}

Reply ticket(const QJsonObject& request, GatewayAccountData&) {
  const Customer* c = byAccount(requestText(request, "ACCT_CODE"));
  if (!c) return serviceFailure(QStringLiteral("客户不存在"));
  return service(QJsonArray{QJsonObject{{"SECRECT_KEY", ticketOf(*c)},
                                        {"USER_CODE", QStringLiteral("UC") + QLatin1String(c->custCode)}}});
}

Reply token(const QJsonObject& request, GatewayAccountData&) {
  const Customer* c = byAccount(requestText(request, "ACCT_CODE"));
  if (!c || requestText(request, "PASSWORD") != unifiedPasswordOf(*c)) return serviceFailure(QStringLiteral("统一认证密码错误"));
  return service(QJsonArray{QJsonObject{{"USER_TOKEN", QStringLiteral("TOKEN-") + QLatin1String(c->custCode)},
                                        {"TOKEN_SERIAL_NO", QStringLiteral("SERIAL-") + QLatin1String(c->custCode)},
                                        {"CIF_ACCOUNT", QLatin1String(c->cif)},
                                        {"CUST_CODE", QLatin1String(c->custCode)},
                                        {"CUACCT_CODE", QLatin1String(c->cuacct)},
                                        {"CUST_FNAME", QString::fromUtf8(c->name)}}});
}

Reply accounts(const QJsonObject& request, GatewayAccountData&) {
  const Customer* c = byCustCode(requestText(request, "client_id"));
  if (!c || requestText(request, "user_token") != QStringLiteral("TOKEN-") + QLatin1String(c->custCode))
    return serviceFailure(QStringLiteral("令牌无效"));
  QJsonArray rows;
  for (const Row& row : c->rows)
    rows.append(QJsonObject{{"asset_prop", row.asset}, {"bank_no", row.bank}, {"branch_id", row.branchId},
                            {"branch_name", QString::fromUtf8(row.branch)}, {"branch_no", row.branchNo},
                            {"busin_account", row.fund}, {"businsys_id", row.system}, {"cif_account", c->cif},
                            {"client_id", row.client}, {"client_name", QString::fromUtf8(c->name)},
                            {"cust_property", "0"}, {"kx_clearchange_flag", "0"}, {"kx_main_flag", row.main},
                            {"kx_serverid", row.server}, {"kx_sysnodeid", row.node}, {"kx_tradechange_flag", "0"},
                            {"organ_flag", "0"}, {"sign_flag", row.sign}, {"en_entrust_way", "F"}, {"node_id", "1"},
                            {"kx_banktype", "0"}});
  return service(rows);
}

// The credit book's holder accounts as the holder query lists them.
void appendCreditHolders(const CreditBook& book, QJsonArray& rows) {
  for (const QJsonValue& value : book.holders) {
    const QJsonObject holder = value.toObject();
    rows.append(QJsonObject{{"exchange_type", holder.value("market")}, {"asset_prop", "1"},
                            {"fundid", book.fullFundid}, {"stock_account", holder.value("secuid")},
                            {"open_date", "20200102"}, {"acode_account", ""}, {"kx_hgtright_kind", ""},
                            {"kx_secucls", ""}});
  }
}

// Holder accounts: one per market of the trade side's codes (6, 3, 4, 1);
// the customer of the credit book gets its credit holders too.
Reply holders(const QJsonObject& request, GatewayAccountData& a) {
  const Row* row = byClient(requestText(request, "custid"));
  if (!row) return serviceFailure(QStringLiteral("客户不存在"));
  const QString asset = QLatin1String(row->asset) == QLatin1String("7") ? QStringLiteral("1") : QStringLiteral("0");
  QJsonArray rows;
  for (const char* market : {"6", "3", "4", "1"})
    rows.append(QJsonObject{{"exchange_type", market}, {"asset_prop", asset}, {"fundid", row->fund},
                            {"stock_account", QStringLiteral("H%1-%2").arg(QLatin1String(market), QLatin1String(row->client))},
                            {"open_date", "20200102"}, {"acode_account", ""}, {"kx_hgtright_kind", ""},
                            {"kx_secucls", ""}});
  if (requestText(request, "custid") == a.credit.clientCode) appendCreditHolders(a.credit, rows);
  return service(rows);
}

Reply bankCode(const QJsonObject&, GatewayAccountData&) {
  Reply r;
  r.object = QJsonObject{{"errCode", "null"},
                         {"resultListStr", listText(QJsonArray{QJsonObject{{"bankcode", " "}},
                                                               QJsonObject{{"bankcode", "6222"}},
                                                               QJsonObject{{"bankcode", "7333"}}})}};
  return r;
}

Reply tradePassword(const QJsonObject& request, GatewayAccountData&) {
  const Row* row = byClient(requestText(request, "CUST_CODE"));
  if (!row) return serviceFailure(QStringLiteral("客户不存在"));
  return service(QJsonArray{QJsonObject{{"PASSWORD", QStringLiteral("TRD-") + QLatin1String(row->client)},
                                        {"SM3_PASSWORD", QStringLiteral("SM3-") + QLatin1String(row->client)}}});
}

// The fund-account query 10201063 ("inter_account"): the plain customer's
// one branch; the several-branch account's three rows (systems 3, 3, 76);
// no row for any other account.
Reply fundAccounts(const QJsonObject& request, GatewayAccountData&) {
  const QString account = requestText(request, "inter_account");
  auto row = [](const char* system, const char* name, const char* organ) {
    return QJsonObject{{"businsys_id", system}, {"branch_name", QString::fromUtf8(name)}, {"organ_no", organ}};
  };
  Reply r;
  if (account == QLatin1String(SignOnNames::kPlain)) {
    r.data.append(row("3", "深圳营业部", "1300"));
  } else if (account == QLatin1String(SignOnNames::kSeveralBranches)) {
    r.data.append(row("3", "北京营业部", "1100"));
    r.data.append(row("3", "上海营业部", "1200"));
    r.data.append(row("76", "深圳营业部", "1300"));
  }
  return r;
}

// The login log 410308: taken, nothing to say.
Reply loginLog(const QJsonObject&, GatewayAccountData&) {
  Reply r;
  r.data.append(QJsonObject{{"msgok", QStringLiteral("ok")}});
  return r;
}

}  // namespace

std::map<QString, GatewayAccount::Handler> signOnHandlers(GatewayAccount::Handler serverId) {
  // Server ids of the credit accounts only: the ordinary ones keep the
  // server of their account row.
  auto servers = [serverId](const QJsonObject& request, GatewayAccountData& a) {
    const Row* row = byFund(requestText(request, "inputid"));
    if (!row) return serverId(request, a);
    if (QLatin1String(row->asset) != QLatin1String("7")) return Reply::failure(-410312, QStringLiteral("资金账号不存在"));
    Reply r;
    r.data.append(QJsonObject{{"serverid", QStringLiteral("S") + QLatin1String(row->server)},
                              {"fundid", requestText(request, "inputid")}});
    return r;
  };
  return {{"822", preLogin},         {"823", unifiedPassword}, {"W12100001", ticket},
          {"W12100000", token},      {"10201094", accounts},   {"300060115001", holders},
          {"200080410601", bankCode}, {"W12101003", tradePassword}, {"410312", servers},
          {"10201063", fundAccounts}, {"410308", loginLog}};
}

}  // namespace orvex::testing
