/*
 * Carries messages between endpoints over loopback TCP through a forwarding core. connect tries to
 * listen on both ports and, if it gets them, becomes the core; in either case it then dials as a
 * member. A sent frame goes from memberPub_ to coreSub_, out of corePub_ and into memberSub_,
 * where recvmsg drops the endpoint's own frames and those whose key is not in keys_. Callers and
 * the receive callback share that map under lock_.
 */
#include "bus/endpoint_ipc.h"

#include <nng/protocol/pubsub0/pub.h>
#include <nng/protocol/pubsub0/sub.h>

#include <QDebug>

#include "bus/bus_log.h"
#include "bus/hash.h"
#include "bus/owned_bytes.h"
#include "bus/topic_frame.h"

namespace LocalCommunication {
namespace {

// recvmsg splits at the first such byte, so a topic must not contain it.
constexpr char kGroupSeparator = '\x01';

// Topic "news" in group "ui" gives "news\x01ui", 7 bytes. Subscriptions and frames build the key
// alike, since matching is by equality.
QByteArray groupKey(const QByteArray& group, const QByteArray& topic) {
  return topic + kGroupSeparator + group;
}

}  // namespace

EndPointIPC::EndPointIPC(EndPoint* owner) : EndPointInterface(owner) {}

EndPointIPC::~EndPointIPC() { closeAll(); }

// The cast keeps the sum within 16 bits. A hash of 5 gives port 1029 here and 1030 for the output
// side in connect.
quint16 EndPointIPC::firstPort(const QByteArray& path) {
  return quint16(Hash<quint16>(path, 0) + 1024);
}

bool EndPointIPC::connect(const QByteArray& path) {
  closeAll();
  const quint16 port = firstPort(path);
  // Loopback only: the numeric address avoids resolving "localhost" to
  // different families on listen and dial.
  inputAddress_ = "tcp://127.0.0.1:" + QByteArray::number(port);
  outputAddress_ = "tcp://127.0.0.1:" + QByteArray::number(quint16(port + 1));
  auto failed = [&](const QByteArray& address, const char* stage, int rv) {
    qCCritical(lcBus) << this << " connect to " << path << "=>" << address << stage << nngError(rv);
    return false;
  };
  // A raw sub socket delivers messages without any subscription, which the core needs to forward
  // every topic.
  int rv = nng_sub0_open_raw(&coreSub_);
  if (rv == 0) rv = nng_pub0_open(&memberPub_);
  if (rv) return failed(inputAddress_, " fail[open]:", rv);
  rv = nng_pub0_open_raw(&corePub_);
  // Raw, with the keys matched here (see CGroup::open).
  if (rv == 0) rv = nng_sub0_open_raw(&memberSub_);
  if (rv) return failed(outputAddress_, " fail[open]:", rv);
  if (nng_listen(coreSub_, inputAddress_.constData(), nullptr, 0) == 0 &&
      nng_listen(corePub_, outputAddress_.constData(), nullptr, 0) == 0) {
    if ((rv = coreLoop_.start(coreSub_, [this](nng_msg* m) { coremsg(m); })) != 0)
      return failed(path, " fail[core_aio]:", rv);
    qCDebug(lcBus) << this << " success create core" << path << inputAddress_ << outputAddress_;
  } else {
    // Another endpoint is the core; a half-made core would only hold a port.
    closeSocket(coreSub_);
    closeSocket(corePub_);
  }
  // The core dials itself as well, so its own messages take the same path as those of other
  // members. Sockets left open by a failure are closed by the next connect or the destructor.
  if (nng_dial(memberPub_, inputAddress_.constData(), nullptr, 0) != 0 ||
      nng_dial(memberSub_, outputAddress_.constData(), nullptr, 0) != 0)
    return false;
  if ((rv = memberLoop_.start(memberSub_, [this](nng_msg* m) { recvmsg(m); })) != 0)
    return failed(path, " fail[aio]:", rv);
  qCDebug(lcBus) << this << " success connect core" << path << inputAddress_ << outputAddress_;
  return true;
}

void EndPointIPC::coremsg(nng_msg* msg) {
  if (nng_sendmsg(corePub_, msg, 0) != 0) {
    nng_msg_free(msg);
    qCWarning(lcBus) << this << " fail to transfer msg";
  }
}

void EndPointIPC::recvmsg(nng_msg* msg) {
  auto frame = ReadTopicFrame(msg, true);
  nng_msg_free(msg);
  // The core publishes without regard to the sender, so an endpoint's own frames come back and are
  // dropped here.
  if (!frame || frame->sender == id()) return;
  {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (!keys_.count(frame->topic)) return;
  }
  QByteArray topic = frame->topic, group;
  // For "news\x01ui" sep is 4: the group is taken from index 5 before the cut to "news" would lose
  // it. Without a separator the frame was sent to all and group stays empty.
  if (const int sep = topic.indexOf(kGroupSeparator); sep >= 0) {
    group = topic.mid(sep + 1);
    topic.truncate(sep);
  }
  qCDebug(lcBus) << this << "recv:group=" << group << ",sender=" << frame->sender << ",topic=" << topic
           << ",size=" << frame->payload.size();
  emit endpoint()->messageReceived(topic, frame->payload, group);
}

// The size limit applies to the whole key, separator and group included. A key already present
// gives false and keeps its entry.
bool EndPointIPC::addKey(const QByteArray& key, const QByteArray& group) {
  if (key.size() > kMaxTopicSize) {
    qCCritical(lcBus) << this << " subscribe fail:topic too long,size=" << key.size();
    return false;
  }
  std::lock_guard<std::recursive_mutex> lock(lock_);
  if (keys_.count(key)) return false;
  keys_[ownedBytes(key)] = ownedBytes(group);
  return true;
}

bool EndPointIPC::dropKey(const QByteArray& key) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return keys_.erase(key) != 0;
}

