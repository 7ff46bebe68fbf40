/*
 * Tells every listener on one shared object that a session's account has moved.
 */
#include "trade/credit/account_moves.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtDebug>

namespace credit {

AccountMoves* AccountMoves::instance() {
  // Goes with the application, before this library is unloaded.
  static QPointer<AccountMoves> one;
  // The application owns the object; once that deletes it, the QPointer reads null, and without an
  // application tell() does nothing.
  if (!one && QCoreApplication::instance()) one = new AccountMoves(QCoreApplication::instance());
  return one;
}

void AccountMoves::tell(QelmTrade::ILoginSession* session) {
  AccountMoves* moves = session ? instance() : nullptr;
  if (!moves) return;
  qInfo("account moved: balances asked again");
  emit moves->moved(session);
}

}  // namespace credit
