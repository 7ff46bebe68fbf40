/*
 * Parents each transport to its endpoint and fixes its sender id once, from a new UUID.
 */
#include "bus/endpoint_interface.h"

#include <QUuid>

#include "bus/hash.h"

namespace LocalCommunication {

EndPointInterface::EndPointInterface(EndPoint* owner)
    : QObject(owner), owner_(owner), id_(Hash64(QUuid::createUuid().toByteArray())) {}

EndPointInterface::~EndPointInterface() = default;

}  // namespace LocalCommunication
