// The similar-K chart (style 5): the match (special view kind 1) and the
// forecast view (kind 0), their bars, the split of the chart area and the
// caption rows.

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/chart/chart_data_cache.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/comm/quote_comm.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kFont = QStringLiteral("StockChart");
const QString kText = QStringLiteral("TXT");
constexpr int kCaptionHeight = 22;

// The length is bounded by the array, so a code that fills it with no terminating zero is still
// read correctly.
QByteArray codeText(const tagCode& stock) { return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code))); }

// The cast to quint8 makes -1 and 255 the same market number, so the test holds whichever way the
// field stores it.
bool noStock(const tagCode& stock) { return quint8(stock.setcode) == 255; }

// strncmp stops at the first zero byte, so whatever lies behind the end of a shorter code does not
// matter.
bool sameStock(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && std::strncmp(a.code, b.code, sizeof a.code) == 0;
}

// yyyymmdd moved back by two calendar months; an impossible date stays.
int twoMonthsBefore(int yyyymmdd) {
  const QDate date(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  if (!date.isValid())
    return yyyymmdd;
  // addMonths keeps the result a real date by lowering the day where needed: 20240430 gives
  // 20240229, not a 30th of February.
  const QDate back = date.addMonths(-2);
  return back.year() * 10000 + back.month() * 100 + back.day();
}

// The parts are plain numbers without leading zeros, so 20240305 is written as 2024.3.5.
QString periodText(int from, int to) {
  return QStringLiteral("%1.%2.%3-%4.%5.%6")
      .arg(from / 10000)
      .arg(from / 100 % 100)
      .arg(from % 100)
      .arg(to / 10000)
      .arg(to / 100 % 100)
      .arg(to % 100);
}

}  // namespace

// Takes a new match and rebuilds the chart around it: the old cached range goes, the new stock is
// filled in, the chart is reset, and the new range is registered with the cache. Bars already in
// the cache are shown at once. Any other id or panel style, or a null value, changes nothing.
void CPTChart::setPanelAttributeValue(PanelAttibute id, SKMatchData* value) {
  if (id != 6007 || panelStyle() != 5 || !value)
    return;
  CleanupAnalyCache();
  CChartDataCache* cache = context().ChartCache();
  if (similarKMode) {
    // The old stock has to be found before matchData is overwritten below, as only its code and
    // market name the cache entry to remove. Kind 1 registered code, kind 0 match_code.
    const tagCode* old = specialViewKind == 1 ? &matchData.code : specialViewKind == 0 ? &matchData.match_code : nullptr;
    if (old && cache)
      cache->DelDataType(old->setcode, codeText(*old).constData(), period, true);
  } else {
    // Runs only on the first match, while similarKMode is still off: the formula objects already
    // on the chart are switched over in place.
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
      ChartRegion& r = regions[i];
      for (int j = 0; j < r.objectCount; ++j) {
        IChartObject* o = r.objects[j];
        if (o && o->type() == 0)
          static_cast<CChartSelfIndexObject*>(o)->changeToSimilarK();
      }
    }
  }
  similarKMode = true;
  matchData = *value;

  const tagCode& shown = specialViewKind != 0 ? matchData.code : matchData.match_code;
  tagCodeWithMultiNames stock;
  // A stock that cannot be found becomes the invalid stock, which ends the method after
  // fillStockData, before anything new is registered with the cache.
  if (!context().quoteLink().GetStock(CQuoteComm::GetNKey(shown), stock))
    stock = context().invalidStock();
  // Kind 1 shows as many bars as the match covers by configuration; other kinds use the separate
  // show count.
  wantedCount = specialViewKind == 1 ? context().SkMatchNum() : context().SkShowNum();
  clearZoomRecords();
  InitSwitch();
  fillStockData(stock);
  if (sameStock(stock_, context().invalidStock()))
    return;

  const int wanted = wantedCount;
  Reset();
  wantedCount = wanted;  // Reset would put the full chart's count back
  ReadData(0);
  CacheStockAnalyData();
  if (cache) {
    // The forecast view asks for match_code from two months before origin_start, so 20240315 asks
    // from 20240115. The match view asks for exactly start to end.
    if (specialViewKind == 0)
      cache->AddDataType(matchData.match_code.setcode, codeText(matchData.match_code).constData(), period,
                         twoMonthsBefore(matchData.origin_start), matchData.origin_end);
    else if (specialViewKind == 1)
      cache->AddDataType(matchData.code.setcode, codeText(matchData.code).constData(), period, matchData.start,
                         matchData.end);
  }
  UpdateCacheRequestLength();
  if (readCachedBars()) {
    // The view starts at the newest bars: with 200 bars and 60 visible it runs from 140 to 199.
    // With fewer bars than fit, firstItem stays 0.
    lastItem = itemCount - 1;
    firstItem = std::max(0, itemCount - visibleCount);
    ReadData(1);
    ReCalcMinMaxValue();
  }
  recalcTick();
}

// Copies exactly 15 values into each of the three series, so the source must hold that many. Only
// the forecast view accepts them, and no repaint is asked for here.
void CPTChart::setPanelAttributeValue(PanelAttibute id, SKForeData* value) {
  if (id != 6008 || panelStyle() != 5 || specialViewKind != 0 || !value)
    return;
  for (int i = 0; i < 3; ++i)
    forecastData[i].assign(value->data[i], value->data[i] + 15);
}

