/*
 * Forwards the calls of one endpoint to a transport object held as its QObject child. The first
 * connect creates that child, choosing loopback TCP or in-process by a dynamic property; the other
 * operations look it up and pass their arguments on. With no child they log a message and return
 * false or an empty array. Disconnecting deletes the child, so a later connect chooses afresh.
 */
#include "bus/endpoint.h"

#include <QDebug>
#include <QVariant>

#include "bus/bus_log.h"
#include "bus/bus_settings.h"
#include "bus/endpoint_inproc.h"
#include "bus/endpoint_interface.h"
#include "bus/endpoint_ipc.h"

namespace LocalCommunication {

// Set this property to true before the connect that creates the transport; it is not read while
// one exists.
const char for_ipc[] = "__for_ipc__";

// One settings object serves the whole process. It is built on the first call and handed out by
// reference, so a change reaches later readers.
BusSettings& busSettings() {
  static BusSettings settings;
  return settings;
}

// Nothing caches the pointer: each call searches the children, so a deleted transport is found as
// null at once.
EndPointInterface* getInterface(const EndPoint* endpoint) {
  return endpoint ? endpoint->findChild<EndPointInterface*>() : nullptr;
}

EndPoint::EndPoint(QObject* parent) : QObject(parent) {
  setProperty(for_ipc, false);
}

// The transport goes here, while this object is still a complete EndPoint; left to the QObject
// destructor, a receive callback could emit messageReceived on a half-destroyed one.
EndPoint::~EndPoint() {
  delete getInterface(this);
}

EndPointInterface* EndPoint::transport(const char* failText) const {
  EndPointInterface* t = getInterface(this);
  if (!t) qCCritical(lcBus) << this << failText;
  return t;
}

bool EndPoint::connect(const QString& path) {
  // A second connect reuses the transport, whose own connect closes the old bus first. Changing
  // the kind takes a disconnect in between.
  EndPointInterface* t = getInterface(this);
  if (!t) {
    if (dynamicPropertyNames().contains(for_ipc) && property(for_ipc).toBool())
      t = new EndPointIPC(this);
    else
      t = new EndPointInproc(this);
  }
  return t->connect(path.toUtf8());
}

bool EndPoint::disconnect() {
  delete getInterface(this);
  return true;
}

namespace {
// Returns false only for a missing transport. Results of single items are dropped, so the list
// overloads return true even if a topic is refused, and for an empty list.
template <typename Op>
bool forEach(EndPointInterface* t, const QList<QByteArray>& items, Op op) {
  if (!t) return false;
  for (const QByteArray& item : items) op(t, item);
  return true;
}
}  // namespace

bool EndPoint::subscribe(const QByteArray& group, const QByteArray& topic) {
  auto* t = transport(" subscribe fail:miss implement");
  return t && t->subscribe(group, topic);
}

bool EndPoint::subscribe(const QByteArray& group, const QList<QByteArray>& topics) {
  return forEach(transport(" subscribe fail:miss implement"), topics,
                 [&](EndPointInterface* t, const QByteArray& topic) { t->subscribe(group, topic); });
}

bool EndPoint::unsubscribe(const QByteArray& group) {
  auto* t = transport(" unsubscribe fail:miss implement");
  return t && t->unsubscribe(group);
}

bool EndPoint::unsubscribe(const QByteArray& group, const QByteArray& topic) {
  auto* t = transport(" unsubscribe fail:miss implement");
  return t && t->unsubscribe(group, topic);
}

bool EndPoint::unsubscribe(const QByteArray& group, const QList<QByteArray>& topics) {
  return forEach(transport(" unsubscribe fail:miss implement"), topics,
                 [&](EndPointInterface* t, const QByteArray& topic) { t->unsubscribe(group, topic); });
}

bool EndPoint::subscribeAllGroup(const QByteArray& topic) {
  auto* t = transport(" subscribeAllGroup fail:miss implement");
  return t && t->subscribeAllGroup(topic);
}

bool EndPoint::subscribeAllGroup(const QList<QByteArray>& topics) {
  return forEach(transport(" subscribeAllGroup fail:miss implement"), topics,
                 [](EndPointInterface* t, const QByteArray& topic) { t->subscribeAllGroup(topic); });
}

bool EndPoint::unsubscribeAllGroup() {
  auto* t = transport(" unsubscribeAllGroup fail:miss implement");
  return t && t->unsubscribeAllGroup();
}

bool EndPoint::unsubscribeAllGroup(const QByteArray& topic) {
  auto* t = transport(" unsubscribeAllGroup fail:miss implement");
  return t && t->unsubscribeAllGroup(topic);
}

bool EndPoint::unsubscribeAllGroup(const QList<QByteArray>& topics) {
  return forEach(transport(" unsubscribeAllGroup fail:miss implement"), topics,
                 [](EndPointInterface* t, const QByteArray& topic) { t->unsubscribeAllGroup(topic); });
}

bool EndPoint::registerService(const QByteArray& name, ServiceHandler handler) {
  auto* t = transport(" registerService fail:miss implement");
  return t && t->registerService(name, std::move(handler));
}

// An empty array may mean a failure or a reply with no payload.
QByteArray EndPoint::request(const QByteArray& name, const QByteArray& payload) {
  auto* t = transport(" request fail:miss implement");
  return t ? t->request(name, payload) : QByteArray();
}

bool EndPoint::sendMessage(const QByteArray& group, const QByteArray& topic, const QByteArray& msg) {
  auto* t = transport(" sendMessage fail:miss implement");
  return t && t->sendMessage(group, topic, msg);
}

bool EndPoint::sendMessageToAll(const QByteArray& topic, const QByteArray& msg) {
  auto* t = transport(" sendMessageToAll fail:miss implement");
  return t && t->sendMessageToAll(topic, msg);
}

}  // namespace LocalCommunication
