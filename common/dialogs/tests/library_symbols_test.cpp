// The libraries export their entry points and keep the classes they share
// (caption bar, image button) hidden, so one library's copy can never
// stand in for another's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "common/platform/apphome.h"

namespace {

struct Library {
  explicit Library(const char* name) {
    const QByteArray path = (orvex::platform::applicationDirPath() + "/" + name).toUtf8();
    handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
  }
  ~Library() {
    if (handle) dlclose(handle);
  }
  bool has(const char* symbol) const { return dlsym(handle, symbol) != nullptr; }
  void* handle;
};

const char kCaptionBar[] = "_ZN11CCaptionBar16staticMetaObjectE";
const char kImageButton[] = "_ZN12CImageButton16staticMetaObjectE";

}  // namespace

TEST(LibrarySymbols, SharedChromeStaysHidden) {
  Library zocore("libzocore.so");
  ASSERT_NE(zocore.handle, nullptr) << dlerror();
  EXPECT_TRUE(zocore.has("_ZN11CMessageBox16staticMetaObjectE"));
  EXPECT_TRUE(zocore.has("_ZN11SimpleCrypt6setKeyEy"));
  EXPECT_FALSE(zocore.has(kCaptionBar));
  EXPECT_FALSE(zocore.has(kImageButton));

  Library vantro("libvantro.so");
  ASSERT_NE(vantro.handle, nullptr) << dlerror();
  EXPECT_TRUE(vantro.has("_ZN9CSwitchEx16staticMetaObjectE"));
  EXPECT_TRUE(vantro.has("_ZN10CCommonDlg16staticMetaObjectE"));
  EXPECT_FALSE(vantro.has(kCaptionBar));
  EXPECT_FALSE(vantro.has(kImageButton));
  // The trade window shell: its facade and openTrade; its windows and its
  // copy of the trade helpers stay inside.
  EXPECT_TRUE(vantro.has("_ZN7CVantro8InstanceEv"));
  EXPECT_TRUE(vantro.has("_Z9openTrade7QStringbi"));
  EXPECT_FALSE(vantro.has("_ZN13CTradeMainWnd16staticMetaObjectE"));
  EXPECT_FALSE(vantro.has("_Z20IsKeyEventAcceptableP7QWidgetP9QKeyEvent"));
}
