// The intraday chart's information line under the price plot, and the
// filling of the floating information window with the same minute.
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr double kValueGap = 4;
constexpr double kItemGap = 14;

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

void CPTDynPanel::DrawInfoArea(QPainter& painter, int index, bool fillWindow) {
  if (index < 1)
    index = 1;
  const int D = std::max(1, minutesPerDay);
  MinuteData record{};
  double reference = referencePrice_;
  int64_t date = showDate_;
  int todayIndex = -1;
  const int day = multiDay ? (index - 1) / D : previousDays;
  if (multiDay && day < previousDays && day < kMaxDays) {
    record = dayMinutes[size_t(day) * kDayMinutes + size_t((index - 1) % D)];
    reference = dayReference[day];
    date = dayDate[day];
  } else if (!minutes.isEmpty()) {
    const int position = multiDay ? (index - 1) % D + 1 : index;
    todayIndex = std::min(position, int(minutes.size())) - 1;
    record = minutes[todayIndex];
  }
  const int decimals = priceDecimals();
  const int style = panelStyle();

  OrvexSkin::CSkinImplement& skin = *context().skin();
  const double available = std::trunc(width() - leftAxis - rightAxis);
  if (skin.DynamicShowPriceInfo() && plotLeft + 74 <= available) {
    const QString font = QStringLiteral("StatusBar");
    const double y = pricePlotBottom + 1;
    double at = plotLeft + 2;
    bool first = true;
    // Caption, then its value; false when the item no longer fits.
    const auto item = [&](const QString& caption, const QString& captionKey, const QString& value,
                          const QString& valueKey, double reserved) {
      const double captionWidth = skin.textSize(host(), font, caption).width();
      if (!first && at + reserved + captionWidth + 2 > available)
        return false;
      first = false;
      at += skin.drawText(painter, QPointF(at, y), captionKey, font, caption).width() + kValueGap;
      if (!value.isEmpty())
        at += skin.drawText(painter, QPointF(at, y), valueKey, font, value).width();
      at += kItemGap;
      return true;
    };
    const double price = record.price;
    const QString priceKey = GetPriceColor(price, reference);
    bool go = item(tr("时间"), QStringLiteral("TXT"), GetCPTTimeStr(record.minute), QStringLiteral("LEVEL"), 0);
    go = go && item(isIndex_ ? tr("成交额") : tr("成交量"), QStringLiteral("VOL"),
                    isIndex_ ? MakeJE4(record.amount) : QString::number(record.volume), QStringLiteral("VOL"), 100);
    go = go && item(tr("现价"), QStringLiteral("TXT"), fixed(price, decimals), priceKey, 80);
    if (CheckAverageValue())
      go = go && item(tr("均价"), QStringLiteral("TXT"), fixed(record.average, decimals),
                      GetPriceColor(record.average, reference), 80);
    else
      go = go && item(tr("均价"), QStringLiteral("TXT"), tr("--"), QStringLiteral("TXT"), 80);
    const bool traded = !IsDoubleZero(price);
    const QString changeKey = traded ? priceKey : QStringLiteral("LEVEL");
    go = go && item(tr("涨跌"), QStringLiteral("TXT"), fixed(traded ? price - reference : 0, decimals), changeKey, 80);
    const double percent = traded ? (price - reference) / reference * 100 : 0;
    go = go && item(tr("涨幅"), QStringLiteral("TXT"),
                    std::isfinite(percent) ? fixed(percent, 2) + QLatin1Char('%') : tr("--"), changeKey, 80);
    if (style == 8 && !multiDay) {
      const double ratio = todayIndex >= 0 && todayIndex < kRatioSize ? volumeRatio[size_t(todayIndex)] : 0;
      go = go && item(isIndex_ ? tr("多空") : tr("量比"), QStringLiteral("TXT"), fixed(ratio, 2),
                      QStringLiteral("PriceLine"), 80);
    }
    if (style == 9 && !multiDay) {
      go = go && item(isIndex_ ? tr("涨跌率") : tr("买卖力道"), QStringLiteral("VOL"), QString(), QString(), 100 + 4);
      go = go && item(isIndex_ ? tr("涨家") : tr("委买"), QStringLiteral("TXT"), QString::number(record.buyVol),
                      QStringLiteral("PriceLine"), 0);
      go = go && item(isIndex_ ? tr("跌家") : tr("委卖"), QStringLiteral("TXT"), QString::number(record.sellVol),
                      QStringLiteral("AveLine"), 80);
    }
    if (isFutures_)
      go = go && item(tr("订货量"), QStringLiteral("TXT"), QString::number(record.holdVol), QStringLiteral("VOL"), 90);
  }

  if (!fillWindow || !infoWindow)
    return;
  CQuoteComm* comm = communicator();
  CurrStockDataEx quote{};
  if (comm)
    comm->GetCurrStockDataEx(stock_.nkey, quote);
  QWidget* w = infoWindow.data();
  w->setProperty("referencePrice", reference != 0 ? reference : snapshot_.preClosePrice);
  w->setProperty("minute", int(record.minute));
  QVariantList sectionList;
  for (short s : sections)
    sectionList.append(int(s));
  w->setProperty("sections", sectionList);
  w->setProperty("decimals", comm ? int(comm->GetPrecise(stock_)) : decimals);
  w->setProperty("snapshot", QByteArray(reinterpret_cast<const char*>(&quote), int(sizeof quote)));
  w->setProperty("isIndex", isIndex_);
  w->setProperty("averageInvalid", !CheckAverageValue());
  w->setProperty("panelStyle", style);
  w->setProperty("volumeRatio", QByteArray(reinterpret_cast<const char*>(volumeRatio.data()),
                                           int(volumeRatio.size() * sizeof(double))));
  w->setProperty("stock", QVariantMap{{QStringLiteral("key"), qlonglong(stock_.nkey)},
                                      {QStringLiteral("code"), QString::fromLatin1(codeOf(stock_))},
                                      {QStringLiteral("name"), QString::fromUtf8(stock_.name)}});
  w->setProperty("showAverage", true);
  w->setProperty("date", qlonglong(date));
  w->setProperty("minuteData", QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record)));
  w->resize(180, isIndex_ ? 153 : 178);
  if (w->isHidden())
    w->show();
  else
    w->update();
}

}  // namespace Orvex
