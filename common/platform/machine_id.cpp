/*
 * Derives two identifiers of the machine, a UUID from the system's machine id and a serial from a
 * network interface's hardware address; each is computed afresh on every call and is empty when no
 * usable source is found.
 */
#include "common/platform/machine_id.h"

#include <QFileInfo>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

namespace orvex::platform {

QByteArray machineUuid() {
  const QByteArray hex = QSysInfo::machineUniqueId();
  if (hex.size() != 32)
    return QByteArray();
  const QByteArray bytes = QByteArray::fromHex(hex);
  // fromHex skips characters that are not hex, so 32 characters with a bad one among them come out
  // short and are refused here.
  if (bytes.size() != 16)
    return QByteArray();
  return QUuid::fromRfc4122(bytes).toByteArray(QUuid::WithoutBraces).toUpper();
}

QByteArray machineSerial() {
  // Interfaces with a device behind them first: bridges and virtual links
  // come and go, often with random addresses.
  const auto physical = [](const QNetworkInterface& nic) {
    return QFileInfo::exists(QStringLiteral("/sys/class/net/") + nic.name() +
                             QStringLiteral("/device"));
  };
  QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
  std::sort(all.begin(), all.end(), [&](const QNetworkInterface& a, const QNetworkInterface& b) {
    const bool pa = physical(a), pb = physical(b);
    // An eth0 with a device sorts before a br0 without one; names decide only within a kind.
    return pa != pb ? pa : a.name() < b.name();
  });
  for (const QNetworkInterface& nic : all) {
    if (nic.flags() & QNetworkInterface::IsLoopBack)
      continue;
    QByteArray address = nic.hardwareAddress().toLatin1();
    address.replace(':', QByteArray());
    if (address.size() == 12 && address.count('0') != 12)
      return address.toUpper();
  }
  return QByteArray();
}

}  // namespace orvex::platform
