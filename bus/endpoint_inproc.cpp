/*
 * Runs one endpoint's side of the in-process bus over nng sockets. connect listens on the address
 * or, when it is taken, dials it, then fetches the shared table. Publishing and subscribing look
 * for a group in the local map, then in the table, and create it when both lack it; request dials
 * the address the table gives for a service. The local maps own the group and service objects,
 * each kind under its own lock, and closeAll takes everything down before a reconnect or
 * destruction.
 */
#include "bus/endpoint_inproc.h"

#include <nng/protocol/bus0/bus.h>
#include <nng/protocol/reqrep0/req.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>

#include "bus/bus_log.h"
#include "bus/bus_settings.h"
#include "bus/bus_table.h"
#include "bus/group.h"
#include "bus/hash.h"
#include "bus/service.h"
#include "bus/topic_frame.h"

namespace LocalCommunication {
namespace {

QString translate(const char* text) {
  return QCoreApplication::translate("LocalCommunication::EndPointInproc", text);
}

bool sendBytes(nng_socket socket, const QByteArray& bytes) {
  return nng_send(socket, const_cast<char*>(bytes.constData()), size_t(bytes.size()), 0) == 0;
}

}  // namespace

EndPointInproc::EndPointInproc(EndPoint* owner) : EndPointInterface(owner) {}

EndPointInproc::~EndPointInproc() { closeAll(); }

// The digest gives an address of fixed length whatever the path: 9 characters of scheme and 32 hex
// digits, 41 in all.
QByteArray EndPointInproc::busAddress(const QByteArray& path) {
  return "inproc://" + QCryptographicHash::hash(path, QCryptographicHash::Md5).toHex();
}

bool EndPointInproc::fail(const QByteArray& path, const char* stage, int rv, bool withCode) {
  if (withCode)
    qCCritical(lcBus) << this << " connect to " << path << "=>" << address_ << stage << nngError(rv) << rv;
  else
    qCCritical(lcBus) << this << " connect to " << path << "=>" << address_ << stage << nngError(rv);
  return false;
}

// table_ is set last. After a failed connect it stays null, and createGroup, createService and
// connectservice refuse to work while it is.
bool EndPointInproc::connect(const QByteArray& path) {
  closeAll();
  address_ = busAddress(path);
  // A raw socket keeps the origin of a received message in its header, so the core's relay does
  // not send it back there.
  if (int rv = nng_bus0_open_raw(&bus_)) return fail(path, " fail[open]:", rv, false);
  // Listening decides the role in one step: one endpoint gets the address, and NNG_EADDRINUSE
  // tells the others that a core exists.
  int rv = nng_listen(bus_, address_.constData(), nullptr, 0);
  if (rv == 0) {
    isCore_ = true;
  } else if (rv == NNG_EADDRINUSE) {
    if ((rv = nng_dial(bus_, address_.constData(), nullptr, 0)) != 0)
      return fail(path, " fail[dial]:", rv, true);
  } else {
    return fail(path, " fail[listen]:", rv, true);
  }
  if ((rv = busLoop_.start(bus_, [this](nng_msg* m) { coremsg(m); })) != 0)
    return fail(path, " fail[aio]:", rv, false);
  table_ = BusTable::forAddress(address_);
  return true;
}

// Every endpoint of the process reads the one shared table, so no endpoint
// sends its copy around (an older copy could overwrite newer entries). The
// core still relays whole tables and answers table requests for any peer
// that sends them.
void EndPointInproc::coremsg(nng_msg* msg) {
  // Length alone tells the messages apart: exactly 16384 bytes is a table, and anything else, such
  // as the single byte of requestUpdate, is a request.
  const bool announcement = nng_msg_len(msg) == size_t(kTableSize);
  if (!isCore_) {
    nng_msg_free(msg);
    return;
  }
  if (announcement) {
    // nng_sendmsg takes over the message only when it succeeds, so the free belongs to the failure
    // branch alone.
    if (int rv = nng_sendmsg(bus_, msg, 0)) {
      nng_msg_free(msg);
      qCWarning(lcBus) << this << " fail to transfer msg:" << nngError(rv);
    }
    return;
  }
  qCDebug(lcBus) << this << " recv an update request";
  nng_msg_free(msg);
  notifychanged();
}

bool EndPointInproc::requestUpdate() { return sendBytes(bus_, QByteArray(1, '\0')); }

bool EndPointInproc::notifychanged() {
  return table_ && isOpen(bus_) && sendBytes(bus_, table_->bytes());
}

CGroup* EndPointInproc::findGroup(quint64 key) {
  std::lock_guard<std::recursive_mutex> lock(groupLock_);
  auto it = groups_.find(key);
  return it == groups_.end() ? nullptr : it->second;
}

CGroup* EndPointInproc::checkGroup(const QByteArray& name) {
  if (CGroup* group = findGroup(Hash64(name))) return group;
  return createGroup(name);
}

// Returns null if unconnected, if the name is too long or if the table is full. The table decides
// under its lock who creates: the endpoint that adds the entry listens, and later ones use the
// stored address.
CGroup* EndPointInproc::createGroup(const QByteArray& name) {
  if (!table_) return nullptr;
  // With 102 bytes the address is 9 + 102 = 111 long, one below the 112-byte address field of a
  // group.
  if (name.size() > kMaxNameSize) {
    qCCritical(lcBus) << this << " group name too long,size=" << name.size();
    return nullptr;
  }
  const quint64 key = Hash64(name);
  CGroup* group = nullptr;
  auto make = [&](const QByteArray& address) {
    std::lock_guard<std::recursive_mutex> lock(groupLock_);
    group = new CGroup(name, address, this);
    groups_[key] = group;
  };
  BusTable::Entry entry;
  // The core starts listening before anyone can find the new entry.
  auto outcome = table_->findOrAddGroup(key, id(), "inproc://" + name, &entry, [&] {
    make("inproc://" + name);
    group->create();
  });
  switch (outcome) {
    case BusTable::Outcome::Full:
      return nullptr;
    case BusTable::Outcome::Added:
      group->open();
      return group;
    case BusTable::Outcome::Existing:
      make(entry.address);
      // An entry carrying this endpoint's own id makes it the listening side, so create comes
      // before open here too.
      if (entry.creator == id()) group->create();
      group->open();
      return group;
  }
  return nullptr;
}

bool EndPointInproc::subscribe(const QByteArray& group, const QByteArray& topic) {
  CGroup* g = checkGroup(group);
  if (!g) {
    qCCritical(lcBus) << this << " subscribe fail:miss group" << group;
    return false;
  }
  return g->subscribe(topic);
}

bool EndPointInproc::unsubscribe(const QByteArray& group) {
  CGroup* g = findGroup(Hash64(group));
  if (!g) {
    qCCritical(lcBus) << this << " unsubscribe fail:miss group" << group;
    return false;
  }
  return g->unsubscribe();
}

bool EndPointInproc::unsubscribe(const QByteArray& group, const QByteArray& topic) {
  CGroup* g = findGroup(Hash64(group));
  if (!g) {
    qCCritical(lcBus) << this << " unsubscribe fail:miss group" << group;
    return false;
  }
  return g->unsubscribe(topic);
}

bool EndPointInproc::subscribeAllGroup(const QByteArray& topic) {
  // Reaches the groups held at the time of the call. A refusal by one is logged and the rest still
  // get the topic; the result stays true, even with no groups.
  std::lock_guard<std::recursive_mutex> lock(groupLock_);
  for (auto& [key, g] : groups_)
    if (!g->subscribe(topic))
      qCCritical(lcBus) << this << " subscribeAllGroup fail when " << g->name() << " subscribe";
  return true;
}

bool EndPointInproc::unsubscribeAllGroup() {
  std::lock_guard<std::recursive_mutex> lock(groupLock_);
  for (auto& [key, g] : groups_) g->unsubscribe();
  return true;
}

bool EndPointInproc::unsubscribeAllGroup(const QByteArray& topic) {
  std::lock_guard<std::recursive_mutex> lock(groupLock_);
  for (auto& [key, g] : groups_)
    if (!g->unsubscribe(topic))
      qCCritical(lcBus) << this << " unsubscribeAllGroup fail when " << g->name() << " unsubscribe";
  return true;
}

bool EndPointInproc::sendMessage(const QByteArray& group, const QByteArray& topic, const QByteArray& msg) {
  CGroup* g = checkGroup(group);
  if (!g) {
    qCCritical(lcBus) << this << " sendMessage fail:miss group" << group;
    return false;
  }
  return g->sendMessage(topic, msg);
}

bool EndPointInproc::sendMessageToAll(const QByteArray& topic, const QByteArray& msg) {
  std::lock_guard<std::recursive_mutex> lock(groupLock_);
  for (auto& [key, g] : groups_)
    if (!g->sendMessage(topic, msg))
      qCCritical(lcBus) << this << " sendMessageToAll fail when " << g->name() << " sendMessage";
  return true;
}

CService* EndPointInproc::findService(quint64 key) {
  std::lock_guard<std::recursive_mutex> lock(serviceLock_);
  auto it = services_.find(key);
  return it == services_.end() ? nullptr : it->second;
}

bool EndPointInproc::registerService(const QByteArray& name, ServiceHandler handler) {
  // Only this endpoint's own services are refused as duplicates; a name registered by another
  // endpoint gets as far as createService, which binds to the stored address.
  if (findService(Hash64(name))) {
    qCWarning(lcBus).noquote() << translate("服务已存在");
    return false;
  }
  return createService(name, std::move(handler)) != nullptr;
}

CService* EndPointInproc::createService(const QByteArray& name, ServiceHandler handler) {
  if (!table_) return nullptr;
  // A service address is at most 17 + 102 = 119 bytes, one below its 120-byte field.
  if (!handler || name.isEmpty() || name.size() > kMaxNameSize) {
    qCCritical(lcBus) << this << " registerService fail: invalid name or handler,size=" << name.size();
    return nullptr;
  }
  const quint64 key = Hash64(name);
  const QByteArray address = "inproc://service_" + name;
  CService* service = nullptr;
  auto make = [&](const QByteArray& at, bool owner) {
    std::lock_guard<std::recursive_mutex> lock(serviceLock_);
    service = new CService(name, at, handler, this);
    services_[key] = service;
    // The flag tells closeAll whose entry it is: an endpoint that bound to an existing entry must
    // leave it in the table.
    ownsServiceEntry_[key] = owner;
  };
  BusTable::Entry entry;
  // The service listens before anyone can find its entry.
  switch (table_->findOrAddService(key, address, &entry, [&] { make(address, true); })) {
    case BusTable::Outcome::Full:
      qCCritical(lcBus) << this << " registerService fail: service is full";
      return nullptr;
    case BusTable::Outcome::Added:
      return service;
    case BusTable::Outcome::Existing:
      qCWarning(lcBus).noquote() << translate("服务已存在，重新绑定");
      make(entry.address, false);
      return service;
  }
  return nullptr;
}

// On true the caller owns an open socket and must close it; on false nothing is left open.
bool EndPointInproc::connectservice(const QByteArray& name, nng_socket* socket) {
  if (name.isEmpty() || !table_) return false;
  const auto entry = table_->service(Hash64(name));
  if (!entry || nng_req0_open(socket) != 0) return false;
  // No listener there (a stale entry): the service does not exist.
  if (nng_dial(*socket, entry->address.constData(), nullptr, 0) != 0) {
    closeSocket(*socket);
    return false;
  }
  nng_socket_set_ms(*socket, NNG_OPT_RECVTIMEO, busSettings().requestTimeoutMs);
  return true;
}

// Each call has a socket of its own, so requests do not mix up replies. A missing service, a
// failed send, a timeout and an unreadable reply give the same empty array.
QByteArray EndPointInproc::request(const QByteArray& name, const QByteArray& payload) {
  nng_socket socket = NNG_SOCKET_INITIALIZER;
  if (!connectservice(name, &socket)) {
    qCWarning(lcBus) << this << " requested service not exist:" << name;
    return {};
  }
  QByteArray result;
  nng_msg* reply = nullptr;
  if (SendTopicMessage(socket, name, id(), payload)) {
    const int rv = nng_recvmsg(socket, &reply, 0);
    if (rv == 0) {
      if (auto frame = ReadTopicFrame(reply, true)) result = frame->payload;
      nng_msg_free(reply);
    } else if (rv == NNG_ETIMEDOUT) {
      qCWarning(lcBus) << this << " request timed out:" << name;
    }
  }
  closeSocket(socket);
  return result;
}

void EndPointInproc::closeAll() {
  // The table's lock is never taken under this endpoint's own: making a
  // service takes them the other way round.
  std::map<quint64, CService*> services;
  std::map<quint64, bool> owned;
  {
    std::lock_guard<std::recursive_mutex> lock(serviceLock_);
    services.swap(services_);
    owned.swap(ownsServiceEntry_);
  }
  if (table_) {
    // Entries go before their listeners, so a lookup does not find an address whose listener is
    // being deleted.
    table_->removeGroupsOf(id());
    for (auto it = services.begin(); it != services.end();) {
      if (owned[it->first]) {
        table_->removeService(it->first);
        delete it->second;
        it = services.erase(it);
      } else {
        ++it;
      }
    }
  }
  {
    std::lock_guard<std::recursive_mutex> lock(groupLock_);
    for (auto& [key, g] : groups_) delete g;
    groups_.clear();
  }
  QList<QByteArray> unknown;
  for (auto& [key, s] : services) {
    // Still here are services bound to an entry this endpoint did not add. If that entry has gone
    // meanwhile, the name is reported; the object is deleted either way.
    if (!table_ || !table_->service(key)) unknown.append(s->name());
    delete s;
  }
  if (!unknown.isEmpty()) qCWarning(lcBus) << this << " remain unknown service:" << unknown;
  // The loop stops before its socket closes, because coremsg may still send on bus_.
  busLoop_.stop();
  closeSocket(bus_);
  isCore_ = false;
  table_.reset();
}

}  // namespace LocalCommunication
