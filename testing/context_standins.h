#pragma once
// Stand-ins for what the quote-analysis context calls in libraries not built
// yet, and a recorder around the real formula engine, each installed into
// the context's hooks. Calls go to an optional journal as "engine:new",
// "engine:register", "engine:reload:<set>", "engine:delete",
// "editor:initial", "editor:uninitial", "editor:tree", "editor:pop:<set>:
// <name>", "chartcache:new", "chartcache:delete".

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThread>

#include "quote/services/context/context_hooks.h"
#include "testing/call_journal.h"

namespace Orvex {

// Stands in for the chart core's data cache; counts the live ones.
class CChartDataCache : public QObject {
  Q_OBJECT
 public:
  CChartDataCache();
  ~CChartDataCache() override;
  static int alive();
};

}  // namespace Orvex

namespace orvex::testing {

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
