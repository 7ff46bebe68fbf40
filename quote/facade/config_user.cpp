// "custom.xml": connection settings, quote users, proxy, block and download
// dates. Remembered passwords live in the credential store; a password an
// older file still holds is moved there and dropped from the file.
#include <QNetworkProxyFactory>

#include <optional>

#include "common/platform/credential_store.h"
#include "quote/facade/blowfish.h"
#include "quote/facade/config.h"
#include "quote/facade/proxy_factory.h"
#include "quote/facade/xml_io.h"
#include "skin/skin_implement.h"

namespace Orvex {

using namespace xmlio;

namespace {

const QString kUserKind = QStringLiteral("quote-user");
const QString kProxyKind = QStringLiteral("proxy");
const QString kProxyAccount = QStringLiteral("default");

// The prefix keeps user names apart from the proxy's key: a user called "proxy" is kept under
// "user:proxy".
QString userSecretKey(const QString& name) { return QStringLiteral("user:") + name; }
const QString kProxySecretKey = QStringLiteral("proxy");

// The scrambled form of older files: Base64 of a 128-byte block (password
// and NUL bytes) enciphered with unkeyed Blowfish; nothing when it is not.
std::optional<QByteArray> decodeLegacyPassword(const QByteArray& text) {
  // The abort option makes stray characters an error instead of skipping them, so text that is not
  // strict Base64 is refused.
  const auto decoded = QByteArray::fromBase64Encoding(
      text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != 128)
    return std::nullopt;
  QByteArray block = decoded.decoded;
  CBlowfish().Decrypt(reinterpret_cast<unsigned char*>(block.data()), block.size());
  // The password ends at the first NUL; a block without one is taken as a password of all 128
  // bytes.
  const int end = block.indexOf('\0');
  return block.left(end < 0 ? block.size() : end);
}

}  // namespace

// A store that was set on this object takes precedence. Otherwise the system's store is created at
// the first request and kept in ownCredentials_, so later calls return the same one.
orvex::platform::CredentialStore* CConfig::credentials() {
  if (credentials_)
    return credentials_;
  if (!ownCredentials_)
    ownCredentials_ = orvex::platform::createSystemCredentialStore();
  return ownCredentials_.get();
}

bool CConfig::loadUserConfig() {
  TiXmlDocument doc;
  const Parsed parsed = parseUserFile(doc, userRootDir_, "custom.xml");
  // An empty result is success: there are no user settings to apply, and the values already held
  // stay in force.
  if (parsed == Parsed::Empty)
    return true;
  if (parsed == Parsed::Malformed) {
    qWarning("loadUserConfig() fail");
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root)
    return true;
  if (const TiXmlElement* soft = root->FirstChildElement("Soft")) {
    if (has(soft, "skin")) {
      skinName_ = QString::fromUtf8(text(soft, "skin"));
      if (skin_) skin_->ChangeSkin(skinName_);
    }
    if (has(soft, "style")) {
      styleName_ = QString::fromUtf8(text(soft, "style"));
      if (skin_) skin_->ChangeStyle(styleName_);
    }
  }
  if (const TiXmlElement* q = root->FirstChildElement("QServer")) {
    bool on = false;
    readBool(q, "auto_connect", on);
    autoConnect_ = on;
    on = false;
    readBool(q, "auto_switch", on);
    autoSwitch_ = on;
  }
  if (const TiXmlElement* t = root->FirstChildElement("TradeServer")) {
    int current = 0;
    readInt(t, "current", current);
    // An index outside the trade servers loaded from system.xml falls back to 0.
    currentTradeServer_ = current >= 0 && current < tradeServers_.size() ? current : 0;
  }
  readProxy(root->FirstChildElement("Proxy"));
  readUserLogin(root->FirstChildElement("Login"));
  if (const TiXmlElement* b = root->FirstChildElement("Block")) {
    int date = 0;
    readInt(b, "date", date);
    blockDate_ = date;
  }
  if (const TiXmlElement* d = root->FirstChildElement("Download")) {
    int date = 0;
    readInt(d, "date", date);
    // Without a start_date of its own, the start is the download date itself.
    int start = date;
    readInt(d, "start_date", start);
    lastDownloadDate_ = date;
    lastDownloadStartDate_ = start;
  }
  syncCredentials();  // moves passwords found in the file at once
  return true;
}

void CConfig::readProxy(const TiXmlElement* e) {
  int type = 0;
  // With no type, or type 0, the proxy settings already in force are left alone.
  if (!readInt(e, "type", type) || type == 0)
    return;
  ProxyInfo info;
  info.type = type;
  info.ip = text(e, "ip");
  readInt(e, "port", info.port);
  readBool(e, "need_auth", info.need_auth);
  if (info.need_auth) {
    info.username = text(e, "username");
    // A password in the file wins over the stored one. It is not entered in storedSecrets_, so the
    // syncCredentials call at the end of loadUserConfig sees it as new and stores it. One that
    // came from the store is recorded, which avoids writing it back.
    if (has(e, "password")) {
      info.password = text(e, "password");
    } else if (auto secret = credentials()->lookup(kProxyKind, kProxyAccount)) {
      info.password = *secret;
      storedSecrets_.insert(kProxySecretKey, *secret);
    }
  }
  setProxyInfo(info);
}

void CConfig::readUserLogin(const TiXmlElement* login) {
  if (!login)
    return;
  forEach(login, "User", [this](const TiXmlElement* u) {
    QuoteUserInfo user;
    user.username = text(u, "username");
    if (user.username.isEmpty())
      return;
    readBool(u, "remember", user.remember);
    const QString name = QString::fromUtf8(user.username);
    if (user.remember && has(u, "password")) {
      const auto password = decodeLegacyPassword(text(u, "password"));
      // A password that can't be decoded also drops the remember flag, so the user is added as not
      // remembered, with an empty password.
      user.remember = password.has_value();
      user.password = password.value_or(QByteArray());
    } else if (user.remember && isValidUserName(user.username)) {
      if (auto secret = credentials()->lookup(kUserKind, name)) {
        user.password = *secret;
        storedSecrets_.insert(userSecretKey(name), *secret);
      }
    }
    addUser(user);
  });
  const QByteArray current = text(login, "current");
  if (!current.isEmpty())
    setCurrentUser(QString::fromUtf8(current));
}

// Brings the credential store in line with the remembered passwords: new or
// changed ones are stored, ones no longer remembered removed. Without a
// working store nothing is kept (never in a file).
void CConfig::syncCredentials() {
  // Built afresh on each call. Empty passwords are left out, so a user who is remembered but has
  // no password in memory causes no write here.
  QHash<QString, QPair<QString, QByteArray>> wanted;  // key -> (kind/account, secret)
  for (auto it = users_.constBegin(); it != users_.constEnd(); ++it)
    if (it->remember && !it->password.isEmpty())
      wanted.insert(userSecretKey(it.key()), {it.key(), it->password});
  const ProxyInfo proxy = getProxyInfo();
  if (proxy.type != PROXY_NONE && proxy.need_auth && !proxy.password.isEmpty())
    wanted.insert(kProxySecretKey, {kProxyAccount, proxy.password});

  for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
    // Compares with what the store is known to hold, so unchanged secrets are not written again. A
    // new key yields an empty value, which differs from any wanted password because those are not
    // empty.
    if (storedSecrets_.value(it.key()) != it->second) {
      const QString& kind = it.key() == kProxySecretKey ? kProxyKind : kUserKind;
      if (credentials()->store(kind, it->first, it->second)) {
        storedSecrets_.insert(it.key(), it->second);
      } else if (!refusalLogged_) {
        // A refusal is logged once per object. storedSecrets_ is not updated, so the next sync
        // tries again.
        qWarning("a remembered password was not kept: the credential store refused it");
        refusalLogged_ = true;
      }
    }
  }
  // Entries of users still remembered (with an empty password in memory)
  // are kept.
  for (const QString& key : storedSecrets_.keys()) {
    // keys() returned a copy, so entries can be removed from storedSecrets_ during the loop.
    if (wanted.contains(key))
      continue;
    const bool isProxy = key == kProxySecretKey;
    // Cuts off the prefix: "user:" has 5 characters, so "user:anna" gives "anna". For the proxy's
    // key the result is not used.
    const QString name = key.mid(userSecretKey(QString()).size());
    const bool forgotten = isProxy ? proxy.type == PROXY_NONE || !proxy.need_auth
                                   : !users_.value(name).remember;
    // The record is dropped only when the store confirms the removal; otherwise the next sync asks
    // again.
    if (forgotten && credentials()->remove(isProxy ? kProxyKind : kUserKind,
                                           isProxy ? kProxyAccount : name))
      storedSecrets_.remove(key);
  }
}

