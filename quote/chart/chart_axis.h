#pragma once
// Orvex::CChartAxis: what a chart panel offers its chart objects (the
// panel's `axis` member). Before the chart hands it to an object it sets
// the current region and object; every geometry answer refers to that
// region. Interaction calls (menus, boxes, the prompt) run modal loops
// over the panel's host widget. GUI thread only.

#include <quote/chart/chart_object.h>
#include <quote/orvex_global.h>

#include <QCursor>
#include <QVector>

namespace Orvex {

class CBaseChartPanel;

class ORVEX_EXPORT CChartAxis : public IChartAxis {
 public:
  explicit CChartAxis(CBaseChartPanel* panel);
  ~CChartAxis() override;
  CChartAxis(const CChartAxis&) = delete;
  CChartAxis& operator=(const CChartAxis&) = delete;

  void setCurrentRegion(int region) { currentRegion = region; }
  void setCurrentObject(int object) { currentObject = object; }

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
  void objectChanged(IChartObject* object) override;
  void objectDeleted(IChartObject* object) override;
  int changeCursorType(int shape) override;
  void restoreCursorType(int token) override;
  void showTip(const char* text) override;
  int makeChoices(const char** items, const char** shortcuts) override;
  int makeCheckableChoices(const char** items, const char** shortcuts, int* checked) override;
  void makeAlert(const char* text) override;
  bool makeConfirm(const char* text) override;
  bool makePrompt(const char* title, const char* label, char* buffer, int size) override;
  // A bar outside the shown range is extrapolated with the bar pitch.
  double getXpos(int item) const override;
  double getYpos(double value, int region, int object) const override;
  int getItemNo(double x) const override;
  bool getItemValue(int item, AnalyData& bar) const override;

  CBaseChartPanel* panel;
  int currentRegion = 0;
  int currentObject = 0;
  QVector<QCursor> cursorStack;

 private:
  int chooseFrom(const char** items, const char** shortcuts, int* checked, bool checkable);
  // The current region, clamped into the panel's regions.
  int region() const;

  mutable QByteArray screenId_;
  mutable QByteArray messageGroup_;
};

}  // namespace Orvex
