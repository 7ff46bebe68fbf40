#pragma once
// Orvex::CSectionCount: the interval statistics window ("区域统计") the
// K-line chart opens over a range of its bars. The chart hands it a copy of
// its bars and the first and last bar index; every paint recomputes the
// statistics (GetAnalyData) and draws them (style 1 only). Indices outside
// the bars are clipped or reset before anything is read.
//
// Made by class name (CDialogOpener) with the properties "style",
// "firstBar", "lastBar", "stock" (tagCodeWithMultiNames), "minuteTimes"
// (bar times show date and clock time) and "bars" (packed AnalyData
// records). The chart owns it, hides or deletes it. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include "common/dialogs/movable_ui.h"
#include "quote/services/context/dialog_opener.h"

#include <QByteArray>
#include <QDialog>
#include <QVector>

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CSectionCount : public CMovableUI<QDialog> {
  Q_OBJECT
  Q_PROPERTY(int style READ style WRITE SetStyle)
  Q_PROPERTY(int firstBar READ firstBar WRITE setFirstBar)
  Q_PROPERTY(int lastBar READ lastBar WRITE setLastBar)
  Q_PROPERTY(Orvex::tagCodeWithMultiNames stock READ stock WRITE setStock)
  Q_PROPERTY(bool minuteTimes READ minuteTimes WRITE setMinuteTimes)
  Q_PROPERTY(QByteArray bars READ packedBars WRITE setPackedBars)

 public:
  static constexpr int kWidth = 180;
  // The designed height; taller when the skin's fonts need it.
  static constexpr int kHeight = 250;

  // The statistics of the last computation.
  struct Figures {
    double first = 0, last = 0, high = 0, low = 0, change = 0, percent = 0;
    double spread = 0, volume = 0, turnover = 0, average = 0;
    bool percentValid = true;  // false when the reference close is 0
  };

  Q_INVOKABLE explicit CSectionCount(QWidget* parent = nullptr);
  CSectionCount(COrvexGlobal& context, QWidget* parent);

  // 1 draws the bar statistics; other values (0 for any outside 0 to 2)
  // draw nothing.
  void SetStyle(int style);
  int style() const { return style_; }
  int firstBar() const { return first_; }
  void setFirstBar(int i) { first_ = i; }
  int lastBar() const { return last_; }
  void setLastBar(int i) { last_ = i; }
  const tagCodeWithMultiNames& stock() const { return stock_; }
  void setStock(const tagCodeWithMultiNames& stock) { stock_ = stock; }
  bool minuteTimes() const { return minuteTimes_; }
  void setMinuteTimes(bool on) { minuteTimes_ = on; }
  QByteArray packedBars() const;
  // Whole records only; a trailing partial record is dropped.
  void setPackedBars(const QByteArray& bytes);
  void setBars(QVector<AnalyData> bars) { bars_ = std::move(bars); }
  void setMinutes(QVector<MinuteData> minutes) { minutes_ = std::move(minutes); }
  int decimals() const { return decimals_; }

  void DrawFXT(QPainter& painter);
  void GetAnalyData();
  void GetMinuteData();
  void GetStrTimeFromAnalyNo(int i, QString& out) const;
  void GetStrTimeFromMinuteNo(int i, QString& out) const;
  // Takes the stock with its price decimals and titles the window.
  void ChangeCode(const tagCodeWithMultiNames& stock);
  void DrawZST(QPainter&) {}
  void DrawSection(QPainter&) {}
  const Figures& figures() const { return figures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool isIndex() const;
  int contentHeight() const;
  double floatingCapital() const;
  double turnoverOf(double volume) const;

  COrvexGlobal& context_;
  tagCodeWithMultiNames stock_{};
  int first_ = 0;
  int last_ = 0;
  double reference_ = 0;
  QVector<MinuteData> minutes_;
  QVector<AnalyData> bars_;
  bool minuteTimes_ = false;
  int style_ = 0;
  int decimals_ = 2;
  Figures figures_;
};

}  // namespace Orvex
