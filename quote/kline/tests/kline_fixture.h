#pragma once
// A K-line chart in a 1000 x 600 host over the chart panel fixture
// (loopback market, formula store with the layout's indicators, the dark
// skin), counting its full recalculations.

#include <QDate>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

#include "quote/chart/tests/chart_panel_fixture.h"
#include "quote/kline/pt_chart.h"

namespace klinetest {

class CountingChart : public Orvex::CPTChart {
 public:
  using CPTChart::CPTChart;
  bool CalcAllGS() override {
    ++calcs;
    return CPTChart::CalcAllGS();
  }
  int calcs = 0;
  // The interval and history-day operations, recorded until they land:
  // "history", "section <step>".
  void OnHisDlg() override { hooks << QStringLiteral("history"); }
  void OnSelSection(int step) override { hooks << QStringLiteral("section %1").arg(step); }
  QStringList hooks;
  // Self-drawn lines as a test places them: the line under a point (with
  // its hit part) and a line's anchors on screen; unset, the chart's own.
  std::function<int(int region, QPointF p, int& hit)> lineAt;
  std::function<QPointF(int line, int which)> anchor;
  int SelectSelfLine(int region, QPointF p) override {
    if (!lineAt)
      return CPTChart::SelectSelfLine(region, p);
    int hit = 0;
    const int line = lineAt(region, p, hit);
    if (line >= 0)
      selectedHit = hit;
    return line;
  }
  QPointF UTransToPoint(int line, int which) override {
    return anchor ? anchor(line, which) : CPTChart::UTransToPoint(line, which);
  }
  // What the line renderer is asked to draw (the line, the detail flag,
  // the drawing region, the handle points and the clip rectangle), before
  // the chart's own renderer draws it.
  struct Drawn {
    int line;
    bool detail;
    int region;
    QPointF handles[3];
    QRectF clip;
  };
  QVector<Drawn> drawn;
  void MoveDrawPanRatio(QPainter& painter, int line, bool detail, QPainter::CompositionMode mode) override {
    drawn.append(Drawn{line, detail, drawRegion, {handlePoints[0], handlePoints[1], handlePoints[2]}, drawClipRect});
    CPTChart::MoveDrawPanRatio(painter, line, detail, mode);
  }
  // The line tag's rectangle (host coordinates) as a test places it; empty:
  // no tag shown; unset, the chart's own tag.
  std::optional<QRectF> tag;
  QRectF LineButtonRect() override { return tag ? *tag : CPTChart::LineButtonRect(); }
  // The draw-to-trade dialog's side of a break line as a test takes it;
  // unset, the chart's own dialog (none before a trade button was used).
  std::function<bool(const Orvex::DRAWLINE&)> tradeLine;
  bool InsertTradeLine(const Orvex::DRAWLINE& line) override {
    return tradeLine ? tradeLine(line) : CPTChart::InsertTradeLine(line);
  }
  // The stock's records and kinds, for tests that set them directly.
  using CBasePanel::stock_;
  using CStockPanel::baseInfo_;
  using CStockPanel::hasBaseInfo_;
  using CStockPanel::hasStkInfo_;
  using CStockPanel::isFutures_;
  using CStockPanel::isIndex_;
  using CStockPanel::snapshot_;
  using CStockPanel::stkInfo_;
};

class KLineFixture : public charttest::ChartPanelFixture {
 protected:
  ~KLineFixture() override;
  // Market, store with the indicators the layouts name, skin and host.
  void startMarket();
  // A chart of `style`; `before` runs between construction and create.
  CountingChart* make(int style, const std::function<void(CountingChart&)>& before = {});
  // Attribute 6001 with the stock; waits for its bars when `wait`.
  void show(short setcode, const char* code, bool wait = true);
  // Codes of a region's objects (UTF-8; "*" for objects of other kinds).
  QStringList kcodes(int region) const;
  // Labels of a switch bar's items, leading ones first.
  static QStringList labels(Orvex::CSwitchEx* bar);
  // Bars for the coordinate tests: `count` rising bars, dated from
  // 20240101 on, put straight into the chart.
  void putBars(int count, int firstDate = 20240101);
  // The same bars dated by the weekdays from `first` on.
  void putTradingDays(int count, QDate first);
  // The same bars as minute bars of `day`, `step` minutes apart from
  // minute of the day `firstMinute` on.
  void putMinutes(int count, QDate day, int firstMinute, int step);
  // For the line tests: a three-window chart 1000 px wide showing 60 such
  // bars from the first, the price window on a plain axis from 0 to 100;
  // `before` runs as for make.
  void makeLineChart(const std::function<void(CountingChart&)>& before = {});
  // On a real display: a chart of style 2 made through the host (which
  // then owns it), the host shown at the top left, the stock loaded and
  // calculated. False, with the failure added, when a step fails.
  bool showHostedChart(short setcode, const char* code);

  CountingChart* kline = nullptr;

 private:
  bool hostOwnsChart_ = false;
};

}  // namespace klinetest
