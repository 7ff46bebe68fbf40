#include "trade/module/pc_info.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStorageInfo>
#include <QtDebug>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "common/platform/machine_id.h"
#include "trade/module/trade_helpers.h"

QString PcInfo::m_pcIip;
QString PcInfo::m_pcPort;
QString PcInfo::m_pcLip;
QString PcInfo::m_pcMac;
QString PcInfo::m_pcMac16;
QString PcInfo::m_pcSNO;
QString PcInfo::m_pcHd;
QString PcInfo::m_pcName;
QString PcInfo::m_pcCpuId;
QString PcInfo::m_pcPi;
QString PcInfo::m_version;
QString PcInfo::m_pcInfoStr;

namespace {

// Stores `value` into `field` under the lock and returns it.
QString stored(QString& field, const QString& value) {
  std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
  field = value;
  return value;
}

QString read(const QString& field) {
  std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
  return field;
}

bool upAndRunning(const QNetworkInterface& nic) {
  const auto flags = nic.flags();
  return (flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning);
}

}  // namespace

std::mutex& PcInfo::fieldLock() {
  static std::mutex lock;
  return lock;
}

QString PcInfo::getPcName() { return stored(m_pcName, QHostInfo::localHostName().left(20)); }

QString PcInfo::macText(const QString& hardwareAddress) {
  QString mac = hardwareAddress;
  mac.remove(QLatin1Char(':'));
  return mac.size() > 12 ? mac.right(12) : mac;
}

QString PcInfo::getMac() {
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    if (!upAndRunning(nic) || (nic.flags() & QNetworkInterface::IsLoopBack))
      continue;
    const QString mac = macText(nic.hardwareAddress());
    qDebug("getMac: %s", qPrintable(mac));
    std::lock_guard<std::mutex> lock(fieldLock());
    m_pcMac = mac;
    m_pcMac16 = mac;
    return mac;
  }
  return QString();
}

QString PcInfo::cpuText(unsigned edx, unsigned eax) {
  return QString::asprintf("%08X%08X", edx, eax);
}

QString PcInfo::getCpuId() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
#if defined(__i386__) || defined(__x86_64__)
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
    eax = edx = 0;
#endif
  return stored(m_pcCpuId, cpuText(edx, eax));
}

QString PcInfo::getLip() {
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    if (!upAndRunning(nic))
      continue;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip == QHostAddress(QHostAddress::LocalHost) || ip.toIPv4Address() == 0)
        continue;
      return stored(m_pcLip, ip.toString());
    }
  }
  return stored(m_pcLip, QStringLiteral("127.0.0.1"));
}

QString PcInfo::piText(bool ready, const QString& root, const QByteArray& type, qint64 bytes) {
  if (!ready)
    return QStringLiteral("^^");
  return root + QLatin1Char('^') + QString::fromUtf8(type) + QLatin1Char('^') +
         QString::number(bytes / (qint64(1) << 30));
}

QString PcInfo::getPi() {
  const QStorageInfo root = QStorageInfo::root();
  return stored(m_pcPi, piText(root.isValid() && root.isReady(), root.rootPath(),
                               root.fileSystemType(), root.bytesTotal()));
}

QString PcInfo::getHd() {
  return stored(m_pcHd, QString::fromLatin1(orvex::platform::machineUuid()));
}

QString PcInfo::getVersion() { return stored(m_version, getStringVersion()); }

QString PcInfo::setMacSNO() {
  return stored(m_pcSNO, QString::fromLatin1(orvex::platform::machineSerial()));
}

QString PcInfo::setMacHD() {
  return stored(m_pcHd, QString::fromLatin1(orvex::platform::machineUuid()));
}

QString PcInfo::getIip() { return read(m_pcIip); }

QString PcInfo::getPort() { return read(m_pcPort); }

QString PcInfo::setPcInfo() {
  std::lock_guard<std::mutex> lock(fieldLock());
  m_pcInfoStr = QStringLiteral("PC;IIP=") + m_pcIip + QStringLiteral(";IPORT=") + m_pcPort +
                QStringLiteral(";LIP=") + m_pcLip + QStringLiteral(";MAC=") + m_pcMac +
                QStringLiteral(";SNO=") + m_pcSNO + QStringLiteral(";HD=") + m_pcHd +
                QStringLiteral(";PCN=") + m_pcName + QStringLiteral(";CPU=") + m_pcCpuId +
                QStringLiteral(";PI=") + m_pcPi + QStringLiteral("G;@ZURazEzi;Ver") + m_version;
  return m_pcInfoStr;
}

QString PcInfo::getPcInfo() { return read(m_pcInfoStr); }

void PcInfo::collectMachine() {
  getCpuId();
  getHd();
  getPcName();
  getMac();
  getPi();
  getLip();
}

LoadInfo::LoadInfo(QObject* parent) : QThread(parent) {}

LoadInfo::~LoadInfo() {
  requestInterruption();
  quit();
  wait();
}

void LoadInfo::run() {
  load();
  qInfo("PCinfo load finished");
}

void LoadInfo::load() {
  // Each collector stores its own field.
  PcInfo::setPcInfo();
  PcInfo::collectMachine();
  PcInfo::getIip();
  PcInfo::getVersion();
}
