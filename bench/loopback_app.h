#pragma once
// An application folder for benchmarks over the loopback quote server: the
// built one (`bin`) linked entry by entry into `app`, with a
// config/system.xml of its own naming markets 0 and 1 and one quote
// server, 127.0.0.1 at `port`.

#include <QString>

#include <functional>

namespace orvex::bench {

void makeLoopbackAppFolder(const QString& bin, const QString& app, quint16 port);

// Runs the event loop until done() holds; false after `seconds`.
bool waitFor(const std::function<bool()>& done, int seconds);

}  // namespace orvex::bench
