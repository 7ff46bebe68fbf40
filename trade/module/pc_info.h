#pragma once
// The terminal information the broker's services want with each request:
// the machine's identity and network facts in static fields, and the text
// built from them ("PC;IIP=...;...;PI=...G;@ZURazEzi;Ver..."). Each library
// that carries this class holds its own set of fields. Every read and write
// of a field, and the whole of setPcInfo, holds fieldLock(); code that
// touches a field directly takes it too. The collectors compute without the
// lock and store under it; they may run on any thread.

#include <QObject>
#include <QString>

#include <mutex>

class PcInfo : public QObject {
 public:
  PcInfo() = default;

  static std::mutex& fieldLock();

  static QString m_pcIip;     // internet address as the broker sees it
  static QString m_pcPort;    // internet port as the broker sees it
  static QString m_pcLip;     // local IPv4 address
  static QString m_pcMac;     // hardware address, hex digits, at most 12
  static QString m_pcMac16;   // copy of m_pcMac
  static QString m_pcSNO;     // machine serial number
  static QString m_pcHd;      // system UUID (the disk id before setMacHD)
  static QString m_pcName;    // host name, at most 20 characters
  static QString m_pcCpuId;   // CPUID leaf 1: EDX then EAX, 16 hex digits
  static QString m_pcPi;      // root volume: path^type^GiB
  static QString m_version;   // product version
  static QString m_pcInfoStr; // the text last built

  static QString getPcName();
  // The first up and running interface that is no loopback; empty (fields
  // unchanged) when there is none.
  static QString getMac();
  static QString getCpuId();
  // The first IPv4 address of an up and running interface other than
  // 127.0.0.1; 127.0.0.1 when there is none.
  static QString getLip();
  // "^^" when the root volume is not ready.
  static QString getPi();
  // The disk id: on this platform the machine id.
  static QString getHd();
  static QString getVersion();
  static QString setMacSNO();
  static QString setMacHD();
  static QString getIip();
  static QString getPort();
  static QString setPcInfo();
  // The machine's collectors in their order: CPU, disk id, host name,
  // hardware address, root volume, local address (each stores its field).
  static void collectMachine();
  static QString getPcInfo();

  // The formatting behind the collectors, for other sources of the facts.
  // A hardware address without ":" and cut to its last 12 digits.
  static QString macText(const QString& hardwareAddress);
  static QString cpuText(unsigned edx, unsigned eax);
  static QString piText(bool ready, const QString& root, const QByteArray& type, qint64 bytes);
};
