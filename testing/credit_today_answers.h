#pragma once
// The loopback gateway's answers of today's credit orders from the credit
// book: all orders 420510 and the cancelable ones 420414 (pages of at most
// "count" rows after "poststr", the row's index; "bsflag2" the order's
// business flag), and the cancel 420413: a pending order becomes 已撤, a
// part-filled one 部撤, with a "msgok" text; a final order is refused with
// the gateway's code prefix in its text. Any other fund account gets no
// rows.
//
// The knob `extraOrders` adds orders after the book's own (filed in the
// book at the first request, so cancels change them too). Extra order k
// takes the k-th entry of kTodayDigests for "creditdigestid" and
// "extkind1": every digest letter, "u" with each extension kind R, P and
// Q, a letter outside the table, "" and " "; every ninth (k % 9 == 8) is a
// cancel record ("cancelflag" "t", 已成); the others cycle through 已报,
// 部成, 已成, 已撤, 部撤 and 废单. Times are hhmmsscc digits without the
// leading zero ("9300013"); the matched amount of every filled or
// part-filled order is ".5".

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

struct CreditTodayKnobs {
  int extraOrders = 0;
};

struct TodayDigest {
  const char* code;
  const char* extkind;
};
constexpr TodayDigest kTodayDigests[] = {
    {"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}, {"f", ""},  {"g", ""},  {"h", ""}, {"i", ""},
    {"j", ""}, {"k", ""}, {"l", ""}, {"m", ""}, {"n", ""}, {"o", ""},  {"p", ""},  {"q", ""}, {"r", ""},
    {"s", ""}, {"t", ""}, {"u", "R"}, {"u", "P"}, {"u", "Q"}, {"x", ""}, {"", ""},  {" ", ""}};
constexpr int kTodayDigestCount = sizeof(kTodayDigests) / sizeof(kTodayDigests[0]);
// The extra orders' numbers start after this one.
constexpr int kFirstExtraOrder = 900000;

std::map<QString, GatewayAccount::Handler> creditTodayHandlers(CreditTodayKnobs knobs = {});
// The book's orders as 420510 lists them, each with "bsflag2" and "poststr".
QJsonArray creditTodayRows(const CreditBook& book, const QString& fundid, bool cancelableOnly);
// Extra order k (from 0) as filed in the book.
QJsonObject creditTodayExtraOrder(const CreditBook& book, int k);
// Files `count` extra orders in the book, once.
void addTodayExtraOrders(CreditBook& book, int count);

}  // namespace orvex::testing
