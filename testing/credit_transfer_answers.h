#pragma once
// The loopback gateway's bank-securities transfers of the credit book:
// the fund list 420530 (renminbi main account from the book's cash, a
// US-dollar auxiliary account), the bank list 410601 ("sourcetype" 0, 1
// and 2, "bankpwdflag" "0", "1" and "", two cards of one bank), transfers
// 410605 both ways (the money moves, a "sno"; securities to bank above
// "maxdraw" is refused), the bank's balance 410606 then 410608 with its
// "sno", today's transfers 410608 without "sno" and the history 410609 by
// date window and pages of "count" rows after "poststr" (at most 200).
// Requests for another fund account get an error.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

struct CreditTransferKnobs {
  // 410606 refused outside the bank's hours, or by a bank without the query.
  bool bankClosed = false;
  bool noBalanceQuery = false;
  // Transfers filed in the month before the trading date (besides the
  // history's two a week).
  int busyMonthTransfers = 0;
};

struct TransferBookNames {
  static constexpr const char* kMainBank = "工商银行";
  static constexpr const char* kMainBankCode = "3004";
  static constexpr const char* kDollarBank = "中国银行";
  static constexpr const char* kDollarBankCode = "3005";
  static constexpr const char* kSkippedBank = "建设银行";
  // What the bank holds for the renminbi card, as 410608 gives it.
  static constexpr const char* kBankBalance = ".5";
  static constexpr const char* kClosedText = "当前时间禁止转账或查询余额";
  static constexpr const char* kNoQueryText = "MSG:-410606030[160911050]该银行不支持余额查询";
  static constexpr const char* kOverdrawText = "可取资金不足";
};

// Fills the book's transfer members (called by CreditBook::standard).
void addTransferBook(CreditBook& book);
// The history 410609 gives for that book and knobs, oldest first.
QJsonArray transferHistory(const CreditBook& book, const CreditTransferKnobs& knobs);

std::map<QString, GatewayAccount::Handler> creditTransferHandlers(CreditTransferKnobs knobs = {});

}  // namespace orvex::testing
