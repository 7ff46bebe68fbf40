/*
 * Puts a test chart inside a host widget and offers helpers to feed and inspect it. startChart has
 * to run first: it brings up the base fixture, whose context the host needs, and codes reads the
 * chart it makes. formula and indexOf go to the formula store instead, so they need the started
 * store but not the chart.
 */
#include "quote/chart/tests/chart_panel_fixture.h"

#include <QFile>

#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace charttest {

ChartPanelFixture::~ChartPanelFixture() {
  delete chart;  // before its host goes: it reads the host's context
  host.reset();
}

void ChartPanelFixture::startChart(int regionCount, short setcode, const char* code) {
  // The skin folder is linked into place before ChangeSkin asks for the dark skin by name.
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  start();
  ASSERT_TRUE(context->skin() && context->skin()->ChangeSkin("dark"));
  host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  chart = new orvex::testing::TestChart(host.get());
  chart->setRect(0, 0, 800, 600);
  chart->fillStockData(stockOf(setcode, code));
  chart->layout(regionCount);
}

QVector<Orvex::AnalyData> ChartPanelFixture::rising(int count, double start, double step) {
  QVector<Orvex::AnalyData> out(count);
  for (int i = 0; i < count; ++i) {
    Orvex::AnalyData& b = out[i];
    b.time = uint32_t(20240101 + i);
    b.close = start + i * step;
    // With start 10 and step 0.1, bar 0 closes at 10, opens at 9.95, and spans 9.85 to 10.1.
    b.open = b.close - step / 2;
    b.high = b.close + step;
    b.low = b.open - step;
    b.volume = 1000 + i;
    b.amount = b.volume * b.close;
  }
  return out;
}

QStringList ChartPanelFixture::codes(int region) const {
  QStringList out;
  const Orvex::ChartRegion& r = chart->regions[region];
  for (int j = 0; j < r.objectCount; ++j) {
    Orvex::IChartObject* o = r.objects[j];
    // Only type 0 is cast; a RangeObject, type 3, has no zbcode to read.
    out << (o->type() == 0 ? Orvex::fromGBK(static_cast<Orvex::CChartSelfIndexObject*>(o)->zbcode())
                           : QStringLiteral("*"));
  }
  return out;
}

void ChartPanelFixture::formula(const char* code, bool mainChart, const char* source) {
  addFormula(0, code, source, mainChart ? 1 : 0);
}

int ChartPanelFixture::indexOf(const char* code) const {
  QByteArray name(code);
  return face().GetIndexNo(0, name.data());
}

}  // namespace charttest
