#pragma once
// The login library's entry points, bound at run time by name (C linkage):
// CreateZocoreWidget hands out the login dialog of a login type ("trade":
// LoginDlg; "zyfk", "otc": LoginDlgPro; "mobile": runs the mobile login and
// gives null; else null) and keeps the trader in g_pTrader; EnableGuestMode
// registers the guest session "*" once and gives the library's own "*".
// Both report to the host terminal on the bus (group "Global", topic
// "TOQVR"). GUI thread.

#include <QString>

class QDialog;
namespace QelmTrade {
class ITrade;
}

extern "C" {
__attribute__((visibility("default"))) QDialog* CreateZocoreWidget(QString type, QelmTrade::ITrade* trader);
__attribute__((visibility("default"))) const char* EnableGuestMode(QelmTrade::ITrade* trader);
}

namespace zocore {
// The guest customer id, owned by the library.
extern const char* const vistorCustid;
// Sends {"cmd", "msg"} (indented JSON) to group "Global", topic "TOQVR"
// through an endpoint made for the call.
void sendToHost(const QString& cmd, const QString& msg);
}  // namespace zocore
