#pragma once
// The intraday chart of 600000 for the self-drawn line tests, with a
// geometry that makes numbers easy: item k at panel x k and the price p at
// panel y 100 * (11 - p) + 20 (10.0 at 120, 9.2 at 200), `perDay` items
// per day, one item x per panel x from 0 to `items`.

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <cstdint>
#include <cstring>

#include "quote/facade/chart_records.h"
#include "quote/intraday/tests/intraday_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/wait.h"

namespace intradaytest {

class IntradayLineChart : public IntradayFixture {
 protected:
  void SetUp() override {
    IntradayFixture::SetUp();
    startPanel();
    ASSERT_FALSE(HasFatalFailure());
    panel->setPanelAttributeValue(6001, stockOf(1, "600000"));
    orvex::testing::waitUntil([&] { return panel->pendingAnswers() == 0; });
    today = comm().GetServerDate();
    ASSERT_GT(today, 20000000);
    rig(240);
  }

  virtual void rig(int perDay, int items = 600) {
    Probe& c = *panel;
    c.moveTopLeft(QPointF(0, 0));
    c.auctionView = false;
    c.plotLeft = 0;
    c.pixelsPerMinute = 1;
    c.chartTop = 0;
    c.pricePlotBottom = 200;
    c.referencePrice_ = 10;
    c.priceHalfRange = 1;
    c.minutesPerDay = perDay;
    c.multiDay = false;
    c.previousDays = 0;
    c.xPositions.clear();
    for (int k = 0; k <= items; ++k)
      c.xPositions.append(k);
    c.itemX = c.xPositions;
    c.itemCount = c.visibleCount = items;
    c.drawRegion = 0;
    c.drawRect = QRectF(0, 0, 500, 240);
    c.drawClipRect = c.drawRect;
    c.drawingMode = false;
    c.selfLineIndex = -1;
    c.lineGrabbed = false;
    lines().clear();
  }

  // Three days shown: two earlier days before today.
  void threeDays() {
    panel->multiDay = true;
    panel->previousDays = 2;
    panel->dayDate[0] = today - 2;
    panel->dayDate[1] = today - 1;
  }

  QVector<Orvex::DRAWLINE>& lines() { return context->config().getAllDrawLineDataZST(); }

  // A line of 600000 on `date` (today when 0).
  Orvex::DRAWLINE record(int kind, int timeS, double priceS, int timeE, double priceE, int64_t date = 0,
                         uint32_t colour = 0xFFE04040) {
    Orvex::DRAWLINE l = Orvex::newDrawLine();
    l.SetCode = 1;
    std::strcpy(l.Code, "600000");
    l.nWay = kind;
    l.TimeS = timeS;
    l.fPriceS = priceS;
    l.TimeE = timeE;
    l.fPriceE = priceE;
    l.TimeR[1] = date ? date : today;
    l.color = colour;
    return l;
  }

  int64_t today = 0;
};

}  // namespace intradaytest
