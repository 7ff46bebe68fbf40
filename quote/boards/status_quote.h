#pragma once
// Orvex::CStatusQuote (panel kind 79): the quote strip of a main frame's
// status bar. For every stock of its list (attribute 6003) it shows name,
// last price, change, change percent and amount, left to right, live from
// pushed quotes; what does not fit is left out from the right, never
// shrunk. A stock the code list does not hold is left out (logged once). A left double click on an item asks the screen for the stock's
// full-size intraday chart.
//
// GUI thread only; the communicator's signals arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/base/base_panel.h>

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

class QWidget;

namespace Orvex {

// Draws `text` left-aligned and vertically centred in `area` (skin font
// "StatusBar", colour `colorKey`) when the text and 10 pixels fit, then
// moves the area's left edge past it; false, with nothing drawn and the
// area kept, when it does not fit. `widget` is the device texts are
// measured on.
ORVEX_EXPORT bool DrawSmartText(QWidget* widget, QPainter& painter, QRectF& area, const QString& colorKey,
                                const QString& text);
// A number in "KP" above `reference`, "DOWN" below, "LEVEL" equal: with
// `percent` fixed-point and "%", else fixed-point with `decimals` above 0,
// else the compact amount form.
ORVEX_EXPORT bool DrawSmartFloat(QWidget* widget, QPainter& painter, double value, double reference, QRectF& area,
                                 int decimals, bool percent);

class ORVEX_EXPORT CStatusQuote : public CBasePanel {
  Q_OBJECT
 public:
  struct StatusQuoteItem {
    QRectF rect;  // where the item was last drawn: its double-click area
    qint32 precise = 2;
    CurrStockDataEx quote{};
  };

  explicit CStatusQuote(COrvexWidget* host);
  ~CStatusQuote() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  // 6003: the list.
  void setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) override;
  void paintEvent(QPainter& painter) override;
  // A left double click on an item; false when nothing was sent.
  bool mouseDoubleClickEvent(QMouseEvent* event) override;

  void marketInitialized();
  void quoteChanged(QByteArray quotes);
  // One item from the left of `area`; false when a piece did not fit.
  bool paintQuote(QPainter& painter, QRectF& area, const tagCodeWithMultiNames& stock);

  const QVector<tagCodeWithMultiNames>& stocks() const { return m_stocks; }
  const StatusQuoteItem* item(qint64 key) const;

 private:
  void subscribe(bool on);
  short precise(const tagCodeWithMultiNames& stock) const;
  bool listed(const tagCodeWithMultiNames& stock) const;
  // Logs each stock of the list the code list does not hold, once.
  void noteUnlisted();

  QVector<tagCodeWithMultiNames> m_stocks;
  QSet<QString> m_unlisted;
  QHash<qint64, StatusQuoteItem> m_items;
};

}  // namespace Orvex
