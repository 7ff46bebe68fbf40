// The chart object's interaction over the loopback market and the formula
// store: the hit test by kind, the mouse flags and the context menu with
// its dialogs, and the tips.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <cstring>
#include <limits>

#include "formula/compiler/ext_symbol_info.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/dialog_responder.h"

using namespace Orvex;
using namespace charttest;

namespace {

// Pixels: bar i at x = i; a value v at y = 20000 - 500 v.
double yOf(double v) { return 20000 - 500 * v; }

// Fixture that loads one stock's day bars and replaces the axis with simple arithmetic, so pixel
// distances can be worked out by hand: a price step of 0.01 is 5 pixels, and higher prices have
// smaller y.
class ChartObjectInteraction : public ChartObjectFixture {
 protected:
  void SetUp() override {
    start();
    spdb = stockOf(1, "600000");
    days = loaded(1, "600000", PERIOD_DAY);
    // The tests index bars 20 and 30 directly and read the bar before, so a short series must stop
    // here, before any test body runs.
    ASSERT_GT(days.size(), 40u);
    axis.itemAt = [](double x) { return int(x); };
    axis.yOf = [](double v, int, int) { return yOf(v); };
    // The area spans y from 20 to 220. Anything above 20 is the caption strip, while the bars
    // themselves lie far below 220 because yOf ignores the area.
    axis.area = QRectF(0, 20, 400, 200);
    axis.bars = QVector<AnalyData>(days.begin(), days.end());
  }
  // The formula set doubles as the object's kind. The check on calcIt is an EXPECT because gtest's
  // ASSERT macros only compile in functions returning void.
  std::unique_ptr<CChartSelfIndexObject> calculated(int set, const char* code, const std::string& source) {
    const int index = set == 0 ? addFormula(0, code, source) : addFormulaToSet(short(set), code, source);
    auto object = make(set, index, spdb, PERIOD_DAY);
    EXPECT_TRUE(object->calcIt(spdb, days.data(), n(), PERIOD_DAY, 1, 0));
    return object;
  }
  std::unique_ptr<CChartSelfIndexObject> price() {
    auto object = make(34, -1, spdb, PERIOD_DAY, "STANDK");
    EXPECT_TRUE(object->calcIt(spdb, days.data(), n(), PERIOD_DAY, 1, 0));
    return object;
  }
  int n() const { return int(days.size()); }
  // The first bar from `from` on where `want` holds.
  template <class F>
  int barWhere(F want, int from = 1) const {
    // Starting at 1 by default leaves a bar before the one found. The result is -1 when no bar
    // matches, which must not be used as an index.
    for (int i = from; i < n(); ++i)
      if (want(days[size_t(i)]))
        return i;
    return -1;
  }
  QStringList tips() const { return axis.calls.filter(QRegExp("^showTip:")); }
  // Gives write access to the object's own output array, so a test can plant marks at chosen bars.
  // Call it after calcIt, when the values to override are in place.
  static double* writable(CChartSelfIndexObject& object, int output) {
    return const_cast<double*>(ObjectAccess::output(object, output));
  }

