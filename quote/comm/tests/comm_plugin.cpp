// A communication plug-in for tests: accepts every sub-request except those
// of the type its control refuses, and answers nothing itself (tests
// deliver answers through the handler it was given).
#include "quote/comm/tests/comm_plugin_control.h"

#include <QtGlobal>

#include <cstring>

namespace {

CommPluginControl g_control;

class TestConnection : public Orvex::IProtocolCommunication {
 public:
  explicit TestConnection(int lvl) { level = lvl; }
  ~TestConnection() override {
    g_control.connection = nullptr;
    ++g_control.destroyed;
  }
  bool isConnected() const override { return g_control.connected; }
  bool isPushConnected() const override { return false; }
  bool pushSubscribe(const long long*, int n) override {
    g_control.pushCalls += n;
    return g_control.acceptPush;
  }
  bool pushUnSubscribe(const long long*, int n) override {
    g_control.pushCalls += n;
    return g_control.acceptPush;
  }
  bool pushUnSubscribeAll() override { return false; }
  bool sendRequest(const Orvex::tagReqHeader* sub) override {
    int16_t type;
    std::memcpy(&type, reinterpret_cast<const char*>(sub) + Orvex::kRequestHeaderSize, sizeof type);
    const bool accept = type != g_control.refuseType && int(sub->subIndex) != g_control.refuseIndex;
    std::lock_guard<std::mutex> lock(g_control.mutex);
    (accept ? g_control.taken : g_control.refused).push_back(*sub);
    return accept;
  }
  const Orvex::QuoteServerInfo& serverInfo() const override { return info_; }

 private:
  Orvex::QuoteServerInfo info_{"10.0.0.9", "", "plug-in", 7709, 0, 1};
};

}  // namespace

extern "C" Q_DECL_EXPORT Orvex::IProtocolCommunication* CreateCommunication(int level,
                                                                          Orvex::IProtocolHandler* handler) {
  auto* connection = new TestConnection(level);
  g_control.handler = handler;
  g_control.connection = connection;
  g_control.createdLevel = level;
  ++g_control.created;
  return connection;
}

extern "C" Q_DECL_EXPORT CommPluginControl* TestCommPluginControl() { return &g_control; }
