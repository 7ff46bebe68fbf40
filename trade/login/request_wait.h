#pragma once
// A synchronous request of the login side without freezing the GUI: the
// trader's blocking Request runs on a thread of its own while the GUI
// thread keeps painting and serving timers and answers (user input waits
// until it is done, so nothing of the login can be closed or started
// again under the caller). GUI thread only.

#include <QObject>

#include "common/controls/trade_interface.h"

namespace zocore {

// Sends `request` through g_pTrader and returns when it is answered or
// given up. The request is kept until control returns to the caller's
// event loop, so its GetResponse stays readable. False when `owner` was
// destroyed meanwhile (the caller must not touch it then).
bool requestWaiting(QObject* owner, QelmTrade::IRequest* request);

}  // namespace zocore
