/*
 * Paints a box of label and value rows for one minute of the chart, using values pushed in
 * beforehand through the setters. The packed setters copy raw bytes into the record and the
 * series, and setStockMap resolves the stock through the context's communication object. A paint
 * event ends in paint(), which walks down the box in 25-pixel rows, leaves rows out by the flags
 * and picks the last ones by the mode. The setters do not request a repaint, so the caller updates
 * the widget after the last of them.
 */
#include "quote/analysis/zst_info_dlg.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/facade/host/dialog_context.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/period.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace {

// The initializer performs the registration during static initialisation; the constructor's cast
// to void only keeps the constant from counting as unused.
const bool registered = Orvex::COrvexGlobal::registerDialog<Orvex::CZstInfoDlg>();

constexpr double kRow = 25;
constexpr double kNoReference = 0.001;
constexpr double kNoChange = 0.0001;

}  // namespace

namespace Orvex {

CZstInfoDlg::CZstInfoDlg(QWidget* parent) : CZstInfoDlg(contextFor(parent), parent) {}

CZstInfoDlg::CZstInfoDlg(COrvexGlobal& context, QWidget* parent) : CMovableUI<QDialog>(parent), context_(context) {
  (void)registered;
  // Qt::Widget has the value 0, so no window bit is set and, given a parent, the dialog is drawn
  // inside it instead of being a top-level window.
  setWindowFlags(Qt::Widget | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
}

QByteArray CZstInfoDlg::packedSeries() const {
  return QByteArray(reinterpret_cast<const char*>(series_.constData()), series_.size() * int(sizeof(double)));
}

void CZstInfoDlg::setPackedSeries(const QByteArray& bytes) {
  // Integer division drops a trailing partial value: 20 bytes give 2 doubles and the last 4 bytes
  // are not copied.
  series_.resize(bytes.size() / int(sizeof(double)));
  if (!series_.isEmpty())
    std::memcpy(series_.data(), bytes.constData(), size_t(series_.size()) * sizeof(double));
}

QVariantMap CZstInfoDlg::stockMap() const {
  return {{QStringLiteral("key"), qlonglong(stock_.nkey)},
          {QStringLiteral("code"), QString::fromLatin1(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)))}};
}

void CZstInfoDlg::setStockMap(const QVariantMap& map) {
  tagCodeWithNkey stock{};
  const long long key = map.value(QStringLiteral("key")).toLongLong();
  // When the lookup fails, the struct is zeroed again to drop whatever the call left in it, and
  // the stock is rebuilt from the map with setcode -1.
  if (!context_.communication().GetStock(key, stock)) {
    stock = tagCodeWithNkey{};
    stock.setcode = -1;
    // Cut to one byte less than the array, so the zeroed struct still supplies the closing NUL.
    const QByteArray code = map.value(QStringLiteral("code")).toString().toLatin1().left(int(sizeof stock.code) - 1);
    std::memcpy(stock.code, code.constData(), size_t(code.size()));
    stock.nkey = key;
  }
  stock_ = stock;
}

QByteArray CZstInfoDlg::packedMinute() const {
  return QByteArray(reinterpret_cast<const char*>(&minuteRecord_), int(sizeof minuteRecord_));
}

void CZstInfoDlg::setPackedMinute(const QByteArray& bytes) {
  // The copy length is the record's size, not the array's, so a shorter array would be read past
  // its end without this check.
  if (bytes.size() == int(sizeof minuteRecord_))
    std::memcpy(static_cast<void*>(&minuteRecord_), bytes.constData(), sizeof minuteRecord_);
}

void CZstInfoDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter);
}

int CZstInfoDlg::priceDecimals() const {
  // The record is packed: its fields are read by value.
  const double price = minuteRecord_.price, average = minuteRecord_.average;
  // The larger value sets the decimals for both price rows, so they match: price 9990 with average
  // 10010 gives 2 even if decimals_ is 3.
  const double m = std::max(price, average);
  if (m >= 100000)
    return 0;
  return m >= 10000 ? 2 : decimals_;
}

