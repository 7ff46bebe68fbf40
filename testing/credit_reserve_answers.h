#pragma once
// The credit book's short-selling reservations and delivery slips, as the
// loopback gateway answers them for the credit account: reservation
// applications 11360032 (rows in every approval and reservation state)
// and their withdrawal 11360033, reservation results 420618, extension
// applications 420619 with new ones by 420620 (recorded with their rates
// as sent), and delivery slips 411520 by month and page (the month before
// the trading date holds exactly 200 rows, the one before it none, and one
// row has a negative net commission), and contract extension results 420435
// in every approval state. Dates follow the book's trading date.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditReserveHandlers();

// The withdrawal handler; a withdrawal of `refusedSno` is answered with
// "kx_status" "0" and a "kx_msg".
GatewayAccount::Handler reserveCancelHandler(const QString& refusedSno);

// The book's reservation applications (withdrawals applied), results,
// extension applications and delivery slips, oldest first.
QJsonArray reservationRows(const CreditBook& book);
QJsonArray reserveResultRows(const CreditBook& book);
QJsonArray reserveExtensionRows(const CreditBook& book);
QJsonArray deliveryRows(const CreditBook& book);
QJsonArray extendResultRows(const CreditBook& book);

// The refusal text of a withdrawal.
extern const char kReserveCancelRefused[];

}  // namespace orvex::testing