// Replaces only the series given: with n of 1 the second and third keep their old values. A null
// pointer counts as zero series, and the chart is repainted all the same.
void CPTChart::SetForecastData(const std::vector<double>* series, int n) {
  // The chart core keeps three series; more are ignored.
  const int count = series ? std::clamp(n, 0, 3) : 0;
  for (int i = 0; i < count; ++i)
    forecastData[i] = series[i];
  repaint();
}

// Draws the backgrounds first and the lines and titles after them, since a later fill would cover
// them.
void CPTChart::drawSimilarSplit(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || regionCount < 1)
    return;
  const QRectF outer = regions[0].rect;
  const double a = width() - leftAxisWidth;
  // The area right of the axis is split 5:4:3. With x() and the left axis at 0 and a width of
  // 1200, the match zone runs from 500 to 900 and the future zone takes the last 300.
  const double x0 = x() + leftAxisWidth + 5 * a / 12;
  const double y0 = y() + topMargin + outer.y();
  const double h = height() - xAxisHeight - topMargin - outer.y() - y();
  const double future = x0 + a / 3;
  skin->fillRect(painter, QRectF(future, y0, width() - future, h), QStringLiteral("SKRightBg"));
  skin->fillRect(painter, QRectF(x0, y0, a / 3, h), QStringLiteral("SKMatchBg"));
  const QString axis = QStringLiteral("AXIS");
  skin->drawLine(painter, axis, outer.topLeft(), outer.bottomLeft());
  skin->drawLine(painter, axis, QPointF(x0, y0), QPointF(x0, y0 + h));
  skin->drawLine(painter, axis, QPointF(future, y0), QPointF(future, y0 + h));
  const int align = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
  skin->drawText(painter, QRectF(x0, y0 + 10, a / 3, h - 10), align, kText, kFont, tr("匹配区间"));
  if (specialViewKind == 0)
    skin->drawText(painter, QRectF(future, y0 + 10, width() - future, h - 10), align, kText, kFont,
                   tr("预计未来走势"));
}

// Builds the row from left to right. left and room move together, so left + room stays at the
// right edge of the area while the pieces are drawn.
void CPTChart::drawSimilarCaption(QPainter& painter, QRectF area, bool match) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, QRectF(area.x(), area.y(), area.width(), kCaptionHeight), QStringLiteral("IKFrameCaption"));
  double left = area.x() + 10;
  double room = area.width() - 10;
  const int align = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  // The skin returns the size it drew, and that sets where the next piece starts: from left 10, a
  // text 40 wide with a gap of 10 moves left to 60.
  auto next = [&](const QString& text, const QString& colour, double gap) {
    const QSizeF drawn = skin->drawText(painter, QRectF(left, area.y(), room, kCaptionHeight), align, colour, kFont, text);
    left += drawn.width() + gap;
    room -= drawn.width() + gap;
  };
  auto nextPrice = [&](double value, int decimals, bool percent, const QString& colour, double gap) {
    const QSizeF drawn = skin->drawPrice(painter, QRectF(left, area.y(), room, kCaptionHeight), align, colour, kFont,
                                         value, decimals, percent, false);
    left += drawn.width() + gap;
    room -= drawn.width() + gap;
  };
  const QString up = QStringLiteral("IKUPColor");
  if (match) {
    next(tr("匹配度:"), up, 3);
    // match is a fraction, so 0.8765 is shown as 87.65%.
    next(QStringLiteral("%1%").arg(matchData.match * 100, 0, 'f', 2), up, 10);
  }
  next(GetStockNameByLocale(stock_, QLocale()), kText, 10);
  next(QStringLiteral("(%1)").arg(QString::fromLatin1(codeText(stock_))), kText, 20);
  const bool closed = IsStockClosed(snapshot_);
  const double last = snapshot_.nowPrice;
  const double previous = snapshot_.preClosePrice;
  const double change = last - previous;
  if (closed)
    next(QStringLiteral("--"), kText, 20);
  else if (match)
    nextPrice(change, hasStkInfo_ ? stkInfo_.precise : 2, false, GetPriceColor(last, previous), 20);
  else
    nextPrice(change, 2, false, GetPriceColor(change, 0), 20);
  // Besides a closed stock, a previous close of practically zero gives dashes, as it is the
  // divisor below. With 10 before and 10.5 now the result is 5.00.
  if (closed || std::fabs(previous) < 1e-6) {
    next(QStringLiteral("--"), kText, 30);
  } else {
    const double percent = change / previous * 100;
    nextPrice(percent, 2, true, GetPriceColor(percent, 0), 30);
  }
  next(closed ? QStringLiteral("--") : tr("%1元").arg(last), kText, 0);
  // Keeps 20 pixels free at the right edge, because the period text that follows is aligned to the
  // right.
  room -= 20;
  const int from = match ? matchData.match_start : matchData.origin_start;
  const int to = match ? matchData.match_end : matchData.origin_end;
  skin->drawText(painter, QRectF(left, area.y(), room, kCaptionHeight), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                 kText, kFont, tr("时间段:%1").arg(periodText(from, to)));
}

// Both the chart's own stock and the matched one must be set; market number 255 stands for none.
void CPTChart::DrawMatchChart(QPainter& painter, QRectF area) {
  if (noStock(stock_) || noStock(matchData.code))
    return;
  drawSimilarCaption(painter, area, true);
}

// Tests against the context's invalid stock, by market and code together, where DrawMatchChart
// looks at the market number alone.
void CPTChart::DrawForeCastChart(QPainter& painter, QRectF area) {
  const tagCodeWithMultiNames& invalid = context().invalidStock();
  if (sameStock(stock_, invalid) || sameStock(matchData.code, invalid))
    return;
  drawSimilarCaption(painter, area, false);
}

}  // namespace Orvex
