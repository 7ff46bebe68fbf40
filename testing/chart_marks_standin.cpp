// A stand-in for the chart-marks plug-in, built as libchartmarks.so for
// tests that copy it into a temporary application folder. CreateChartObject
// makes a mark object (type 3) for "type" 0, 1 or 2 of the JSON text and
// null for anything else. Every call is written down, one line each:
// "create:<json>", "calc:<bar count>", "delete" (deleteObject) and
// "destroy"; ChartMarksStandInCalls gives the lines joined by "\n",
// ChartMarksStandInReset forgets them, ChartMarksStandInAlive counts the
// objects not yet destroyed.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "quote/chart/chart_object.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_calls;
int g_alive = 0;

void note(const std::string& line) { g_calls += line + "\n"; }

class MarkObject : public Orvex::IChartObject {
 public:
  MarkObject() { ++g_alive; }
  ~MarkObject() override {
    --g_alive;
    note("destroy");
  }
  int type() const override { return 3; }
  bool deleteObject() override {
    note("delete");
    return true;
  }
  bool calcIt(const Orvex::tagCodeWithMultiNames&, const Orvex::AnalyData*, int count, Orvex::Period, int,
              int) override {
    note("calc:" + std::to_string(count));
    return true;
  }
  bool calcRatio(int, int) override { return false; }
  double maximizeValue(int& bar) override { return bar = -1, __builtin_nan(""); }
  double minimizeValue(int& bar) override { return bar = -1, __builtin_nan(""); }
  bool paintIt(Orvex::IChartPainter&) override { return true; }
  int hitTest(double, double) override { return -1; }
  void handleMousePress(double, double) override {}
  void handleMousePressR(double, double) override {}
  void handleMouseRelease(double, double) override {}
  void handleMouseReleaseR(double, double) override {}
  void handleMouseMove(double, double) override {}
};

}  // namespace

STANDIN_EXPORT Orvex::IChartObject* CreateChartObject(Orvex::IChartAxis&, const char* json) {
  note(std::string("create:") + (json ? json : ""));
  const QJsonObject param = QJsonDocument::fromJson(QByteArray(json ? json : "")).object();
  const QJsonValue type = param.value(QLatin1String("type"));
  if (!type.isDouble() || type.toInt(-1) < 0 || type.toInt(-1) > 2)
    return nullptr;
  return new MarkObject;
}

STANDIN_EXPORT const char* ChartMarksStandInCalls() { return g_calls.c_str(); }
STANDIN_EXPORT void ChartMarksStandInReset() { g_calls.clear(); }
STANDIN_EXPORT int ChartMarksStandInAlive() { return g_alive; }