bool CZstInfoDlg::seriesValue(double& out) const {
  const int i = context_.communication().GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE, short(minute_));
  if (i < 0 || i >= series_.size())
    return false;
  out = series_[i];
  return true;
}

void CZstInfoDlg::paint(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  // setReferencePrice sets gate_ and reference_ together, so this test also keeps the percentage
  // below from dividing by zero.
  if (!skin || gate_ < kNoReference)
    return;
  const double w = width(), h = height();
  skin->fillRect(painter, QRectF(0, 0, w, h), QStringLiteral("PopInfoBg"));
  const int d = priceDecimals();
  skin->fillRect(painter, QRectF(0, 0, w, kRow), QStringLiteral("PopInfoTitle"));

  const QString font = QStringLiteral("PopupInfo"), labelColour = QStringLiteral("PanKouTXT");
  const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
  // Label and value share this rectangle, 15 pixels in from each side, and are kept apart by
  // alignment alone.
  const auto box = [w](double y) { return QRectF(15, y, w - 30, kRow); };
  const auto label = [&](double y, const QString& text) { skin->drawText(painter, box(y), left, labelColour, font, text); };
  const auto text = [&](double y, const QString& name, const QString& colour, const QString& value) {
    label(y, name);
    skin->drawText(painter, box(y), right, colour, font, value);
  };
  const auto price = [&](double y, const QString& name, const QString& colour, double value, int decimals,
                         bool percent) {
    label(y, name);
    skin->drawPrice(painter, box(y), right, colour, font, value, decimals, percent);
  };

  const MinuteData& m = minuteRecord_;
  text(0, tr("时间"), QStringLiteral("LEVEL"), GetCPTTimeStr(minute_));
  price(kRow, tr("现价"), GetPriceColor(m.price, reference_), m.price, d, false);
  // The running top of the next row; a skipped row does not advance it, so later rows close up.
  // For an index without the average row, the amount is at 100 and the mode's row at 125.
  double y = 2 * kRow;
  if (showAverage_) {
    const QString name = index_ ? tr("领先") : tr("均价");
    if (averageInvalid_) {
      label(y, name);
      skin->drawText(painter, box(y), right, labelColour, QStringLiteral("StatusBar"), tr("--"));
    } else {
      price(y, name, GetPriceColor(m.average, reference_), m.average, d, false);
    }
    y += kRow;
  }
  // A zero price counts as no trade. Without this, a reference of 10 would show a change of -10
  // and -100 percent.
  const bool traded = !IsDoubleZero(m.price);
  double change = traded ? m.price - reference_ : 0;
  // A rounding residue such as -0.00003 becomes plain 0 before its colour is chosen and its text
  // is formatted.
  if (std::fabs(change) < kNoChange)
    change = 0;
  price(y, tr("涨跌"), traded ? GetPriceColor(change, 0) : QStringLiteral("LEVEL"), change, d, false);
  y += kRow;
  if (traded)
    price(y, tr("涨幅"), GetPriceColor(m.price, reference_), change * 100 / reference_, 2, true);
  else
    price(y, tr("涨幅"), QStringLiteral("LEVEL"), 0, d, true);
  y += kRow;
  text(y, tr("成交额"), QStringLiteral("VOL"), MakeJE(m.amount));
  y += kRow;
  if (!index_) {
    text(y, tr("成交量"), QStringLiteral("VOL"), QString::number(m.volume));
    y += kRow;
  }
  if (mode_ == 8) {
    double value = 0;
    const QString name = index_ ? tr("多空") : tr("量比");
    text(y, name, QStringLiteral("ZB1"), seriesValue(value) ? QString::number(value, 'f', 2) : tr("--"));
  } else if (mode_ == 9) {
    text(y, index_ ? tr("涨家") : tr("委买"), QStringLiteral("ZB1"), QString::number(m.buyVol));
    text(y + kRow, index_ ? tr("跌家") : tr("委卖"), QStringLiteral("ZB2"), QString::number(m.sellVol));
  }
  // Drawn last so that no fill covers it, and one pixel smaller so that the right and bottom lines
  // fall inside the widget.
  skin->drawRect(painter, QRectF(0, 0, w - 1, h - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

}  // namespace Orvex