void CConfig::forgetUserSecret(const QString& name) {
  // Asks the store even if storedSecrets_ has no such entry, and drops the record only on success.
  if (credentials()->remove(kUserKind, name))
    storedSecrets_.remove(userSecretKey(name));
}

bool CConfig::saveUserConfig() {
  // Secrets go to the credential store first; the document built below holds no password, so
  // rewriting the file also drops one that an older file contained.
  syncCredentials();
  TiXmlDocument doc;
  TiXmlElement* root = add(&doc, "config");
  TiXmlElement* soft = add(root, "Soft");
  set(soft, "skin", skin_ ? skin_->skinName() : skinName_);
  set(soft, "style", skin_ ? skin_->styleName() : styleName_);
  TiXmlElement* q = add(root, "QServer");
  setBool(q, "auto_connect", autoConnect_);
  setBool(q, "auto_switch", autoSwitch_);
  set(add(root, "TradeServer"), "current", qint64(currentTradeServer_));
  const ProxyInfo proxy = getProxyInfo();
  TiXmlElement* p = add(root, "Proxy");
  set(p, "type", qint64(proxy.type));
  // Without a proxy only the type is written, so address, port and user name are not kept in the
  // file.
  if (proxy.type != PROXY_NONE) {
    set(p, "ip", proxy.ip);
    set(p, "port", qint64(proxy.port));
    setBool(p, "need_auth", proxy.need_auth);
    if (proxy.need_auth)
      set(p, "username", proxy.username);
  }
  TiXmlElement* login = add(root, "Login");
  set(login, "current", currentUser_);
  for (const QuoteUserInfo& user : qAsConst(users_)) {
    TiXmlElement* u = add(login, "User");
    set(u, "username", user.username);
    setBool(u, "remember", user.remember);
  }
  set(add(root, "Block"), "date", qint64(blockDate_));
  TiXmlElement* d = add(root, "Download");
  set(d, "date", qint64(lastDownloadDate_));
  set(d, "start_date", qint64(lastDownloadStartDate_));
  return writeDocument(userRootDir_, "custom.xml", doc);
}

