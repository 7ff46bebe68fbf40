// Fuzzes the rights service's answer frames: the bytes are the text of a
// WebSocket message as the client receives it (UTF-8), read as an answer
// with every member the client takes. Seeded with the loopback rights
// service's own answers, plain and percent-encoded.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "rights/auth_frames.h"
#include "testing/rights_peer.h"

#include <QJsonDocument>

#include <cstdint>

using orvex::testing::RightsServicePeer;

namespace {

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  RightsServicePeer::Account plain;
  RightsServicePeer::Account unchecked;
  unchecked.checkUnique = QString();
  unchecked.nickname = QStringLiteral("昵称");
  for (bool percent : {false, true}) {
    auto frame = [&](const QJsonObject& o) {
      return RightsServicePeer::frameText(QJsonDocument(o).toJson(QJsonDocument::Compact), percent);
    };
    all << frame(RightsServicePeer::answerJson(QStringLiteral("8001"), plain, QStringLiteral("tok-1"), true, {}))
        << frame(RightsServicePeer::answerJson(QString(), plain, QString(), false, QStringLiteral("用户名或密码错误")))
        << frame(RightsServicePeer::answerJson(QStringLiteral("8002"), unchecked, QStringLiteral("tok-2"), false,
                                               QStringLiteral("已退出登录")));
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
  if (const std::optional<orvex::rights::AuthAnswer> a = orvex::rights::decodeAnswer(text)) {
    // What the client keeps of it, as it keeps it.
    const QByteArray kept = a->reason.toUtf8() + a->name.toUtf8() + a->online.toUtf8() + a->info.toUtf8();
    (void)kept;
    (void)a->startDate.toString();
    (void)a->endDate.toString();
  }
  return 0;
}
