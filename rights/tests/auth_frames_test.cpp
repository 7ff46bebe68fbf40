// Frame encoding and decoding, the password digest and the machine identity.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/evp.h>

#include <optional>

#include "rights/auth_frames.h"
#include "rights/machine_identity.h"
#include "testing/time_zone.h"

namespace orvex::rights {
namespace {

// Standard Base64 by OpenSSL, turned into the URL-safe alphabet.
QByteArray opensslUrlBase64(const QByteArray& data) {
  QByteArray out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(data.constData()), data.size());
  out.resize(n);
  return out.replace('+', '-').replace('/', '_');
}

QByteArray opensslMd5Hex(const QByteArray& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.constData(), size_t(data.size()), md, &len, EVP_md5(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex();
}

QString answerFrame(const QByteArray& json) { return QString::fromLatin1(json.toBase64()); }

TEST(AuthFrames, CommandJsonKeepsMemberOrderAndEscapesValues) {
  const CommandMembers members{{"cmd", "login"}, {"zeta", "a\"b\\c"}, {"alpha", QString::fromUtf8("中文\n\t")},
                               {"empty", ""}};
  const QByteArray json = commandJson(members);
  EXPECT_TRUE(json.startsWith("{\"cmd\":\"login\",\"zeta\":")) << json.constData();
  EXPECT_LT(json.indexOf("\"zeta\""), json.indexOf("\"alpha\""));
  EXPECT_LT(json.indexOf("\"alpha\""), json.indexOf("\"empty\""));
  QJsonParseError error;
  const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.constData();
  for (const auto& m : members) {
    ASSERT_TRUE(o.value(m.first).isString()) << qPrintable(m.first);
    EXPECT_EQ(o.value(m.first).toString(), m.second);
  }
}

TEST(AuthFrames, FrameIsUrlSafeBase64WithPaddingKept) {
  // Values of every length modulo 3, some with bytes that need '-' and '_'.
  bool sawUrlSafeLetter = false;
  for (const QString& value : {QString("?"), QString("??"), QString("???"), QString("~~~>>>"), QString("ÿþ")}) {
    const CommandMembers members{{"cmd", "unique"}, {"id", value}, {"online", "tok"}};
    const QByteArray json = commandJson(members);
    const QByteArray frame = encodeCommand(members);
    EXPECT_EQ(frame, opensslUrlBase64(json)) << qPrintable(value);
    EXPECT_FALSE(frame.contains('+') || frame.contains('/'));
    EXPECT_EQ(frame.size() % 4, 0);
    EXPECT_EQ(frame.endsWith('='), json.size() % 3 != 0);
    sawUrlSafeLetter |= frame.contains('-') || frame.contains('_');
  }
  EXPECT_TRUE(sawUrlSafeLetter);
}

TEST(AuthFrames, PlainAndPercentEncodedAnswersDecodeAlike) {
  // Bytes chosen so the Base64 text holds '+', '/' and '='.
  const QByteArray json = QString::fromUtf8(R"({"result":"1","reason":"","nickname":"张三>>>???","name":"n",)"
                                            R"("online":"t~~","info":"1,2024-01-01,2024-12-31","lvl":"2",)"
                                            R"("check_unique":"30"})").toUtf8();
  const QByteArray b64 = json.toBase64();
  ASSERT_TRUE(b64.contains('+') || b64.contains('/'));
  const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(b64)));
  ASSERT_NE(percent, QString::fromLatin1(b64));
  // Line breaks and other characters outside the alphabet are skipped.
  QString broken = QString::fromLatin1(b64);
  broken.insert(8, "\r\n").insert(20, " ");
  for (const QString& frame : {QString::fromLatin1(b64), percent, broken}) {
    const auto a = decodeAnswer(frame);
    ASSERT_TRUE(a.has_value()) << qPrintable(frame);
    EXPECT_EQ(a->result, 1);
    EXPECT_EQ(a->nickname, QString::fromUtf8("张三>>>???"));
    EXPECT_EQ(a->online, "t~~");
    EXPECT_EQ(a->info, "1,2024-01-01,2024-12-31");
    EXPECT_EQ(a->level, 2);
    EXPECT_EQ(a->checkUnique, 30);
  }
}

TEST(AuthFrames, AnythingButAJsonObjectIsIgnored) {
  for (const QByteArray& json : {QByteArray("[1,2]"), QByteArray("\"text\""), QByteArray("{broken"), QByteArray()})
    EXPECT_FALSE(decodeAnswer(answerFrame(json)).has_value()) << json.constData();
  EXPECT_FALSE(decodeAnswer("%%%not base64 at all").has_value());
}

