#pragma once
// Chart objects over the loopback market: the chart cache's fixture with
// formulas added to the context's formula store the way the formula
// editor adds them, the stocks of the code list, and a recording axis.

#include <QJsonObject>

#include <memory>
#include <string>
#include <vector>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/chart/tests/chart_cache_fixture.h"
#include "quote/chart/tests/chart_object_test_access.h"
#include "testing/bus_observer.h"
#include "testing/recording_chart_axis.h"

namespace charttest {

using ObjectAccess = Orvex::ChartObjectTestAccess;

class ChartObjectFixture : public ChartCacheFixture {
 protected:
  ISelfFace& face() const;
  // Stores a formula of `set` under `code` with the plain source `plain`
  // (compiled; its parameter rows written); its position in the set.
  int addFormula(short set, const char* code, const std::string& plain, int32_t drawMode = 0);
  // Stores a formula in a set the editor cannot add to (special lines): it
  // is added to set 0, moved to `set` in the user store, and the set is
  // loaded again. Its position in the set.
  int addFormulaToSet(short set, const char* code, const std::string& plain);
  // Replaces the stored source of a formula, as the editor saves an edit.
  void editFormula(short set, const char* code, const std::string& plain);
  // The editor's notices on the bus, as the context takes them up: a
  // formula stored again, one deleted from a set.
  void notifyStored(short set, const char* code);
  void notifyDeleted(short set);
  void sendNotice(const QJsonObject& notice);
  Orvex::tagCodeWithMultiNames stockOf(short setcode, const char* code) const;
  // Registers the series with the cache and waits for its bars.
  std::vector<Orvex::AnalyData> loaded(short setcode, const char* code, Orvex::Period period);
  std::unique_ptr<Orvex::CChartSelfIndexObject> make(int kind, long index,
                                                     const Orvex::tagCodeWithMultiNames& stock,
                                                     Orvex::Period period, const char* code = nullptr);
  // The formula object of `code` in a region; null when none shows it.
  static Orvex::CChartSelfIndexObject* shownIn(const Orvex::ChartRegion& region, const char* code);
  // The first `count` values of an output; empty when it has no array.
  static std::vector<double> values(const Orvex::CChartSelfIndexObject& object, int output, int count);
  int refCount(short setcode, const char* code, Orvex::Period period, bool similarK = false);

  orvex::testing::RecordingChartAxis axis;

 private:
  std::unique_ptr<orvex::testing::BusObserver> editor_;  // the editor's end of the bus
};

// The mean of the `n` values before and at each index; NaN for the first
// n - 1.
std::vector<double> movingMean(const std::vector<double>& values, int n);
std::vector<double> closesOf(const std::vector<Orvex::AnalyData>& bars);

}  // namespace charttest
