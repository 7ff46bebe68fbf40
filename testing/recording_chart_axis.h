#pragma once
// A chart axis for tests of chart objects without a chart panel: every call
// is written down (name and arguments, e.g. "getYpos:12.5,-1,-1") and
// answered from the public fields. Text arguments are recorded as UTF-8,
// menu items joined by "|".

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "quote/chart/chart_object.h"

namespace orvex::testing {

class RecordingChartAxis : public Orvex::IChartAxis {
 public:
  RecordingChartAxis() = default;
  ~RecordingChartAxis() override;

  mutable QStringList calls;  // const slots write here too

  // Answers.
  int dataType = 4;
  bool hasPriceRange = true;
  double low = 0, high = 0;
  QByteArray screenId = "screen", messageGroup = "group";
  QRectF area{0, 20, 400, 200};  // the current region's drawing area
  double caption = 20;
  double distance = 2, barWidth = 6;
  int choice = -1;
  bool confirm = true;
  bool promptAccepted = true;
  QByteArray promptAnswer;
  QVector<Orvex::AnalyData> bars;  // the chart's bars
  // x of bar i and y of a value; the bar under x (default: even spacing).
  std::function<double(int)> xOf;
  std::function<double(double, int, int)> yOf;
  std::function<int(double)> itemAt;
  // Runs from objectChanged and objectDeleted (after the call is written
  // down), as the chart would recalculate or delete the object.
  std::function<void(Orvex::IChartObject*)> onChanged, onDeleted;
  // Runs inside makeChoices, makeConfirm and makeAlert (after the call is
  // written down), with the call's name, as events would while a menu or
  // a box is open.
  std::function<void(const QString&)> onModal;
  // Written when the axis is destroyed.
  bool* destroyed = nullptr;

  int datatype() const override;
  bool getMaxMinPrice(double& low, double& high) override;
  const char* getScreenId() const override;
  const char* getMessageGroup() const override;
  double x() const override;
  double y() const override;
  double width() const override;
  double height() const override;
  double captionHeight() const override;
  double itemDistance() const override;
  double itemWidth() const override;
  void objectChanged(Orvex::IChartObject* object) override;
  void objectDeleted(Orvex::IChartObject* object) override;
  int changeCursorType(int shape) override;
  void restoreCursorType(int token) override;
  void showTip(const char* text) override;
  int makeChoices(const char** items, const char** shortcuts) override;
  int makeCheckableChoices(const char** items, const char** shortcuts, int* checked) override;
  void makeAlert(const char* text) override;
  bool makeConfirm(const char* text) override;
  bool makePrompt(const char* title, const char* label, char* buffer, int size) override;
  double getXpos(int item) const override;
  double getYpos(double value, int region, int object) const override;
  int getItemNo(double x) const override;
  bool getItemValue(int item, Orvex::AnalyData& bar) const override;

  // The cursor shapes pushed by changeCursorType and not yet restored.
  QVector<int> cursors;
};

}  // namespace orvex::testing
