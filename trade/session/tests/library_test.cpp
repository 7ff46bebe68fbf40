// The trade module as a library: its request and answer classes are
// exported and share libvantro's one meta-object of IRequest, so casts and
// connections work across libraries; its helpers and bindings stay hidden.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QFileInfo>

#include <memory>

#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"
#include "trade/session/trade_comm_mng.h"

namespace {

// The file of the shared object that holds `address`.
QString objectOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname)
    return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
}

TEST(ZocommLibrary, RequestsCastAndConnectAcrossLibraries) {
  // Made by libzocomm, seen through libvantro's interface.
  std::unique_ptr<QObject> object(new CRtsRequest);
  auto* request = qobject_cast<QelmTrade::IRequest*>(object.get());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(object->metaObject(), &QelmTrade::IRequest::staticMetaObject);
  EXPECT_EQ(objectOf(&QelmTrade::IRequest::staticMetaObject), "libvantro.so");
  EXPECT_EQ(objectOf(reinterpret_cast<const void*>(&CTradeCommMng::getCommVal)), "libzocomm.so");

  const QelmTrade::IResponse* seen = nullptr;
  QObject::connect(request, &QelmTrade::IRequest::OnResponse,
                   [&](const QelmTrade::IResponse* rsp) { seen = rsp; });
  auto* answer = new CRtsResponse(R"({"code":0,"data":[{"a":1}]})", R"({"type":1})");
  static_cast<CRtsRequest*>(request)->SetResponse(answer);
  EXPECT_EQ(seen, answer);
  EXPECT_EQ(seen->GetArrayIntField(0, "a", 0), 1);
}

TEST(ZocommLibrary, HelpersAndBindingsStayHidden) {
  void* library = dlopen("libzocomm.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "linked, so already loaded";
  EXPECT_NE(dlsym(library, "MV_init_run"), nullptr);
  EXPECT_NE(dlsym(library, "_ZN13CTradeCommMng8splitStrENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES5_"),
            nullptr);
  EXPECT_EQ(dlsym(library, "_ZN5RtsDo11initMorvaneEv"), nullptr);
  EXPECT_EQ(dlsym(library, "_ZN10CPluginMng8InstanceEv"), nullptr);
  EXPECT_EQ(dlsym(library, "_ZN5HqMng11GetInstanceEv"), nullptr);
  EXPECT_EQ(dlsym(library, "_Z8hiddenZJ7QString"), nullptr);
  EXPECT_EQ(dlsym(library, "_ZN6PcInfo6getMacEv"), nullptr);
  EXPECT_EQ(dlsym(library, "_ZN9QelmTrade8IRequest16staticMetaObjectE"),
            &QelmTrade::IRequest::staticMetaObject)
      << "found through libvantro, not a copy";
  dlclose(library);
}

// The thirteen entry points, by their C names.
TEST(ZocommLibrary, EntryPointsByName) {
  void* library = dlopen("libzocomm.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  for (const char* name : {"WT_FUNC_INIT", "WT_FUNC_UNINIT", "WT_FUNC_OPEN", "WT_FUNC_OPEN_M", "WT_FUNC_ISLOGIN",
                           "WT_FUNC_MAINWND", "WT_FUNC_MAINWND_M", "WT_FUNC_CLOSE", "WT_FUNC_MODULE",
                           "WT_FUNC_SUBSCRIBE", "WT_FUNC_UNSUBSCRIBE", "WT_FUNC_GETHQDATA", "WT_FUNC_UNSUBALL"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

}  // namespace
