// A library that joins a group under names of its own static data; the
// test unloads it while the endpoint lives on.
#include "bus/endpoint.h"

extern "C" __attribute__((visibility("default"))) void JoinWithLiterals(LocalCommunication::EndPoint* endpoint) {
  endpoint->subscribe(QByteArrayLiteral("LiteralGroup"), QByteArrayLiteral("LiteralTopic"));
}
