// Fuzzes the trade module's two readers of outside text: the plug-in file
// (which must never load anything from a folder that does not exist) and
// the trader's command gate (which must never write past the caller's
// buffer). The first byte chooses: even, the plug-in file; odd, the gate
// with an out buffer of (byte >> 1) bytes.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <memory>

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/module/plugin_mng.h"
#include "trade/session/trader_gate.h"

namespace {

std::unique_ptr<QTemporaryDir> g_home;

void pluginFile(const QByteArray& text) {
  const QString path = g_home->filePath("mv_plugin.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(text);
  file.close();
  CPluginMng plugins(path, g_home->filePath("no-such-folder"));
  if (plugins.callPlugin("load") != 0 || plugins.callPlugin("jyshow") != 0) __builtin_trap();
}

void gate(const QByteArray& text, int outSize) {
  // Plain commands act on the gateway client's links; they take no input.
  if (text == "CONNECTION_STATUS" || text == "DISCONNECT_AND_RECONNECT") return;
  unsigned char out[256];
  std::memset(out, 0xAB, sizeof out);
  zocomm::traderGate(text.constData(), out, outSize);
  for (std::size_t i = std::size_t(outSize); i < sizeof out; ++i)
    if (out[i] != 0xAB) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_home = std::make_unique<QTemporaryDir>();
  qputenv("ORVEX_HOME", g_home->path().toLocal8Bit());
  qputenv("ORVEX_APPDIR", g_home->path().toLocal8Bit());
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::writeSeeds(
      *argc, *argv,
      {QByteArray(1, '\0') + "{\"plugins\":[{\"name\":\"Alpha\",\"stage\":\"jyshow\"},{\"name\":\"../x\"},{}]}",
       QByteArray("\xb1{\"cmd\":\"RTS_MV_BUF_SM3\",\"buf\":\"abc\",\"bufSize\":3}"),
       QByteArray("\xb1{\"cmd\":\"RTS_MV_FILE_SM3\",\"path\":\"/etc/hostname\"}"),
       QByteArray("\x09{\"cmd\":\"callPlugin\",\"name\":\"login\"}"),
       QByteArray("\x01{\"cmd\":\"Hq_SetProxy\",\"type\":\"http\",\"ip\":\"h\",\"port\":1}"),
       QByteArray("\x01{\"cmd\":\"Hq_Switch_Server\",\"path\":\"10.1.1.1\"}")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000) return 0;
  const QByteArray text(reinterpret_cast<const char*>(data) + 1, int(size - 1));
  if (data[0] % 2 == 0)
    pluginFile(text);
  else
    gate(QByteArray(text.constData()), data[0] >> 1);  // up to the first NUL, as the gate reads it
  return 0;
}
