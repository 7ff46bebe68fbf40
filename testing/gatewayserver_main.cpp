// gatewayserver: the loopback trading gateway as a small program, for
// running the terminal on one machine. Speaks with the build's test keys
// (the containers in bin/rts/crt), serves the small deterministic account
// of testing/gateway_account.h on 127.0.0.1 (an ephemeral port, or the one
// given as the first argument), prints "port <n>" on its first line, then
// "links ready <n>" whenever the number of hand-shaken links changes, and
// serves until SIGINT or SIGTERM. Request texts are never printed; a
// cancel (410413) prints "cancel order <order number>", today's orders of
// the ordinary account (410510) "ordinary today orders"; the credit
// book's fund list (420530) "credit funds <balance>", a bank transfer
// (410605) "bank transfer <kind> <amount>" and today's transfers (410608
// without "sno") "today transfers <count>"; an extension application
// (420434) "extend contract <contract number>", a short-selling
// reservation (11360031) "reservation <code> <quantity>", a new-share
// subscription (420411) "ipo subscription <code> <quantity>", a batch of
// them (410338) "ipo batch <count>"; the credit order entry's stock
// information (420421) "stock info <code>" and an order (420411 of a code
// that is no new share) "credit order <code> <quantity> <price>"; today's
// credit orders (420510, or 420414 for the cancelable ones) "today orders
// <funcid> <rows the book lists> (<how many are 已撤> cancelled)" and a
// credit cancel (420413) "cancel credit order <order number>"; a cash
// repayment (420417, 420419 of one contract) "repayment <funcid> <amount>"
// and the amount due (420913) "amount due <fpaybal> financing <balance>"; each
// accepted securities repayment or collateral transfer (420415, 410427)
// "collateral order <funcid> <bsflag> <code> <quantity> credit <held>
// ordinary <held>" with the two accounts' holdings of the code after it.
// ORVEX_GATEWAY_ROWS "<funcid>=<rows>,..." makes those answers (to a
// request for no one security) that many rows long; each such answer prints "answer <funcid> <bytes> bytes in
// <pieces> pieces". ORVEX_GATEWAY_DROP_FIELDS "<funcid>=<field>|<field>,..."
// leaves those fields out of every row of the function's answers.
// ORVEX_GATEWAY_FIELD_TEXTS "<funcid>=<field>:<text>|<field>:<text>,..."
// gives those fields that text in every row of the function's answers.
// ORVEX_GATEWAY_ORDER_PRICE "<ordersno>=<price>,..." gives those of the
// ordinary account's today orders that price. ORVEX_GATEWAY_REFUSE
// "<funcid>=<stkcode>|<stkcode>,..." answers the function's requests for
// those securities with an error.

#include "testing/credit_ipo_answers.h"
#include "testing/credit_repay_answers.h"
#include "testing/credit_today_answers.h"
#include "testing/gateway_account.h"
#include "testing/gateway_server.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

void printTransfer(orvex::testing::GatewayServer& server, const QJsonObject& r) {
  using orvex::testing::requestText;
  const QString funcid = requestText(r, "funcid");
  const orvex::testing::CreditBook book = server.account().data().credit;
  if (funcid == QLatin1String("410605"))
    std::printf("bank transfer %s %s\n", qPrintable(requestText(r, "banktrantype")), qPrintable(requestText(r, "tranamt")));
  else if (funcid == QLatin1String("420530"))
    std::printf("credit funds %s\n", qPrintable(book.cash.value(QStringLiteral("fundbal")).toString()));
  else if (requestText(r, "sno").isEmpty())
    std::printf("today transfers %d\n", int(book.bankTransfers.size()));
}

// The rows the book lists for a today's-orders query and how many of them
// are cancelled (已撤).
void printTodayOrders(orvex::testing::GatewayServer& server, const QJsonObject& r) {
  using orvex::testing::requestText;
  const QString funcid = requestText(r, "funcid");
  const QJsonArray rows = orvex::testing::creditTodayRows(server.account().data().credit, requestText(r, "fundid"),
                                                          funcid == QLatin1String("420414"));
  int cancelled = 0;
  for (const QJsonValue& row : rows) cancelled += row.toObject().value("orderstatus").toString() == QLatin1String("6");
  std::printf("today orders %s %d (%d cancelled)\n", qPrintable(funcid), int(rows.size()), cancelled);
}

