#include "bus/group.h"

#include <nng/protocol/pubsub0/pub.h>
#include <nng/protocol/pubsub0/sub.h>

#include <QDebug>

#include "bus/bus_log.h"
#include "bus/endpoint_interface.h"
#include "bus/hash.h"
#include "bus/owned_bytes.h"
#include "bus/topic_frame.h"

namespace LocalCommunication {
namespace {
// NNG's default queues (16 messages a pipe) drop most of a burst of quotes;
// these give a group room for a few seconds of a busy market.
constexpr int kQueueLength = 1024;
}  // namespace

CGroup::CGroup(const QByteArray& name, const QByteArray& address, EndPointInterface* transport)
    : QObject(transport),
      transport_(transport),
      key_(Hash64(name)),
      name_(ownedBytes(name)),
      subAddress_(address + "_sub"),
      pubAddress_(address + "_pub") {}

CGroup::~CGroup() {
  close();
  destroy();
}

bool CGroup::create() {
  destroy();
  nng_sub0_open_raw(&coreSub_);
  nng_pub0_open_raw(&corePub_);
  nng_socket_set_int(coreSub_, NNG_OPT_RECVBUF, kQueueLength);
  nng_socket_set_int(corePub_, NNG_OPT_SENDBUF, kQueueLength);
  // When another endpoint already runs this core the listens fail and
  // that core keeps serving.
  nng_listen(coreSub_, subAddress_.constData(), nullptr, 0);
  nng_listen(corePub_, pubAddress_.constData(), nullptr, 0);
  coreLoop_.start(coreSub_, [this](nng_msg* m) { coremsg(m); });
  qCDebug(lcBus) << transport_->endpoint() << " create:group=" << name_;
  return true;
}

bool CGroup::open() {
  close();
  nng_pub0_open(&memberPub_);
  nng_socket_set_int(memberPub_, NNG_OPT_SENDBUF, kQueueLength);
  nng_dial(memberPub_, subAddress_.constData(), nullptr, 0);
  // A raw subscriber with the topics matched here: NNG 1.5's cooked
  // subscriber can complete a receive that is being cancelled a second
  // time, after the loop has stopped.
  nng_sub0_open_raw(&memberSub_);
  nng_socket_set_int(memberSub_, NNG_OPT_RECVBUF, kQueueLength);
  nng_dial(memberSub_, pubAddress_.constData(), nullptr, 0);
  memberLoop_.start(memberSub_, [this](nng_msg* m) { recvmsg(m); });
  qCDebug(lcBus) << transport_->endpoint() << " open:group=" << name_;
  return true;
}

// Receive loops stop before their sockets close, so no callback sends on or
// re-arms with a socket that is being closed.
bool CGroup::close() {
  if (memberLoop_.active()) {
    qCDebug(lcBus) << transport_->endpoint() << " close:group=" << name_;
    memberLoop_.stop();
  }
  closeSocket(memberPub_);
  closeSocket(memberSub_);
  std::lock_guard<std::recursive_mutex> lock(topicLock_);
  topics_.clear();
  return true;
}

bool CGroup::destroy() {
  if (coreLoop_.active()) {
    qCDebug(lcBus) << transport_->endpoint() << " destroy:group=" << name_;
    coreLoop_.stop();
  }
  closeSocket(coreSub_);
  closeSocket(corePub_);
  return true;
}

void CGroup::coremsg(nng_msg* msg) {
  if (nng_sendmsg(corePub_, msg, 0) != 0) {
    nng_msg_free(msg);
    qCWarning(lcBus) << this << " fail to transfer msg:name = " << name_;
  }
}

void CGroup::recvmsg(nng_msg* msg) {
  auto frame = ReadTopicFrame(msg, false);
  nng_msg_free(msg);
  if (!frame || frame->sender == transport_->id() || !subscribed(frame->topic)) return;
  qCDebug(lcBus) << transport_->endpoint() << "recv:group=" << name_ << ",sender=" << frame->sender
           << ",topic=" << frame->topic << ",size=" << frame->payload.size();
  emit transport_->endpoint()->messageReceived(frame->topic, frame->payload, name_);
}

// Topics match whole: "Stock" takes only frames whose topic is "Stock".
bool CGroup::subscribed(const QByteArray& topic) const {
  std::lock_guard<std::recursive_mutex> lock(topicLock_);
  return topics_.count(topic) != 0;
}

bool CGroup::subscribe(const QByteArray& topic) {
  qCDebug(lcBus) << transport_->endpoint() << " subscribe:group=" << name_ << ",topic=" << topic;
  if (topic.size() > kMaxTopicSize) {
    qCCritical(lcBus) << transport_->endpoint() << " subscribe fail:topic too long,size=" << topic.size();
    return false;
  }
  std::lock_guard<std::recursive_mutex> lock(topicLock_);
  if (topics_.count(topic)) return false;
  const QByteArray own = ownedBytes(topic);
  topics_[own] = own;
  return true;
}

bool CGroup::unsubscribe() {
  qCDebug(lcBus) << transport_->endpoint() << " unsubscribe all:group=" << name_;
  std::lock_guard<std::recursive_mutex> lock(topicLock_);
  topics_.clear();
  return true;
}

bool CGroup::unsubscribe(const QByteArray& topic) {
  qCDebug(lcBus) << transport_->endpoint() << " unsubscribe:group=" << name_ << ",topic=" << topic;
  std::lock_guard<std::recursive_mutex> lock(topicLock_);
  return topics_.erase(topic) != 0;
}

QList<QByteArray> CGroup::topics() const {
  std::lock_guard<std::recursive_mutex> lock(topicLock_);
  QList<QByteArray> out;
  for (const auto& entry : topics_) out.append(entry.first);
  return out;
}

bool CGroup::sendMessage(const QByteArray& topic, const QByteArray& msg) {
  qCDebug(lcBus) << transport_->endpoint() << "send:group=" << name_ << ",sender=" << transport_->id()
           << ",topic=" << topic << ",size=" << msg.size();
  return SendTopicMessage(memberPub_, topic, transport_->id(), msg);
}

}  // namespace LocalCommunication
