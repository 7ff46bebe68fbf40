#include "quote/comm/push_library.h"

#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"

#include <QDir>

namespace Orvex {

bool CPushLibrary::load() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (loaded_) return true;
  library_.setFileName(QDir(orvex::platform::applicationDirPath()).filePath(fileName()));
  if (!orvex::platform::loadKept(library_)) return false;
  auto* c = reinterpret_cast<CreateFunc>(library_.resolve("CreateCloudMessage"));
  auto* r = reinterpret_cast<RegisterFunc>(library_.resolve("RegisterMessageFunc"));
  auto* s = reinterpret_cast<StateFunc>(library_.resolve("ConnectionState"));
  auto* u = reinterpret_cast<SubscribeFunc>(library_.resolve("SubscribeCloudMessage"));
  auto* x = reinterpret_cast<CloseFunc>(library_.resolve("CloseCloudMessage"));
  // Without all five the channel could be opened and not used, or used and
  // not closed: the connection stays on TCP.
  if (!c || !r || !s || !u || !x) return false;
  create = c;
  registerFunc = r;
  state = s;
  subscribe = u;
  close = x;
  loaded_ = true;
  return true;
}

}  // namespace Orvex
