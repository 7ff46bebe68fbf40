#pragma once
// credit::AccountMoves: an action of one of this library's pages may have
// moved money or securities of an account (a transfer, a collateral move,
// a repayment, an order, a cancel, a subscription; answered, or its
// outcome unknown). The pages showing that account's balances hear it and
// ask for them again. One object for the library, made at its first use
// with an application (none without one). GUI thread only.

#include <QObject>

#include "common/controls/trade_interface.h"

namespace credit {

class AccountMoves : public QObject {
  Q_OBJECT
 public:
  // Null without an application.
  static AccountMoves* instance();
  // Tells the pages of the account whose session this is.
  static void tell(QelmTrade::ILoginSession* session);

 signals:
  void moved(QelmTrade::ILoginSession* session);

 private:
  AccountMoves() = default;
};

}  // namespace credit
