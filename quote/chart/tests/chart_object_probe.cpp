// A chart object built apart from the library, against the interface header
// alone, as the chart-marks plug-in is: the object's interface sits behind
// a first base of its own (the plug-in's objects are QObjects first), every
// operation writes what it received into the probe's log, and calcIt calls
// every slot of the chart's axis through the axis's virtual table by index,
// writing each answer down. The entry has the plug-in's name and form.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "quote/chart/chart_object.h"
#include "testing/vtable_slot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Orvex::AnalyData;
using Orvex::IChartAxis;
using Orvex::IChartObject;
using Orvex::IChartPainter;

std::string g_log;

void log(const std::string& line) { g_log += line + "\n"; }

std::string num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

template <typename R, typename... Args>
R slot(const void* object, int index, Args... args) {
  return orvex::testing::callSlot<R, Args...>(object, index, args...);
}

// The plug-in's objects have another polymorphic base first.
struct FirstBase {
  virtual ~FirstBase() { marker = 0; }
  long marker = 42;
};

class ProbeObject : public FirstBase, public IChartObject {
 public:
  explicit ProbeObject(IChartAxis& axis) : axis_(axis) { log("constructed"); }
  ~ProbeObject() override { log("destroyed"); }

  int type() const override {
    log("type");
    return 3;
  }
  bool deleteObject() override {
    log("deleteObject");
    return true;
  }
  bool calcIt(const Orvex::tagCodeWithMultiNames& stock, const AnalyData* bars, int count,
              Orvex::Period period, int factor, int adjust) override {
    log("calcIt:" + std::to_string(int(stock.setcode)) + "," + stock.code + "," + stock.name + "," +
        std::to_string(count) + "," + (count > 0 ? num(bars[count - 1].close) : "-") + "," +
        std::to_string(int(period)) + "," + std::to_string(factor) + "," + std::to_string(adjust));
    callEveryAxisSlot();
    return true;
  }
  bool calcRatio(int first, int last) override {
    log("calcRatio:" + std::to_string(first) + "," + std::to_string(last));
    return false;
  }
  double maximizeValue(int& bar) override {
    log("maximizeValue:" + std::to_string(bar));
    bar = 7;
    return 12.5;
  }
  double minimizeValue(int& bar) override {
    log("minimizeValue:" + std::to_string(bar));
    bar = 3;
    return -2.25;
  }
  bool paintIt(IChartPainter& painter) override {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(&painter));
    log(std::string("paintIt:") + address);
    return true;
  }
  int hitTest(double x, double y) override {
    log("hitTest:" + num(x) + "," + num(y));
    return 5;
  }
  void handleMousePress(double x, double y) override { log("handleMousePress:" + num(x) + "," + num(y)); }
  void handleMousePressR(double x, double y) override { log("handleMousePressR:" + num(x) + "," + num(y)); }
  void handleMouseRelease(double x, double y) override {
    log("handleMouseRelease:" + num(x) + "," + num(y));
  }
  void handleMouseReleaseR(double x, double y) override {
    log("handleMouseReleaseR:" + num(x) + "," + num(y));
  }
  void handleMouseMove(double x, double y) override { log("handleMouseMove:" + num(x) + "," + num(y)); }

 private:
  void callEveryAxisSlot() {
    const IChartAxis* a = &axis_;
    IChartObject* self = this;
    log("2=" + std::to_string(slot<int>(a, 2)));
    double low = -1, high = -1;
    const bool range = slot<bool, double&, double&>(a, 3, low, high);
    log("3=" + std::to_string(range) + "," + num(low) + "," + num(high));
    log(std::string("4=") + slot<const char*>(a, 4));
    log(std::string("5=") + slot<const char*>(a, 5));
    for (int s = 6; s <= 12; ++s)
      log(std::to_string(s) + "=" + num(slot<double>(a, s)));
    slot<void, IChartObject*>(a, 13, self);
    slot<void, IChartObject*>(a, 14, self);
    const int token = slot<int, int>(a, 15, 13);
    log("15=" + std::to_string(token));
    slot<void, int>(a, 16, token);
    slot<void, const char*>(a, 17, "tip \xe6\x8f\x90\xe7\xa4\xba");
    const char* items[] = {"one", "two", "", "after", nullptr};
    const char* keys[] = {"Alt+O", "Alt+T", "", "", nullptr};
    log("18=" + std::to_string(slot<int, const char**, const char**>(a, 18, items, keys)));
    int checked[] = {1, 3, -1};
    log("19=" + std::to_string(slot<int, const char**, const char**, int*>(a, 19, items, nullptr, checked)));
    slot<void, const char*>(a, 20, "alert");
    log("21=" + std::to_string(slot<bool, const char*>(a, 21, "sure?")));
    char buffer[8] = "old";
    const bool prompted =
        slot<bool, const char*, const char*, char*, int>(a, 22, "title", "label", buffer, int(sizeof buffer));
    log("22=" + std::to_string(prompted) + "," + buffer);
    log("23=" + num(slot<double, int>(a, 23, 4)));
    log("24=" + num(slot<double, double, int, int>(a, 24, 10.5, -1, 2)));
    log("25=" + std::to_string(slot<int, double>(a, 25, 41.0)));
    AnalyData bar;
    const bool found = slot<bool, int, AnalyData&>(a, 26, 1, bar);
    log("26=" + std::to_string(found) + "," + std::to_string(bar.time) + "," + num(bar.close));
  }

  IChartAxis& axis_;
};

}  // namespace

// The plug-in's entry: a new object keeping the axis, owned by the caller.
PROBE_EXPORT IChartObject* CreateChartObject(IChartAxis& axis, const char* json) {
  log(std::string("CreateChartObject:") + (json ? json : "(null)"));
  return new (std::nothrow) ProbeObject(axis);
}

// Everything logged so far, one line each; ProbeClearLog empties it.
PROBE_EXPORT const char* ProbeLog() { return g_log.c_str(); }
PROBE_EXPORT void ProbeClearLog() { g_log.clear(); }

// Ends an axis through its virtual table: slot 1 deletes it; slot 0 only
// destroys it, and its storage is then freed here.
PROBE_EXPORT void ProbeEndAxis(IChartAxis* axis, int which) {
  if (which == 1) {
    slot<void>(axis, 1);
  } else {
    slot<void>(axis, 0);
    ::operator delete(static_cast<void*>(axis));
  }
}