  tagCodeWithMultiNames spdb{};
  std::vector<AnalyData> days;
};

TEST_F(ChartObjectInteraction, HitTestByKind) {
  // A difference of 0.006 puts B 3 pixels from A, so their tolerances overlap, while FAR lies 1500
  // pixels away and never interferes.
  auto lines = calculated(0, "LINES", "A:C;B:C+0.006;FAR:C+3;");
  auto expert = calculated(2, "EXPH", "ENTERLONG:C>O;EXITLONG:C<O;");
  auto bars = price();
  // A range above 0.03 is more than 15 pixels, so a point at one end of the bar cannot fall within
  // the tolerance of a signal at the other end.
  const int up = barWhere([](const AnalyData& b) { return b.close > b.open && b.high - b.low > 0.03; });
  const int down = barWhere([](const AnalyData& b) { return b.close < b.open && b.high - b.low > 0.03; });
  ASSERT_GE(up, 0);
  ASSERT_GE(down, 0);
  const AnalyData& u = days[size_t(up)];
  const AnalyData& d = days[size_t(down)];
  const double a = yOf(u.close);  // line A; B 3 pixels above it
  // For lines the first output within 5 pixels wins, not the nearest: at a - 4, A is 4 pixels away
  // and B only 1, yet the hit is 0. At a - 7, A is 7 away and B 4, so the hit is 1. Signals are
  // measured from the low for entries and the high for exits, 5 pixels counting and 6 not. A price
  // bar has no tolerance beyond its high.
  const struct {
    const char* name;
    CChartSelfIndexObject* object;
    double x, y;
    int hit;
  } rows[] = {
      {"caption strip", lines.get(), double(up), 10, -1},
      {"both lines near: the lower index", lines.get(), double(up), a - 1, 0},
      {"still A within 5", lines.get(), double(up), a - 4, 0},
      {"only B within 5", lines.get(), double(up), a - 7, 1},
      {"no line within 5", lines.get(), double(up), a + 6, -1},
      {"beyond the last bar", lines.get(), double(n()), a, -1},
      {"before the first bar", lines.get(), -1, a, -1},
      {"entry at the low", expert.get(), double(up), yOf(u.low) + 5, 0},
      {"entry 6 from the low", expert.get(), double(up), yOf(u.low) + 6, -1},
      {"entry bar at its high", expert.get(), double(up), yOf(u.high), -1},
      {"exit at the high", expert.get(), double(down), yOf(d.high) - 4, 1},
      {"exit bar at its low", expert.get(), double(down), yOf(d.low), -1},
      {"inside a price bar", bars.get(), double(up), (yOf(u.high) + yOf(u.low)) / 2, 0},
      {"above a price bar", bars.get(), double(up), yOf(u.high) - 1, -1},
      {"price bar beyond the series", bars.get(), double(n()), (yOf(u.high) + yOf(u.low)) / 2, -1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.object->hitTest(row.x, row.y), row.hit) << row.name;

  // On the intraday period the same price bar is never hit.
  bars->cacheAnalyData(spdb, Period(21), 1);
  // The same point gave 0 in the table, so only the period makes the difference. The switch has to
  // follow the loop, whose price rows need the day period.
  EXPECT_EQ(bars->hitTest(up, (yOf(u.high) + yOf(u.low)) / 2), -1);

  // Marks: hit below the region where output 0 is set, never where it is 0.
  auto marks = make(31, -1, spdb, PERIOD_DAY, "GBBQ");
  ASSERT_TRUE(marks->calcIt(spdb, days.data(), n(), PERIOD_DAY, 1, 0));
  writable(*marks, 0)[up] = 1;
  writable(*marks, 0)[down] = 0;
  // With the area's bottom at 220, y = 210 is 10 pixels above it and hits, while 150 is 70 above
  // it and misses. The mark's price plays no part.
  EXPECT_EQ(marks->hitTest(up, 210), 0);
  EXPECT_EQ(marks->hitTest(up, 150), -1);
  EXPECT_EQ(marks->hitTest(down, 210), -1);
}

TEST_F(ChartObjectInteraction, ARightReleaseWithoutPressOpensNoMenuAndThePressedOneListsFourEntries) {
  auto lines = calculated(0, "MENU", "A:C;");
  lines->handleMouseReleaseR(5, 100);
  EXPECT_TRUE(axis.calls.filter("makeChoices").isEmpty());

  lines->handleMousePressR(5, 100);
  lines->handleMouseReleaseR(5, 100);
  ASSERT_EQ(axis.calls.filter("makeChoices").size(), 1);
  // The labels come first and, after the semicolon, their shortcuts in the same order. Their
  // positions are what axis.choice selects in the tests below: 0 usage, 1 parameters, 2 delete, 3
  // edit.
  EXPECT_EQ(axis.calls.filter("makeChoices").first().toStdString(),
            "makeChoices:用法注释(&S)|调整参数(&C)|删除指标(&D)|修改指标公式(&M);Alt+S|Alt+C|Alt+D|Alt+M");
  // The flag was cleared: a second release opens nothing.
  lines->handleMouseReleaseR(5, 100);
  EXPECT_EQ(axis.calls.filter("makeChoices").size(), 1);
  // A left press leaves the right flag alone.
  lines->handleMousePress(5, 100);
  lines->handleMouseReleaseR(5, 100);
  EXPECT_EQ(axis.calls.filter("makeChoices").size(), 1);
}

TEST_F(ChartObjectInteraction, ParameterChangesRecalculateWhileTheDialogIsOpen) {
  auto object = calculated(0, "PMA", "params\n  int N(5,1,100);\nM:MA(C,N);");
  const std::vector<double> closes = closesOf(days);
  EXPECT_NEAR(values(*object, 0, n())[size_t(n() - 1)], movingMean(closes, 5)[size_t(n() - 1)], 1e-9);
  std::vector<double> whileOpen;
  // Plays the chart's part: each reported change recalculates the object at once and records the
  // last bar's average, which shows whether the new parameter has already reached the kernel.
  axis.onChanged = [&](IChartObject* changed) {
    ASSERT_EQ(changed, object.get());
    object->calcIt(spdb, days.data(), n(), PERIOD_DAY, 1, 0);
    whileOpen.push_back(values(*object, 0, n())[size_t(n() - 1)]);
  };
  // The responder must be armed before the release, because the dialog has been opened, answered
  // and closed by the time handleMouseReleaseR returns.
  orvex::testing::DialogResponder responder;
  QString title;
  responder.act([&](QDialog* dialog) {
    auto* adjust = qobject_cast<CAdjustParamDlg*>(dialog);
    ASSERT_NE(adjust, nullptr);
    title = adjust->windowTitle();
    whileOpen.clear();  // opening stores and reports the merged values
    // Spin box 0 belongs to N, which goes from 5 to 10 within its range of 1 to 100. One change
    // must give exactly one report.
    adjust->panel()->spinBox(0)->setValue(10);
    EXPECT_EQ(whileOpen.size(), 1u);
    adjust->closeButton()->click();
  });
  axis.choice = 1;
  object->handleMousePressR(5, 100);
  object->handleMouseReleaseR(5, 100);
  EXPECT_EQ(responder.pending(), 0);
  EXPECT_EQ(title, "指标公式参数调整--PMA");
  ASSERT_FALSE(whileOpen.empty());
  // The first value after the clear is the one recorded by the spin box change, so this proves the
  // recalculation did not wait for the dialog to close.
  EXPECT_NEAR(whileOpen.front(), movingMean(closes, 10)[size_t(n() - 1)], 1e-9);
}

TEST_F(ChartObjectInteraction, UsageDeleteAndEditEntries) {
  auto object = calculated(0, "KDJX", "A:C;");
  orvex::testing::DialogResponder responder;
  responder.answer(QDialog::Rejected);
  axis.choice = 0;
  object->handleMousePressR(5, 100);
  object->handleMouseReleaseR(5, 100);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().title, "KDJX 指标用法");

  axis.choice = 3;
  object->handleMousePressR(5, 100);
  object->handleMouseReleaseR(5, 100);
  // Editing hands the formula's set and code to the editor.
  ASSERT_EQ(editor.pops.size(), 1);
  EXPECT_EQ(editor.pops.first().first, 0);
  EXPECT_EQ(editor.pops.first().second, QByteArray("KDJX"));

  // Deleting: the chart deletes the object inside objectDeleted.
  bool gone = false;
  // The object is destroyed while its own handleMouseReleaseR is still on the stack, so after
  // reporting objectDeleted that method must not touch any member.
  axis.onDeleted = [&](IChartObject* o) {
    EXPECT_EQ(o, object.get());
    object.reset();
    gone = true;
  };
  axis.choice = 2;
  // The callback empties the unique_ptr during the release, so the calls go through a plain
  // pointer, which dangles afterwards and is not used again. Deletion therefore comes last in this
  // test.
  CChartSelfIndexObject* raw = object.get();
  raw->handleMousePressR(5, 100);
  raw->handleMouseReleaseR(5, 100);
  EXPECT_TRUE(gone);
  EXPECT_EQ(axis.calls.filter("objectDeleted").size(), 1);
}

TEST_F(ChartObjectInteraction, ExRightsTips) {
  auto marks = make(31, -1, spdb, PERIOD_DAY, "GBBQ");
  ASSERT_TRUE(marks->calcIt(spdb, days.data(), n(), PERIOD_DAY, 1, 0));
  const int bar = 20;
  // Writes the values to outputs 0, 1, 2 and so on at one bar, moves the mouse there and returns
  // the tip without its prefix, or an empty string when none was shown.
  const auto tipOf = [&](std::initializer_list<double> outputs) {
    int o = 0;
    for (double v : outputs)
      writable(*marks, o++)[bar] = v;
    axis.calls.clear();
    marks->handleMouseMove(bar, 100);
    const QStringList shown = tips();
    return shown.isEmpty() ? QString() : shown.first().mid(int(std::strlen("showTip:")));
  };
  // The type decides how f1 to f4 are read. For type 1 they are cash, rights price, bonus shares
  // and rights shares, and a zero leaves its line out. For type 11, f3 is the ratio: 0.5 reads as
  // a shrink, 2 as an expansion. An unlisted type gives a general text without a date, and flag 0
  // suppresses the tip whatever the other outputs hold.
  const struct {
    const char* name;
    std::initializer_list<double> outputs;  // flag, type, date, f1..f4
    const char* tip;
  } rows[] = {
      {"cash dividend alone", {1, 1, 20240115, 2.5, 0, 0, 0}, "除权,除息 2024年01月15日 \n每10股派现金2.5元"},
      {"bonus and rights", {1, 1, 20240115, 0, 8, 3, 1},
       "除权,除息 2024年01月15日\n每股配股价8元\n每10股送3股\n每10股配1股"},
      {"shrink", {1, 11, 20240115, 0, 0, 0.5, 0}, "扩缩股 2024年01月15日\n缩股比例：0.5倍"},
      {"expansion", {1, 11, 20240115, 0, 0, 2, 0}, "扩缩股 2024年01月15日\n扩股比例：2倍"},
      {"call warrant", {1, 13, 20240115, 4.2, 0, 1000, 0}, "认购权证 2024年01月15日\n行权价：4.2元\n行权数量：1000股"},
      {"unknown type", {1, 15, 20240115, 0, 0, 0, 0}, "股本变迁"},
      {"no mark", {0, 1, 20240115, 2.5, 0, 0, 0}, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(tipOf(row.outputs).toStdString(), std::string(row.tip)) << row.name;
  // Capital lines read share counts in 10,000 shares.
  const QString listing = tipOf({1, 2, 20240115, 5000, 10000, 6000, 12000});
  // Only the wording around the figures is checked, not how the share counts are formatted.
  EXPECT_TRUE(listing.startsWith("送配股上市 2024年01月15日\n上市前：总股本")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("\n上市后：总股本")) << listing.toStdString();
}

TEST_F(ChartObjectInteraction, PriceSignalAndLineTips) {
  auto bars = price();
  const int bar = 30;
  const AnalyData& b = days[size_t(bar)];
  const AnalyData& before = days[size_t(bar) - 1];
  axis.calls.clear();
  bars->handleMouseMove(bar, 100);
  ASSERT_EQ(tips().size(), 1);
  const QString tip = tips().first();
  const auto p = [](double v) { return QStringLiteral("%1").arg(v, 7, 'f', 2); };
  // The date is a decimal number: 20240115 / 10000 gives 2024, / 100 % 100 gives 1, padded to 01,
  // and % 100 gives 15.
  const QString date = QStringLiteral("%1年%2月%3日")
                           .arg(b.time / 10000)
                           .arg(b.time / 100 % 100, 2, 10, QChar('0'))
                           .arg(b.time % 100, 2, 10, QChar('0'));
  // The match stops at the volume label, leaving the volume's own format unchecked.
  EXPECT_TRUE(tip.contains("\n" + date + "\n开盘:  " + p(b.open) + "\n最高:  " + p(b.high) + "\n最低:  " +
                           p(b.low) + "\n收盘:  " + p(b.close) + "\n总量:  "))
      << tip.toStdString();
  // Both percentages are based on the previous close. With 10.00 before, a close of 10.20 is
  // 2.00%, and a range from 9.90 to 10.30 is 4.00%.
  EXPECT_TRUE(tip.endsWith(QStringLiteral("\n涨幅:  %1%\n振幅:  %2%")
                               .arg((b.close - before.close) * 100 / before.close, 0, 'f', 2)
                               .arg((b.high - b.low) * 100 / before.close, 0, 'f', 2)))
      << tip.toStdString();
  axis.calls.clear();
  bars->handleMouseMove(n(), 100);
  EXPECT_TRUE(tips().isEmpty());

  auto expert = calculated(2, "EXPT", "ENTERLONG:C>O;EXITLONG:C<O;");
  const int up = barWhere([](const AnalyData& d) { return d.close > d.open; });
  const int flat = barWhere([](const AnalyData& d) { return d.close == d.open; });
  axis.calls.clear();
  // y = 0 is nowhere near the bar's low, yet the tip appears: signal tips follow the bar under the
  // mouse, not the hit distance.
  expert->handleMouseMove(up, 0);
  EXPECT_EQ(tips(), QStringList{"showTip:多头买入"});
  // A bar closing at its open sets neither signal, but the loaded series may not contain one, so
  // this part runs only if it does.
  if (flat >= 0) {
    axis.calls.clear();
    expert->handleMouseMove(flat, 0);
    EXPECT_TRUE(tips().isEmpty());
  }

  auto lines = calculated(0, "TIPS", "A:C;B:C+0.006;__H:C+3;");
  int count = 0;
  OutVarInfo* outs = ObjectAccess::kernel(*lines)->GetOutPut(count);
  // Must hold before outs[0] to outs[2] are written below.
  ASSERT_EQ(count, 3);
  // The decimals attribute: 32 bits at byte 62 of the drawing attributes.
  const auto setDecimals = [](OutVarInfo& out, int32_t d) { std::memcpy(out.extInfo + 62, &d, sizeof d); };
  setDecimals(outs[0], 3);
  setDecimals(outs[1], 1);
  setDecimals(outs[2], 9);
  const double c = days[size_t(bar)].close;
  // With c = 10.25 the tips end in 10.250, 10.3 and 13.2500: three decimals for A, one for B, and
  // the 9 of the last output capped at 4. That output's name starts with two underscores, so its
  // tip shows the formula's code alone.
  const struct {
    double y;
    QString tip;
  } rows[] = {
      {yOf(c) - 1, "showTip:TIPS(A):" + QString::number(c, 'f', 3)},
      {yOf(c) - 7, "showTip:TIPS(B):" + QString::number(c + 0.006, 'f', 1)},
      {yOf(c + 3), "showTip:TIPS:" + QString::number(c + 3, 'f', 4)},
  };
  for (const auto& row : rows) {
    axis.calls.clear();
    lines->handleMouseMove(bar, row.y);
    EXPECT_EQ(tips(), QStringList{row.tip});
  }
}

}  // namespace
