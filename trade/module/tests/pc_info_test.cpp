// Terminal information: each collector against the system's own tools
// (ip, df, hostname, /proc/cpuinfo), the formatting of unusual facts, the
// layout of the text, and the lock under concurrent collection.
#include "trade/module/pc_info.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <memory>
#include <vector>

#include "common/platform/machine_id.h"
#include "testing/log_capture.h"
#include "trade/module/trade_helpers.h"

namespace {

// Standard output of a system command; empty when it did not run.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10000) || p.exitCode() != 0)
    return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The first up and running, non-loopback interface's address in `ip -o link`.
QString firstMacOfIp() {
  for (const QString& line : run("ip", {"-o", "link"}).split('\n', Qt::SkipEmptyParts)) {
    const int open = line.indexOf('<'), close = line.indexOf('>');
    const QStringList flags = line.mid(open + 1, close - open - 1).split(',');
    if (!flags.contains("UP") || !flags.contains("LOWER_UP") || flags.contains("LOOPBACK"))
      continue;
    const QRegularExpressionMatch m = QRegularExpression("link/\\S+ ([0-9a-f:]+)").match(line);
    // Qt writes the digits in upper case.
    return m.hasMatch() ? PcInfo::macText(m.captured(1)).toUpper() : QString();
  }
  return QString();
}

void resetFields() {
  std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
  for (QString* f : {&PcInfo::m_pcIip, &PcInfo::m_pcPort, &PcInfo::m_pcLip, &PcInfo::m_pcMac,
                     &PcInfo::m_pcMac16, &PcInfo::m_pcSNO, &PcInfo::m_pcHd, &PcInfo::m_pcName,
                     &PcInfo::m_pcCpuId, &PcInfo::m_pcPi, &PcInfo::m_version, &PcInfo::m_pcInfoStr})
    f->clear();
}

class Terminal : public ::testing::Test {
 protected:
  Terminal() { resetFields(); }
  ~Terminal() override { resetFields(); }
};

TEST_F(Terminal, CollectorsAgreeWithTheSystemsOwnTools) {
  const QString hostname = run("hostname", {}).trimmed();
  ASSERT_FALSE(hostname.isEmpty());
  EXPECT_EQ(PcInfo::getPcName(), hostname.left(20));

  const QString mac = PcInfo::getMac();
  EXPECT_EQ(mac, firstMacOfIp());
  EXPECT_LE(mac.size(), 12);
  EXPECT_EQ(PcInfo::m_pcMac16, PcInfo::m_pcMac);

  // df's total bytes of / in GiB.
  const QStringList df = run("df", {"-B1", "--output=size", "/"}).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(df.size(), 2);
  const qint64 gib = df[1].trimmed().toLongLong() / (qint64(1) << 30);
  const QStringList pi = PcInfo::getPi().split('^');
  ASSERT_EQ(pi.size(), 3);
  EXPECT_EQ(pi[0], "/");
  EXPECT_FALSE(pi[1].isEmpty());
  EXPECT_EQ(pi[2], QString::number(gib));

  const QString lip = PcInfo::getLip();
  EXPECT_NE(lip, "");
  const QString addresses = run("ip", {"-o", "-4", "addr", "show", "up"});
  EXPECT_TRUE(lip == "127.0.0.1" || addresses.contains(" " + lip + "/")) << lip.toStdString();

  EXPECT_EQ(PcInfo::getHd(), QString::fromLatin1(orvex::platform::machineUuid()));
  EXPECT_EQ(PcInfo::setMacSNO(), QString::fromLatin1(orvex::platform::machineSerial()));
}

TEST_F(Terminal, CpuSignatureIsLeafOneAsCpuinfoReportsIt) {
  const QString cpu = PcInfo::getCpuId();
  ASSERT_TRUE(QRegularExpression("^[0-9A-F]{16}$").match(cpu).hasMatch()) << cpu.toStdString();
#if defined(__x86_64__)
  const unsigned edx = cpu.left(8).toUInt(nullptr, 16), eax = cpu.mid(8).toUInt(nullptr, 16);
  QFile file("/proc/cpuinfo");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString info = QString::fromLatin1(file.readAll());
  auto field = [&](const char* name) {
    const auto m = QRegularExpression(QStringLiteral("\\n%1\\s*: ([^\\n]*)").arg(name)).match(info);
    return m.captured(1);
  };
  unsigned family = (eax >> 8) & 0xF;
  if (family == 0xF)
    family += (eax >> 20) & 0xFF;
  unsigned model = (eax >> 4) & 0xF;
  if (family == 6 || family >= 0xF)
    model |= ((eax >> 16) & 0xF) << 4;
  EXPECT_EQ(QString::number(family), field("cpu family"));
  EXPECT_EQ(QString::number(model), field("model"));
  const QStringList flags = field("flags").split(' ');
  EXPECT_EQ(flags.contains("fpu"), (edx & 1u) != 0);
  EXPECT_EQ(flags.contains("sse2"), (edx & (1u << 26)) != 0);
#endif
}

TEST_F(Terminal, UnusualFactsAreFormattedAsDesigned) {
  EXPECT_EQ(PcInfo::macText("00:11:22:33:44:55"), "001122334455");
  EXPECT_EQ(PcInfo::macText("00:11:22:33:44:55:66:77"), "223344556677") << "last 12 digits";
  EXPECT_EQ(PcInfo::macText(""), "");
  EXPECT_EQ(PcInfo::cpuText(0x178BFBFF, 0x00A20F12), "178BFBFF00A20F12");
  EXPECT_EQ(PcInfo::piText(false, "/", "ext4", 1), "^^");
  EXPECT_EQ(PcInfo::piText(true, "/", "ext4", (qint64(5) << 30) - 1), "/^ext4^4");
}

TEST_F(Terminal, TheTextHasTheDesignedLayout) {
  // The worker's order: HD ends up as the system UUID.
  PcInfo::getCpuId();
  PcInfo::getHd();
  PcInfo::getPcName();
  PcInfo::getMac();
  PcInfo::getPi();
  PcInfo::getLip();
  PcInfo::getVersion();
  PcInfo::setMacSNO();
  PcInfo::setMacHD();
  const QString text = PcInfo::setPcInfo();
  EXPECT_EQ(PcInfo::getPcInfo(), text);
  const QRegularExpression layout(
      "^PC;IIP=;IPORT=;LIP=([0-9.]+);MAC=([0-9A-Fa-f]*);SNO=([0-9A-F]*);HD=([0-9A-F-]*);"
      "PCN=([^;]{1,20});CPU=([0-9A-F]{16});PI=([^^;]*)\\^([^^;]*)\\^([0-9]+)G;@ZURazEzi;Ver(.*)$");
  const QRegularExpressionMatch m = layout.match(text);
  ASSERT_TRUE(m.hasMatch()) << text.toStdString();
  EXPECT_EQ(m.captured(4), QString::fromLatin1(orvex::platform::machineUuid()));
  EXPECT_EQ(m.captured(10), getStringVersion());

  // Set by hand: the address the broker sees, and empty fields.
  resetFields();
  {
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    PcInfo::m_pcIip = "1.2.3.4";
    PcInfo::m_pcPort = "555";
    PcInfo::m_pcPi = "^^";
  }
  EXPECT_EQ(PcInfo::getIip(), "1.2.3.4");
  EXPECT_EQ(PcInfo::getPort(), "555");
  EXPECT_EQ(PcInfo::setPcInfo(),
            "PC;IIP=1.2.3.4;IPORT=555;LIP=;MAC=;SNO=;HD=;PCN=;CPU=;PI=^^G;@ZURazEzi;Ver");
}

TEST_F(Terminal, CollectionOnThreadsWhileTheTextIsRebuilt) {
  orvex::testing::LogCapture log;
  std::vector<std::unique_ptr<LoadInfo>> loaders;
  for (int i = 0; i < 3; ++i) {
    loaders.push_back(std::make_unique<LoadInfo>());
    loaders.back()->start();
  }
  for (int i = 0; i < 200; ++i)
    PcInfo::setPcInfo();
  for (auto& loader : loaders)
    ASSERT_TRUE(loader->wait(20000));
  EXPECT_EQ(log.count("PCinfo load finished"), 3);
  EXPECT_FALSE(PcInfo::getPcInfo().isEmpty());
  EXPECT_EQ(PcInfo::m_pcCpuId.size(), 16);
  loaders.clear();  // the destructor of a finished loader returns at once
}

}  // namespace