ProxyInfo CConfig::getProxyInfo() const {
  // Returns a copy made under the lock, so callers can use it without holding the mutex.
  std::lock_guard<std::mutex> lock(proxyMutex_);
  return proxy_;
}

void CConfig::setProxyInfo(const ProxyInfo& info) {
  {
    // The inner scope releases the mutex before Qt's proxy setup is changed. Qt takes ownership of
    // the new factory and deletes the one it replaces.
    std::lock_guard<std::mutex> lock(proxyMutex_);
    proxy_ = info;
  }
  if (info.type == PROXY_SYSTEM)
    QNetworkProxyFactory::setUseSystemConfiguration(true);
  else
    QNetworkProxyFactory::setApplicationProxyFactory(new CProxyFactory(info));
}

TradeServerInfo CConfig::getCurrentTradeServer() const {
  // The index is checked again on reading, since reloading system.xml can shorten the list; an
  // index that no longer fits gives an empty record.
  const int index = currentTradeServer_;
  return index >= 0 && index < tradeServers_.size() ? tradeServers_[index] : TradeServerInfo();
}

void CConfig::setCurrentTradeServer(int index) {
  // An index out of range is ignored and the current choice stays.
  if (index >= 0 && index < tradeServers_.size())
    currentTradeServer_ = index;
}

void CConfig::setLastDownloadDate(int date) {
  lastDownloadDate_ = date;
  // Each date change rewrites all of custom.xml and syncs the credentials too; a failed save is
  // not reported to the caller.
  saveUserConfig();
}

void CConfig::setLastDownloadStartDate(int date) {
  lastDownloadStartDate_ = date;
  saveUserConfig();
}

}  // namespace Orvex
