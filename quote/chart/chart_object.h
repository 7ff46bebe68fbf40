#pragma once
// How a chart and the objects it draws meet. IChartObject is what the chart
// asks of every object of a region; IChartAxis is what the chart offers to
// its objects: its kind and price range, the geometry of the current region,
// bar positions and values, the value-to-pixel mapping, simple interaction
// and the two reports by which an object says that it changed or wants to
// go. The chart-marks plug-in builds its objects against this header, so
// the slot order and the parameter types below are a binary contract: add
// nothing, reorder nothing.
//
// Header-only: neither interface has data members or code beyond the empty
// virtual destructors (slots 0 and 1). IChartPainter, through which an
// object draws, is declared with the chart painter.
//
// Texts crossing IChartAxis are UTF-8 C strings owned by the caller; the
// two group texts it returns stay valid while the panel's groups do.
// Coordinates are pixels of the host widget. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/period.h>

namespace Orvex {

class IChartPainter;

class IChartObject {
 public:
  virtual ~IChartObject() {}  // slots 0 and 1

  // 0 for the chart's own formula and price objects, 3 for chart marks.
  virtual int type() const = 0;
  // Before the chart drops the object: it gives up what it set up outside.
  virtual bool deleteObject() = 0;
  // Recalculates on the chart's `count` bars (oldest first). `factor`:
  // base bars per chart bar of a custom period (1 otherwise); `adjust`:
  // 0 none, 1 forward, 2 backward. True when the object has results.
  virtual bool calcIt(const tagCodeWithMultiNames& stock, const AnalyData* bars, int count,
                      Period period, int factor, int adjust) = 0;
  // The value range over bars first..last (inclusive).
  virtual bool calcRatio(int first, int last) = 0;
  // Highest and lowest value of the last calcRatio (NaN when none); `bar`
  // receives its bar index or -1.
  virtual double maximizeValue(int& bar) = 0;
  virtual double minimizeValue(int& bar) = 0;
  virtual bool paintIt(IChartPainter& painter) = 0;
  // -1 when (x, y) misses the object, else the output line hit.
  virtual int hitTest(double x, double y) = 0;
  virtual void handleMousePress(double x, double y) = 0;
  virtual void handleMousePressR(double x, double y) = 0;
  virtual void handleMouseRelease(double x, double y) = 0;
  virtual void handleMouseReleaseR(double x, double y) = 0;
  virtual void handleMouseMove(double x, double y) = 0;
};

class IChartAxis {
 public:
  virtual ~IChartAxis() {}  // slots 0 and 1

  // 4 K-line chart; 1 intraday chart of today, 2 of a past day, 3 the
  // multi-day view; 0 any other panel.
  virtual int datatype() const = 0;
  // Price range of the main region; false when the panel has none.
  virtual bool getMaxMinPrice(double& low, double& high) = 0;
  virtual const char* getScreenId() const = 0;
  virtual const char* getMessageGroup() const = 0;
  // The drawing area of the current region, its title line's height, and
  // the gap between two bars and a bar's body width.
  virtual double x() const = 0;
  virtual double y() const = 0;
  virtual double width() const = 0;
  virtual double height() const = 0;
  virtual double captionHeight() const = 0;
  virtual double itemDistance() const = 0;
  virtual double itemWidth() const = 0;
  // The object changed (the chart recalculates a formula object and
  // repaints), or wants to be removed (the chart deletes it: the object
  // must not touch itself after the call returns).
  virtual void objectChanged(IChartObject* object) = 0;
  virtual void objectDeleted(IChartObject* object) = 0;
  // Sets a cursor shape; the token restores the cursor it replaced.
  virtual int changeCursorType(int shape) = 0;
  virtual void restoreCursorType(int token) = 0;
  virtual void showTip(const char* text) = 0;
  // Popup menus; the chosen index or -1. `checked` lists checked indexes,
  // ended by a negative value.
  virtual int makeChoices(const char** items, const char** shortcuts) = 0;
  virtual int makeCheckableChoices(const char** items, const char** shortcuts, int* checked) = 0;
  virtual void makeAlert(const char* text) = 0;
  virtual bool makeConfirm(const char* text) = 0;
  // Text input into `buffer` (at most `size` bytes); false when cancelled.
  virtual bool makePrompt(const char* title, const char* label, char* buffer, int size) = 0;
  // x of the centre of an (absolute) bar; y of a value in a region's scale
  // (negative region or object: the current one); the bar under x; the
  // chart's bar `item` (false when there is none).
  virtual double getXpos(int item) const = 0;
  virtual double getYpos(double value, int region, int object) const = 0;
  virtual int getItemNo(double x) const = 0;
  virtual bool getItemValue(int item, AnalyData& bar) const = 0;
};

static_assert(sizeof(IChartObject) == sizeof(void*) && sizeof(IChartAxis) == sizeof(void*),
              "chart interfaces carry nothing but their virtual table");

}  // namespace Orvex
