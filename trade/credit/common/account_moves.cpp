#include "trade/credit/common/account_moves.h"

#include <QCoreApplication>
#include <QtDebug>

namespace credit {

AccountMoves* AccountMoves::instance() {
  // This library's own object, gone with it: the library may be unloaded
  // before the application deletes its children.
  if (!QCoreApplication::instance()) return nullptr;
  static AccountMoves one;
  return &one;
}

void AccountMoves::tell(QelmTrade::ILoginSession* session) {
  AccountMoves* moves = session ? instance() : nullptr;
  if (!moves) return;
  qInfo("account moved: balances asked again");
  emit moves->moved(session);
}

}  // namespace credit
