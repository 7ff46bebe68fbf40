#pragma once
// Orvex::CZstInfoDlg: the information box the intraday chart shows over its
// plot for the minute under the cross-hair: time, price, average (or
// leading index), change, amount, volume and one indicator pair by the
// chart's lower indicator (mode 8: the series value at the minute, mode 9:
// the two per-minute figures). It fetches nothing; the chart fills it
// through properties and shows or repaints it. A reference price below
// 0.001 leaves it blank.
//
// Properties: "referencePrice", "minute", "decimals", "isIndex",
// "averageInvalid", "panelStyle" (the mode), "volumeRatio" (the series,
// packed doubles, copied), "stock" (a map with "key", "code", "name"),
// "showAverage" and "minuteData" (one packed MinuteData). A child widget
// of the chart's host, deleted with it. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include "common/dialogs/movable_ui.h"

#include <QByteArray>
#include <QDialog>
#include <QVariantMap>
#include <QVector>

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CZstInfoDlg : public CMovableUI<QDialog> {
  Q_OBJECT
  Q_PROPERTY(double referencePrice READ referencePrice WRITE setReferencePrice)
  Q_PROPERTY(int minute READ minute WRITE setMinute)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(bool isIndex READ isIndex WRITE setIndex)
  Q_PROPERTY(bool averageInvalid READ averageInvalid WRITE setAverageInvalid)
  Q_PROPERTY(int panelStyle READ mode WRITE setMode)
  Q_PROPERTY(QByteArray volumeRatio READ packedSeries WRITE setPackedSeries)
  Q_PROPERTY(QVariantMap stock READ stockMap WRITE setStockMap)
  Q_PROPERTY(bool showAverage READ showAverage WRITE setShowAverage)
  Q_PROPERTY(QByteArray minuteData READ packedMinute WRITE setPackedMinute)

 public:
  Q_INVOKABLE explicit CZstInfoDlg(QWidget* parent = nullptr);
  CZstInfoDlg(COrvexGlobal& context, QWidget* parent);

  double referencePrice() const { return gate_; }
  // Both the gate and the reference of changes and colours.
  void setReferencePrice(double price) { gate_ = reference_ = price; }
  int minute() const { return minute_; }
  void setMinute(int minute) { minute_ = minute; }
  int decimals() const { return decimals_; }
  void setDecimals(int d) { decimals_ = d; }
  bool isIndex() const { return index_; }
  void setIndex(bool on) { index_ = on; }
  bool averageInvalid() const { return averageInvalid_; }
  void setAverageInvalid(bool on) { averageInvalid_ = on; }
  int mode() const { return mode_; }
  void setMode(int mode) { mode_ = mode; }
  QByteArray packedSeries() const;
  void setPackedSeries(const QByteArray& bytes);
  QVariantMap stockMap() const;
  void setStockMap(const QVariantMap& map);
  bool showAverage() const { return showAverage_; }
  void setShowAverage(bool on) { showAverage_ = on; }
  QByteArray packedMinute() const;
  // One whole record; anything else is ignored.
  void setPackedMinute(const QByteArray& bytes);
  const tagCodeWithNkey& stock() const { return stock_; }

  // Draws the box on `painter` at the widget's size.
  void paint(QPainter& painter);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int priceDecimals() const;
  // The series value at the minute; false when the minute has no place in it.
  bool seriesValue(double& out) const;

  COrvexGlobal& context_;
  MinuteData minuteRecord_{};
  double gate_ = 0;
  int minute_ = 0;
  bool showAverage_ = false;
  bool index_ = false;
  int decimals_ = 2;
  int mode_ = 0;
  QVector<double> series_;
  tagCodeWithNkey stock_{};
  double reference_ = 0;
  bool averageInvalid_ = false;
};

}  // namespace Orvex
