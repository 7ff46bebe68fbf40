// Painting of the chart's own objects through a painter that writes every
// call into a journal: titles, colours, the dispatch by line style and by
// drawing function, signals and the value texts of the title line.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "formula/compiler/ext_symbol_info.h"
#include "formula/compiler/formula_records.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/formular_c.h"
#include "quote/chart/chart_painter.h"
#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"
#include "testing/recording_chart_painter.h"

using namespace Orvex;
using namespace charttest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Journal lines and titles compare readably as one text.
std::string joined(const QStringList& lines) { return lines.join(" | ").toStdString(); }

using JournalPainter = orvex::testing::RecordingChartPainter;

class ChartObjectPaint : public ChartObjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
    start();
    ASSERT_TRUE(context->skin() && context->skin()->ChangeSkin("dark"));
  }
  // An object of a formula of `set` stored as `code`, calculated on the
  // stock's day bars.
  std::unique_ptr<CChartSelfIndexObject> calculated(short set, const char* code, const std::string& source) {
    const int index = set == 0 ? addFormula(0, code, source) : addFormulaToSet(set, code, source);
    spdb = stockOf(1, "600000");
    days = loaded(1, "600000", PERIOD_DAY);
    auto object = make(set, index, spdb, PERIOD_DAY);
    EXPECT_TRUE(object->calcIt(spdb, days.data(), int(days.size()), PERIOD_DAY, 1, 0));
    return object;
  }
  static OutVarInfo* outputs(CChartSelfIndexObject& object, int& n) {
    return ObjectAccess::kernel(object)->GetOutPut(n);
  }
  static ExtSymbolInfo& attributesOf(OutVarInfo& out) { return *reinterpret_cast<ExtSymbolInfo*>(out.extInfo); }
  int last() const { return int(days.size()) - 1; }
  QString txt() const { return QString::number(uint32_t(context->skin()->GetColor("TXT").rgba()), 16); }

  tagCodeWithMultiNames spdb{};
  std::vector<AnalyData> days;
};

TEST_F(ChartObjectPaint, AFormulaIsTitledByCodeAndParametersAndNanParametersShowInfinity) {
  auto macd = calculated(0, "MACD",
                         "params\n  int SHORT(12,2,200);\n  int LONG(26,2,200);\n  int MID(9,2,200);\n"
                         "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;");
  JournalPainter painter(last());
  EXPECT_TRUE(macd->paintIt(painter));
  ASSERT_GE(painter.titles.size(), 4);
  EXPECT_EQ(painter.titles[0], "MACD(12,26,9)@" + txt());
  EXPECT_TRUE(painter.titles[1].startsWith("DIF:")) << painter.titles[1].toStdString();
  // Three statements: three colours, the series take the same ones again.
  EXPECT_TRUE(painter.titles.filter("DIF:").value(0).endsWith("@ZB1"));
  EXPECT_TRUE(painter.titles.filter("DEA:").value(0).endsWith("@ZB2"));
  EXPECT_EQ(joined(painter.calls), joined(QStringList{"zbline 0 ZB1", "zbline 1 ZB2", "colorstick 2 ZB3"}));

  int n = 0;
  ParamInfoEx** params = ObjectAccess::kernel(*macd)->GetRegPara(n);
  ASSERT_EQ(n, 3);
  params[1]->dValue = kNaN;
  params[2]->dValue = std::numeric_limits<double>::infinity();
  JournalPainter again(last());
  macd->paintIt(again);
  EXPECT_EQ(again.titles.value(0), QStringLiteral("MACD(12,∞,∞)@") + txt());
}

