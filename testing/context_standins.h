#pragma once
// Stand-ins for what the quote-analysis context calls in libraries not built
// yet, a counting chart data cache, and a recorder around the real formula
// engine, each installed into the context's hooks. Calls go to an optional
// journal as "engine:new", "engine:register", "engine:reload:<set>",
// "engine:delete", "editor:initial", "editor:uninitial", "editor:tree",
// "editor:pop:<set>:<name>", "chartcache:new", "chartcache:delete".
// (The counting cache needs the chart core's module beside it.)

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThread>

#include "quote/chart/chart_data_cache.h"
#include "quote/services/context/context_hooks.h"
#include "testing/call_journal.h"

namespace orvex::testing {

// The chart data cache the context makes, counted while it lives.
class ChartCacheStandIn : public Orvex::CChartDataCache {
 public:
  explicit ChartCacheStandIn(Orvex::COrvexGlobal& context);
  ~ChartCacheStandIn() override;
  static int alive();
};

void installChartCacheStandIn(Orvex::ContextHooks& hooks, CallJournal* journal = nullptr);

// The formula editor: records what the context asks of it.
struct RecordingFormulaEditor {
  explicit RecordingFormulaEditor(CallJournal* journal = nullptr) : journal(journal) {}
  void install(Orvex::ContextHooks& hooks);

  CallJournal* journal;
  QList<QByteArray> initialRoots;
  QThread* initialThread = nullptr;
  int unInitials = 0;
  int trees = 0;
  bool treeResult = true;
  QList<QPair<short, QByteArray>> pops;
};

// The real formula engine, with every catalogue wrapped so its reloads are
// recorded.
struct RecordingFormulaEngine {
  explicit RecordingFormulaEngine(CallJournal* journal = nullptr) : journal(journal) {}
  void install(Orvex::ContextHooks& hooks);

  CallJournal* journal;
  int created = 0;
  int deleted = 0;
  QList<QPair<short, bool>> reloads;  // set, whole set (null name)
  QList<DataIoFunc> registered;
  ISelfFace* lastReal = nullptr;
};

}  // namespace orvex::testing