bool EndPointIPC::subscribe(const QByteArray& group, const QByteArray& topic) {
  return addKey(groupKey(group, topic), group);
}

bool EndPointIPC::unsubscribe(const QByteArray& group) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  // Keys are collected first because erasing inside the loop would invalidate its iterator.
  // dropKey locks again, which needs the recursive mutex. All-group keys store an empty group, and
  // an empty argument matches nothing.
  QList<QByteArray> drop;
  for (const auto& [key, g] : keys_)
    if (g == group && !group.isEmpty()) drop.append(key);
  for (const QByteArray& key : drop) dropKey(key);
  return !drop.isEmpty();
}

bool EndPointIPC::unsubscribe(const QByteArray& group, const QByteArray& topic) {
  return dropKey(groupKey(group, topic));
}

// The key is the bare topic, the same one sendMessageToAll puts in its frames.
bool EndPointIPC::subscribeAllGroup(const QByteArray& topic) { return addKey(topic, QByteArray()); }

bool EndPointIPC::unsubscribeAllGroup() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  while (!keys_.empty()) dropKey(keys_.begin()->first);
  return true;
}

bool EndPointIPC::unsubscribeAllGroup(const QByteArray& topic) { return dropKey(topic); }

bool EndPointIPC::sendMessage(const QByteArray& group, const QByteArray& topic, const QByteArray& msg) {
  qCDebug(lcBus) << this << "send:group=" << group << ",sender=" << id() << ",topic=" << topic
           << ",size=" << msg.size();
  return SendTopicMessage(memberPub_, groupKey(group, topic), id(), msg);
}

bool EndPointIPC::sendMessageToAll(const QByteArray& topic, const QByteArray& msg) {
  qCDebug(lcBus) << this << "send to all:" << "sender=" << id() << ",topic=" << topic << ",size=" << msg.size();
  return SendTopicMessage(memberPub_, topic, id(), msg);
}

bool EndPointIPC::registerService(const QByteArray&, ServiceHandler) {
  qCCritical(lcBus) << this << " registerService fail: not implemented";
  return false;
}

QByteArray EndPointIPC::request(const QByteArray&, const QByteArray&) {
  qCCritical(lcBus) << this << " request fail: not implemented";
  return {};
}

void EndPointIPC::closeAll() {
  // Receive loops stop first, while their sockets still exist: a callback
  // that runs then may still send on and re-arm with them.
  if (coreLoop_.active()) {
    qCDebug(lcBus) << this << " close core";
    coreLoop_.stop();
  }
  if (memberLoop_.active()) {
    qCDebug(lcBus) << this << " close";
    memberLoop_.stop();
  }
  closeSocket(coreSub_);
  closeSocket(corePub_);
  closeSocket(memberPub_);
  closeSocket(memberSub_);
  std::lock_guard<std::recursive_mutex> lock(lock_);
  // Subscriptions do not outlive a connection; after a reconnect they must be made again.
  keys_.clear();
}

}  // namespace LocalCommunication
