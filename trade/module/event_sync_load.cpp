// The operation-event upload's instance lives from the library's load
// (reading the events file of the home) to its unload (saving what is
// left). Built into the library only, so test programs that carry the
// module's objects never touch a home they did not set up.
#include "trade/module/event_sync.h"

namespace {

struct EventSyncLifetime {
  EventSyncLifetime() { CZoEventSync::create(); }
  // The trader has gone by now: everything queued is saved first, so
  // destroy finds nothing to send.
  ~EventSyncLifetime() {
    if (CZoEventSync* sync = CZoEventSync::instance()) sync->saveToFile();
    CZoEventSync::destroy();
  }
} lifetime;

}  // namespace
