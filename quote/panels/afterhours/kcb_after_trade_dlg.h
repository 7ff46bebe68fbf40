#pragma once
// Orvex::CKcbAfterTradeDlg: the 500 x 350 frameless popup charting the
// after-hours fixed-price trading of one STAR-market stock (15:05 to
// 15:30): a header with the latest trade's time, price and cumulative
// volume and the number of trades, and one volume bar per minute with a
// tooltip. It asks the quote server for the stock's after-hours records
// (GetKcbDataEx) at once and then once a second while it exists; each
// answer replaces what is shown, keeping only records whose tick count
// rises. Without a communicator nothing is asked and the last data stay.
//
// The caller constructs it for a stock, runs it modally and deletes it.
// It filters the application's mouse moves for its tooltips and never
// consumes an event. GUI thread; answers arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QDialog>
#include <QMap>
#include <QVector>

class CCaptionBar;
class QTimer;

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CKcbAfterTradeDlg : public QDialog {
  Q_OBJECT
 public:
  // Asks through the process's context (COrvexGlobal::Instance).
  CKcbAfterTradeDlg(const tagCodeWithMultiNames& stock, QWidget* parent);
  // The same with `context`, which must outlive the dialog.
  CKcbAfterTradeDlg(COrvexGlobal& context, const tagCodeWithMultiNames& stock, QWidget* parent);
  ~CKcbAfterTradeDlg() override;

  void onTimerRequest();
  // The answer of the request that sent the signal.
  void response();

  const QVector<KCBDataEx>& records() const { return records_; }
  // Summed volume by minute of the day.
  const QMap<int, double>& minuteVolumes() const { return minutes_; }
  double highestMinuteVolume() const { return highest_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Replaces what is shown by the records that lie in a stored 10032 answer.
  void takeAnswer(const char* answer, int bytes);
  // The tooltip of the bar under `pos` (dialog coordinates), or none.
  void showBarTip(QPoint pos);
  void drawHeader(QPainter& painter);
  void drawChart(QPainter& painter);
  // The bar of minute `m`: left x - 1, from the baseline upwards.
  QRectF barRect(int minute, double volume) const;
  double barX(int minute) const;
  double baseline() const;

  COrvexGlobal& context_;
  CCaptionBar* caption_;
  QTimer* timer_;
  tagCodeWithMultiNames stock_;
  QVector<KCBDataEx> records_;
  QMap<int, double> minutes_;
  double highest_ = 0;
};

}  // namespace Orvex