TEST(AuthFrames, ValuesAreReadOnlyAsStrings) {
  struct Case {
    const char* json;
    int result, level, checkUnique;
    const char* reason;
  } cases[] = {
      // Numbers are not strings: 0, and "result" 1 as a number is a refusal.
      {R"({"result":1,"lvl":2,"check_unique":5,"reason":7})", 0, 0, 60, ""},
      {R"({"result":"1","lvl":"x","check_unique":"abc"})", 1, 0, 0, ""},
      {R"({"result":"","lvl":"","check_unique":""})", 0, 0, 0, ""},
      {R"({"result":"-3","lvl":"2","check_unique":"0","reason":"r"})", -3, 2, 0, "r"},
      {R"({})", 0, 0, 60, ""},
  };
  for (const Case& c : cases) {
    const auto a = decodeAnswer(answerFrame(c.json));
    ASSERT_TRUE(a.has_value()) << c.json;
    EXPECT_EQ(a->result, c.result) << c.json;
    EXPECT_EQ(a->level, c.level) << c.json;
    EXPECT_EQ(a->checkUnique, c.checkUnique) << c.json;
    EXPECT_EQ(a->reason, QString::fromUtf8(c.reason)) << c.json;
    EXPECT_TRUE(a->nickname.isEmpty() && a->name.isEmpty() && a->online.isEmpty() && a->info.isEmpty());
    EXPECT_FALSE(a->startDate.isValid());
  }
}

TEST(AuthFrames, DatesAreReadAsLocalTime) {
  std::optional<AuthAnswer> a, bad;
  qint64 start = 0, end = 0;
  {
    const orvex::testing::FixedTimeZone zone;  // UTC+8 without needing tzdata
    a = decodeAnswer(answerFrame(R"({"startdate":"2024-01-01 08:00:00","enddate":"2024-12-31 23:59:59"})"));
    bad = decodeAnswer(answerFrame(R"({"startdate":"2024-13-01 08:00:00","enddate":"2024/12/31"})"));
    // Local times are converted when asked, so ask while the zone is set.
    start = a ? a->startDate.toSecsSinceEpoch() : 0;
    end = a ? a->endDate.toSecsSinceEpoch() : 0;
  }
  ASSERT_TRUE(a && bad);
  EXPECT_EQ(start, 1704067200);  // 2024-01-01 00:00:00 UTC
  EXPECT_EQ(end, 1735660799);    // 2024-12-31 15:59:59 UTC
  EXPECT_FALSE(bad->startDate.isValid());
  EXPECT_FALSE(bad->endDate.isValid());
}

TEST(AuthFrames, PasswordDigestIsLowerCaseHexMd5) {
  // RFC 1321 test suite.
  EXPECT_EQ(passwordDigest(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(passwordDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(passwordDigest("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  for (const QByteArray& pw : {QString::fromUtf8("密码Pass").toUtf8(), QByteArray(1000, 'x'), QByteArray("\x01\xff", 2)}) {
    const QByteArray d = passwordDigest(pw);
    EXPECT_EQ(d, opensslMd5Hex(pw));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(d)).hasMatch());
  }
}

// /proc/cpuinfo value of the first processor for a key.
QString cpuinfo(const QString& key) {
  QFile f("/proc/cpuinfo");
  if (!f.open(QIODevice::ReadOnly))
    return {};
  for (const QByteArray& line : f.readAll().split('\n')) {
    const int colon = line.indexOf(':');
    if (colon > 0 && QString::fromLatin1(line.left(colon)).trimmed() == key)
      return QString::fromLatin1(line.mid(colon + 1)).trimmed();
  }
  return {};
}

TEST(MachineIdentity, CpuIdMatchesTheKernelsView) {
  const QString id = machineCpuId();
  ASSERT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(id).hasMatch()) << qPrintable(id);
#if defined(__x86_64__) || defined(__i386__)
  const quint32 edx = id.left(8).toUInt(nullptr, 16);
  const quint32 eax = id.mid(8).toUInt(nullptr, 16);
  const quint32 baseFamily = (eax >> 8) & 0xF;
  const quint32 family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
  quint32 model = (eax >> 4) & 0xF;
  if (baseFamily == 0x6 || baseFamily == 0xF)
    model += ((eax >> 16) & 0xF) << 4;
  if (cpuinfo("cpu family").isEmpty())
    GTEST_SKIP() << "no /proc/cpuinfo";
  EXPECT_EQ(QString::number(family), cpuinfo("cpu family"));
  EXPECT_EQ(QString::number(model), cpuinfo("model"));
  EXPECT_EQ(QString::number(eax & 0xF), cpuinfo("stepping"));
  EXPECT_EQ((edx & 1) != 0, cpuinfo("flags").split(' ').contains("fpu"));
#endif
}

TEST(MachineIdentity, MacIsAnInterfaceAddressOrZeros) {
  const QString mac = machineMac();
  if (mac == "000000000000")
    return;
  ASSERT_TRUE(QRegularExpression("^([0-9A-F]{12})?$").match(mac).hasMatch()) << qPrintable(mac);
  if (mac.isEmpty())
    return;
  QStringList known;
  for (const QString& iface : QDir("/sys/class/net").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f("/sys/class/net/" + iface + "/address");
    if (iface != "lo" && f.open(QIODevice::ReadOnly))
      known << QString::fromLatin1(f.readAll()).trimmed().remove(':').toUpper();
  }
  EXPECT_TRUE(known.contains(mac)) << qPrintable(mac) << " not in " << qPrintable(known.join(' '));
}

}  // namespace
}  // namespace orvex::rights
