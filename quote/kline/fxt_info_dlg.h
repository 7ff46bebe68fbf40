#pragma once
// Orvex::CFxtInfoDlg: the K-line chart's bar information window. A
// frameless, stay-on-top child of the chart's host that the user can drag;
// the chart fills its texts for the bar under the cross cursor (open,
// high, low, close or settlement, volume, amount or open interest, change,
// amplitude, turnover) and resizes it: 187 x 200 for an index, else
// 187 x 250. It paints them through the skin facade. GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QString>

#include "common/dialogs/movable_ui.h"

namespace Orvex {

class ORVEX_EXPORT CFxtInfoDlg : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  static constexpr int kWidth = 187;
  static constexpr int kIndexHeight = 200;
  static constexpr int kHeight = 250;

  explicit CFxtInfoDlg(QWidget* parent);

  // Market -1, previous close 0; the texts stay.
  void ClearData();

  // What the chart fills in.
  int market = 0;
  QString name;
  QString code;
  QString amount;
  QString close;
  QString turnover;  // with "%", or empty
  QString high;
  QString low;
  QString open;
  QString date;  // empty when the period shows none
  QString volume;
  QString change;     // with "%"
  QString amplitude;  // with "%"
  double previousClose = 0;  // reference of the price colours

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // One row: the label left, the value right-aligned in its colour.
  void drawRow(QPainter& painter, int y, const QString& label, const QString& value, const QString& colourKey);
};

}  // namespace Orvex