TEST_F(ChartObjectPaint, TitleValuesAndTrendArrowsReadTheCurrentBarOnlyWithinTheOutput) {
  auto object = calculated(0, "TWOLINE", "A:CLOSE;B:CLOSE*0+1;");
  const double* a = ObjectAccess::output(*object, 0);
  ASSERT_NE(a[last()], a[last() - 1]);
  const QString arrow = a[last()] > a[last() - 1] ? QStringLiteral("↑") : QStringLiteral("↓");
  struct Case {
    const char* name;
    int bar;
    bool value;   // A shows its value, not ":--"
    int arrows;   // trend arrows drawn
  };
  const Case cases[] = {
      {"last bar", last(), true, 1},  // B is flat: no arrow for it
      {"bar 0", 0, true, 0},
      {"no bars yet", -1, false, 0},
      {"far beyond the output", last() + 100000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JournalPainter painter(c.bar);
    object->paintIt(painter);
    const QString aTitle = painter.titles.filter(QRegExp("^A:")).value(0);
    EXPECT_EQ(aTitle.startsWith("A:--"), !c.value) << aTitle.toStdString();
    EXPECT_EQ(painter.titles.filter(QRegExp("^[↑↓]@")).size(), c.arrows);
    if (c.arrows) {
      const QColor colour = context->skin()->GetColor(arrow == "↑" ? "KP" : "KN");
      EXPECT_TRUE(painter.titles.contains(arrow + "@" + QString::number(uint32_t(colour.rgba()), 16)));
    }
  }
}

// Title values carry the decimals of the 32-bit attribute at byte 62 of
// the output's drawing attributes: 3 for a compiled output that sets none.
TEST_F(ChartObjectPaint, TitleValuesCarryTheDecimalsAttributeOfTheirOutput) {
  auto object = calculated(0, "DIGITS", "A:CLOSE;B:CLOSE;C:CLOSE;D:CLOSE;");
  int n = 0;
  OutVarInfo* outs = outputs(*object, n);
  ASSERT_EQ(n, 4);
  const auto setDecimals = [](OutVarInfo& out, int32_t d) { std::memcpy(out.extInfo + 62, &d, sizeof d); };
  setDecimals(outs[1], 1);
  setDecimals(outs[2], 9);   // at most 4
  setDecimals(outs[3], -2);  // at least 0
  JournalPainter painter(last());
  object->paintIt(painter);
  const double close = ObjectAccess::output(*object, 0)[last()];
  const struct {
    const char* name;
    int decimals;
  } rows[] = {{"A", 3}, {"B", 1}, {"C", 4}, {"D", 0}};
  for (const auto& row : rows) {
    const QString title = painter.titles.filter(QRegExp(QStringLiteral("^%1:").arg(row.name))).value(0);
    EXPECT_EQ(title.section('@', 0, 0), QStringLiteral("%1:").arg(row.name) + QString::number(close, 'f', row.decimals))
        << row.name;
  }
}

TEST_F(ChartObjectPaint, LineStylesHiddenNamesAndOwnColoursSteerTitleAndDrawing) {
  auto object = calculated(0, "STYLES", "A:CLOSE;B:CLOSE;__C:CLOSE;D:CLOSE,COLORRED;E:CLOSE;F:CLOSE,VOLSTICK;");
  int n = 0;
  OutVarInfo* outs = outputs(*object, n);
  ASSERT_EQ(n, 6);
  attributesOf(outs[0]).value[kAttrLineStyle] = 254;  // drawn, no title
  attributesOf(outs[1]).value[kAttrLineStyle] = 255;  // titled, not drawn
  JournalPainter painter(last());
  object->paintIt(painter);
  QStringList names;
  for (const QString& t : painter.titles.mid(1).filter(QRegExp("^[^↑↓]")))
    names << t.section(':', 0, 0) + "@" + t.section('@', 1);
  // D has its own colour: E continues the automatic sequence after B.
  const QString red = QString::number(GetRgbFromCOLORREF(attributesOf(outs[3]).value[kAttrColor]), 16);
  EXPECT_EQ(joined(names), joined(QStringList{"B@ZB1", "D@" + red, "E@ZB2", "F@ZB3"}));
  EXPECT_EQ(joined(painter.calls), joined(QStringList{"zbline 0 ZB1", "zbline 2 ZB3", "zbline 3 " + red, "zbline 4 ZB4",
                                        "volstick 5:-1 ZB5"}));
}

TEST_F(ChartObjectPaint, OutputsOfOneStatementShareTheirColour) {
  auto object = calculated(0, "BANDS", "A:CLOSE;STICKLINE(C>O,C,O,3,0);B:CLOSE;");
  int n = 0;
  OutVarInfo* outs = outputs(*object, n);
  // A, the drawing function's result and its second symbol, B.
  ASSERT_EQ(n, 4);
  ASSERT_EQ(outs[1].cDrawKind, 1);
  ASSERT_EQ(outs[2].cDrawKind, 2);
  // The second symbol draws nothing and takes no colour of its own; B
  // follows the function's statement and so takes the next colour.
  JournalPainter painter(last());
  object->paintIt(painter);
  EXPECT_EQ(joined(painter.calls), joined(QStringList{"zbline 0 ZB1", "stickline 1 ZB2 w3", "zbline 3 ZB3"}));
  QStringList colours;
  for (const QString& t : painter.titles.mid(1).filter(QRegExp("^[^↑↓]")))
    colours << t.section('@', 1);
  // Title pieces of A, the function (empty), its second symbol, B.
  EXPECT_EQ(joined(colours), joined(QStringList{"ZB1", "ZB2", "ZB2", "ZB3"}));
  EXPECT_EQ(painter.titles.filter(QRegExp("^@")).size(), 1);
}

TEST_F(ChartObjectPaint, DrawingFunctionsMapTheirArgumentsAndVolDrawsOnlyPlainOutputs) {
  const std::string source =
      "V:VOL;DRAWTEXT(C>0,C,'UP');DRAWNUMBER(C>0,C,C,2.7);DRAWBAND(C,RGB(255,0,0),O,RGB(0,0,255));"
      "FILLRGN(C,O,C>O,RGB(255,0,0),C<O,RGB(0,255,0));DRAWICON(C>0,C,3,0);";
  auto plain = calculated(0, "DRAWS", source);
  JournalPainter painter(last());
  plain->paintIt(painter);
  EXPECT_EQ(painter.calls.value(0), "zbline 0 ZB1");
  // Each drawing function has its result and a second symbol: outputs
  // 1, 3, 5, 7 and 9. DRAWNUMBER's 2.7 decimals are cut to 2; FILLRGN's
  // pairs beyond the two given carry no condition. (DRAWICON's function
  // copies three of its arguments only: its fourth slot is not the
  // formula's, so where the icon goes is not asserted.)
  EXPECT_EQ(joined(painter.calls.mid(0, 5)), joined(QStringList{"zbline 0 ZB1", "text 1:UP ZB2", "number 3:2 ZB3", "band 5:ff0000:ff ZB4",
                                        "fillrgn 7:ff0000,ff00,-,-,-,-,-,-,-,- ZB5"}));
  EXPECT_TRUE(painter.calls.value(5).startsWith("icon 9:3:")) << painter.calls.value(5).toStdString();

  auto vol = calculated(0, "VOL", source);
  JournalPainter volPainter(last());
  vol->paintIt(volPainter);
  EXPECT_EQ(joined(volPainter.calls), "zbline 0 ZB1");
}

TEST_F(ChartObjectPaint, TradingSignalsAreDrawnOnlyWithoutAnOverlaidStock) {
  auto expert = calculated(2, "EXPB", "ENTERLONG:C>O;EXITLONG:C<O;ENTERSHORT:C<O;EXITSHORT:C>O;");
  JournalPainter plain(last());
  expert->paintIt(plain);
  EXPECT_EQ(plain.calls.filter("buy").size(), 2);
  EXPECT_EQ(plain.calls.filter("sell").size(), 2);
  EXPECT_TRUE(plain.titles.isEmpty());
  JournalPainter overlaid(last(), true);
  expert->paintIt(overlaid);
  EXPECT_TRUE(overlaid.calls.isEmpty());
}

TEST_F(ChartObjectPaint, PriceAndMarkObjectsDrawTheirSeries) {
  spdb = stockOf(1, "600000");
  days = loaded(1, "600000", PERIOD_DAY);
  struct Case {
    int kind;
    const char* code;
    QStringList calls;
    int titles;
  };
  const Case cases[] = {
      {34, "STANDK", {"hisline main ZB1 w1"}, 1},
      {34, "OVERLAPK", {"hisline overlay ZB1 w1"}, 1},
      {31, "GBBQ", {"gbbq  ZB1"}, 0},
      {33, "GGBW", {"ggbw  ZB1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto object = make(c.kind, -1, spdb, PERIOD_DAY, c.code);
    object->calcIt(spdb, days.data(), int(days.size()), PERIOD_DAY, 1, 0);
    JournalPainter painter(last());
    object->paintIt(painter);
    EXPECT_EQ(joined(painter.calls), joined(c.calls));
    EXPECT_EQ(painter.titles.size(), c.titles);
    if (c.kind == 34 && std::strcmp(c.code, "OVERLAPK") == 0) {
      EXPECT_EQ(painter.titles.value(0), "<stock>");
    } else if (c.kind == 34) {
      EXPECT_TRUE(painter.titles.value(0).endsWith(")@" + txt())) << painter.titles.value(0).toStdString();
    }
  }
  // An outside series without its output 0 draws nothing.
  auto outside = make(5, -1, spdb, PERIOD_DAY, "EXT");
  JournalPainter painter(last());
  outside->paintIt(painter);
  EXPECT_TRUE(painter.calls.isEmpty());  // no output 0 yet
}

TEST_F(ChartObjectPaint, ScaledValueTextsUseTheUnitWords) {
  struct Case {
    double v;
    int decimals;
    int format;
    const char* unit;
    const char* text;
  };
  const Case cases[] = {
      {12.346, 2, 0, "股", ":12.35"},
      {1e-7, 2, 0, "", ":0.00"},
      {12.345, 1, 1, "手", ":12.3手"},
      {5, 2, 2, "个股", ":5.00个股"},
      {55, 1, 2, "个股", ":5.5十个"},
      {12345, 2, 2, "个股", ":1.23万个"},
      {123456789, 2, 2, "个股", ":1.23亿个"},
      {123456, 2, 2, "股", ":123456.0股"},
      {3, 0, 2, "万元", ":3万元"},
      {123456, 2, 2, "万元", ":12.35亿万"},
      {-250, 1, 2, "百元", ":-2.5万百"},
      {1e9, 0, 2, "亿股", ":1000000000.0亿股"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObjectAccess::formatTitleValue(c.v, c.decimals, c.format, QString::fromUtf8(c.unit)),
              QString::fromUtf8(c.text))
        << c.v << " " << c.unit;
}

}  // namespace
