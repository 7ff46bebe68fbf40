#pragma once
// The login library's trader: every request, gate command and session
// registration of the login side goes through it. Set by the library's
// entry point before it makes a dialog (tests set it themselves); null
// before that. Read on the GUI thread and by the connection indicator's
// polling thread.

namespace QelmTrade {
class ITrade;
}

extern QelmTrade::ITrade* g_pTrader;
