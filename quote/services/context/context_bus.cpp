// The context's bus messages, bus services and quote relay. The library's
// bus services are not built yet: until they are, the context ignores the
// messages of its topics, its services answer nothing (an empty reply) and
// relayed quotes are dropped.

#include "quote/services/context/orvex_context.h"

namespace Orvex {

void COrvexGlobal::onModuleMessage(QByteArray, QByteArray, QByteArray) {}

QByteArray COrvexGlobal::serviceCallback(const QByteArray&, const QByteArray&) { return {}; }

void COrvexGlobal::quoteChanged(QByteArray) {}

}  // namespace Orvex