// Repayments and transfers the book filed since the last call.
void printCollateralOrders(orvex::testing::GatewayServer& server, int& printed) {
  const orvex::testing::GatewayAccountData a = server.account().data();
  const auto held = [](const QJsonArray& rows, const QString& code) {
    int total = 0;
    for (const QJsonValue& v : rows)
      if (v.toObject().value("stkcode").toString() == code) total += v.toObject().value("stkavl").toString().toInt();
    return total;
  };
  for (; printed < a.credit.collateralOrders.size(); ++printed) {
    const QJsonObject o = a.credit.collateralOrders.at(printed).toObject();
    const QString code = o.value("stkcode").toString();
    std::printf("collateral order %s %s %s %s credit %d ordinary %d\n", qPrintable(o.value("funcid").toString()),
                qPrintable(o.value("bsflag").toString()), qPrintable(code), qPrintable(o.value("orderqty").toString()),
                held(a.credit.collateral, code), held(a.positions, code));
  }
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the server's threads inherit the mask

  const quint16 port = argc > 1 ? quint16(std::atoi(argv[1])) : 0;
  QTemporaryDir work;  // the container builder's sources for the gateway's certificate
  const QString previous = QDir::currentPath();
  if (!work.isValid() || !QDir::setCurrent(work.path())) return 1;
  orvex::testing::GatewayIdentity identity = orvex::testing::shippedGatewayIdentity();
  QDir::setCurrent(previous);
  // ORVEX_GATEWAY_FUNC_DELAY "<funcid>=<ms>,...": those answers go out late.
  orvex::testing::GatewayServer::Knobs knobs;
  for (const QString& item : QString::fromLocal8Bit(qgetenv("ORVEX_GATEWAY_FUNC_DELAY")).split(',', Qt::SkipEmptyParts)) {
    const QStringList pair = item.split('=');
    if (pair.size() == 2 && pair[1].toInt() > 0) knobs.funcDelayMs[pair[0].trimmed().toStdString()] = pair[1].toInt();
  }
  for (const QString& item : QString::fromLocal8Bit(qgetenv("ORVEX_GATEWAY_ROWS")).split(',', Qt::SkipEmptyParts)) {
    const QStringList pair = item.split('=');
    if (pair.size() == 2 && pair[1].toInt() > 0) knobs.funcRows[pair[0].trimmed().toStdString()] = pair[1].toInt();
  }
  for (const QString& item : QString::fromLocal8Bit(qgetenv("ORVEX_GATEWAY_DROP_FIELDS")).split(',', Qt::SkipEmptyParts)) {
    const QStringList pair = item.split('=');
    if (pair.size() != 2) continue;
    std::vector<std::string>& fields = knobs.funcDroppedFields[pair[0].trimmed().toStdString()];
    for (const QString& field : pair[1].split('|', Qt::SkipEmptyParts)) fields.push_back(field.trimmed().toStdString());
  }
  for (const QString& item : QString::fromLocal8Bit(qgetenv("ORVEX_GATEWAY_FIELD_TEXTS")).split(',', Qt::SkipEmptyParts)) {
    const QStringList pair = item.split('=');
    if (pair.size() != 2) continue;
    auto& texts = knobs.funcFieldTexts[pair[0].trimmed().toStdString()];
    for (const QString& field : pair[1].split('|', Qt::SkipEmptyParts)) {
      const int colon = field.indexOf(':');
      if (colon > 0) texts.emplace_back(field.left(colon).trimmed().toStdString(), field.mid(colon + 1).toStdString());
    }
  }
  for (const QString& item : QString::fromLocal8Bit(qgetenv("ORVEX_GATEWAY_REFUSE")).split(',', Qt::SkipEmptyParts)) {
    const QStringList pair = item.split('=');
    if (pair.size() != 2) continue;
    std::vector<std::string>& codes = knobs.funcRefusedCodes[pair[0].trimmed().toStdString()];
    for (const QString& code : pair[1].split('|', Qt::SkipEmptyParts)) codes.push_back(code.trimmed().toStdString());
  }
  orvex::testing::GatewayServer server(identity, knobs, port);
  for (const QString& item : QString::fromLocal8Bit(qgetenv("ORVEX_GATEWAY_ORDER_PRICE")).split(',', Qt::SkipEmptyParts)) {
    const QStringList pair = item.split('=');
    if (pair.size() != 2) continue;
    server.account().change([&](orvex::testing::GatewayAccountData& data) {
      for (int i = 0; i < data.todayOrders.size(); ++i) {
        QJsonObject order = data.todayOrders[i].toObject();
        if (order.value("ordersno").toString() != pair[0].trimmed()) continue;
        order.insert("orderprice", pair[1].trimmed());
        data.todayOrders[i] = order;
      }
    });
  }
  std::printf("port %u\n", unsigned(server.port()));
  std::fflush(stdout);

  // Tells how many links have finished their hand-shake, at each change.
  int ready = 0;
  size_t seen = 0;
  int collateralOrders = 0;
  const timespec tick{0, 100 * 1000 * 1000};
  while (sigtimedwait(&stop, nullptr, &tick) < 0) {
    const std::vector<orvex::testing::GatewayServer::Request> requests = server.requests();
    for (; seen < requests.size(); ++seen) {
      const QJsonObject& r = requests[seen].json;
      const QString funcid = orvex::testing::requestText(r, "funcid");
      if (knobs.funcRows.count(funcid.toStdString()))
        std::printf("answer %s %d bytes in %d pieces\n", qPrintable(funcid), requests[seen].answerBytes,
                    requests[seen].answerPieces);
      if (funcid == QLatin1String("410413"))
        std::printf("cancel order %s\n", qPrintable(orvex::testing::requestText(r, "ordersno")));
      else if (funcid == QLatin1String("410510"))
        std::printf("ordinary today orders\n");
      else if (funcid == QLatin1String("410605") || funcid == QLatin1String("420530") || funcid == QLatin1String("410608"))
        printTransfer(server, r);
      else if (funcid == QLatin1String("420434"))
        std::printf("extend contract %s\n", qPrintable(orvex::testing::requestText(r, "sno")));
      else if (funcid == QLatin1String("11360031"))
        std::printf("reservation %s %s\n", qPrintable(orvex::testing::requestText(r, "stkCode")),
                    qPrintable(orvex::testing::requestText(r, "kx_reserveQty")));
      else if (funcid == QLatin1String("420411") && orvex::testing::isIpoIssue(orvex::testing::requestText(r, "stkcode")))
        std::printf("ipo subscription %s %s\n", qPrintable(orvex::testing::requestText(r, "stkcode")),
                    qPrintable(orvex::testing::requestText(r, "qty")));
      else if (funcid == QLatin1String("420411"))
        std::printf("credit order %s %s %s\n", qPrintable(orvex::testing::requestText(r, "stkcode")),
                    qPrintable(orvex::testing::requestText(r, "qty")),
                    qPrintable(orvex::testing::requestText(r, "price")));
      else if (funcid == QLatin1String("420421"))
        std::printf("stock info %s\n", qPrintable(orvex::testing::requestText(r, "stkcode")));
      else if (funcid == QLatin1String("420510") || funcid == QLatin1String("420414"))
        printTodayOrders(server, r);
      else if (funcid == QLatin1String("420413"))
        std::printf("cancel credit order %s\n", qPrintable(orvex::testing::requestText(r, "ordersno")));
      else if (funcid == QLatin1String("420417") || funcid == QLatin1String("420419"))
        std::printf("repayment %s %s\n", qPrintable(funcid), qPrintable(orvex::testing::requestText(r, "fundeffect")));
      else if (funcid == QLatin1String("420913")) {
        const orvex::testing::CreditBook book = server.account().data().credit;
        std::printf("amount due %s financing %.2f\n", qPrintable(orvex::testing::amountDue(book)),
                    orvex::testing::financingDebt(book));
      } else if (funcid == QLatin1String("410338"))
        std::printf("ipo batch %s\n", qPrintable(orvex::testing::requestText(r, "num")));
      std::fflush(stdout);
    }
    printCollateralOrders(server, collateralOrders);
    std::fflush(stdout);
    const int now = server.readyCount();
    if (now == ready) continue;
    ready = now;
    std::printf("links ready %d\n", ready);
    std::fflush(stdout);
  }
  return 0;
}
