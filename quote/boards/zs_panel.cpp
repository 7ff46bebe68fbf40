/*
 * Shows a fixed set of market indices as a three-column table that follows pushed quotes. The
 * constructor turns the built-in codes into keys and stock records and subscribes the keys. A
 * quote signal then reaches response(), which has CalIt() copy the cached snapshots into m_quotes
 * and asks the host to repaint. Drawing takes its figures from that map, not from the quote link.
 * m_stocks and m_keys run in parallel, so row i uses entry i of both.
 */
#include "quote/boards/zs_panel.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(23, &MakePanel<CPTZSPanel>);

const char* const SHZS[] = {"000010", "000016", "000009", "000012", "000011", "000013"};
const char* const SZZS[] = {"399002", "399003", "399106", "399005", "399006"};

}  // namespace

CPTZSPanel::CPTZSPanel(COrvexWidget* host) : CBasePanel(host) {
  m_stocks.reserve(11);
  m_keys.reserve(11);
  const auto add = [&](short market, const char* code) {
    const long long key = CQuoteComm::GetNKey(market, code);
    // A code without a key enters neither list, which keeps the two aligned and keeps zero from
    // ever being a row's key.
    if (key == 0)
      return;
    tagCodeWithMultiNames stock{};
    context().quoteLink().GetStock(key, stock);
    m_stocks.append(stock);
    m_keys.append(key);
  };
  for (const char* code : SHZS)
    add(1, code);
  for (const char* code : SZZS)
    add(0, code);
  if (CQuoteComm* comm = context().quoteLink().communicator()) {
    comm->PushSubscribe(this, m_keys);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTZSPanel::response);
  }
}

CPTZSPanel::~CPTZSPanel() {
  if (CQuoteComm* comm = context().quoteLink().communicator()) {
    // Disconnecting first keeps quote signals away from the panel while its keys are withdrawn.
    disconnect(comm, nullptr, this, nullptr);
    comm->PushUnSubscribe(this, m_keys);
  }
}

bool CPTZSPanel::create() { return true; }

void CPTZSPanel::response() {
  CalIt();
  if (QWidget* h = host())
    h->update();
}

void CPTZSPanel::CalIt() {
  for (long long key : m_keys) {
    CurrStockDataEx cached{};
    if (context().quoteLink().GetCurrStockDataEx(key, cached))
      m_quotes[key] = cached;
    else
      m_quotes[key];  // created zero-filled, else kept
  }
}

// With eleven rows a height of 240 gives 240 / 12 = 20 per row; a height of 120 gives 10, raised
// to 14.
double CPTZSPanel::rowHeight() const { return std::max(14.0, height() / (m_stocks.size() + 1)); }

void CPTZSPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  DrawRows(painter);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTZSPanel::DrawRows(QPainter& painter) {
  if (width() < 20 || m_stocks.isEmpty())
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double h = rowHeight();
  const double c = (width() - 20) / 3;
  double rowY = 0;
  for (int i = 0; i < m_stocks.size(); ++i) {
    // Rows at the minimum height can outgrow the panel: at height 120 the ninth starts at 112 and
    // is drawn, the tenth would start at 126.
    if (rowY >= height())
      break;
    const tagCodeWithMultiNames& s = m_stocks[i];
    // Before the first CalIt() this lookup inserts a zero-filled entry, whose nkey cannot match
    // the row's key.
    const CurrStockDataEx& quote = m_quotes[m_keys[i]];
    const QString color = GetPriceColor(quote.nowPrice, quote.preClosePrice);
    const QString font = QStringLiteral("StockPrice");
    skin->drawText(painter, QPointF(10, rowY), QStringLiteral("TXT"), QStringLiteral("StockText"),
                   GetStockNameByLocale(s, QLocale()));
    // An index whose snapshot has not come shows no figures, not zeros.
    if (quote.nkey != m_keys[i]) {
      skin->drawText(painter, QPointF(c + 10, rowY), QStringLiteral("TXT"), font, tr("--"));
      skin->drawText(painter, QPointF(2 * c + 10, rowY), QStringLiteral("TXT"), font, tr("--"));
      rowY += h;
      continue;
    }
    skin->drawPrice(painter, QPointF(c + 10, rowY), color, font, quote.nowPrice, 2, 0, false, false);
    skin->drawPrice(painter, QPointF(2 * c + 10, rowY), color, font, quote.nowPrice - quote.preClosePrice, 2, 0,
                    false, false);
    rowY += h;
  }
}

}  // namespace Orvex
