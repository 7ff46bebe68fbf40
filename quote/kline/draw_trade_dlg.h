#pragma once
// Orvex::CDrawTradeDlg: the frameless form in which the user confirms a new
// trade line of the K-line chart or edits one: the line's price (and the
// second anchor's for a break line), the order price and the order
// quantity. It also appends trade lines and the reference line to the
// configuration's K-line list for the chart that owns it. The chart must
// outlive the dialog. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/chart_records.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>

#include <QDialog>
#include <QVector>

class CCaptionBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Orvex {

class CEditEx;
class CPTChart;
struct AnalyData;

// Objects in creation order at fixed positions in a 329 x 322 dialog.
class Ui_CDrawTradeDlg {
 public:
  QLabel* label;
  QLabel* label_2;
  QPushButton* buttonSelect;
  QComboBox* comboXDType;
  QLabel* label_4;
  QLabel* label_5;
  QLabel* label_6;
  QPushButton* buttonCancel;
  QPushButton* buttonOK;
  QLineEdit* editCode;
  CEditEx* editPrice;
  CEditEx* editXDPrice;
  CEditEx* editXDAmount;
  CEditEx* editPrice2;
  CCaptionBar* caption;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CDrawTradeDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDefaultQuantity = 100;

  explicit CDrawTradeDlg(QWidget* parent);

  void SetKView(CPTChart* chart) { chart_ = chart; }
  // Takes the stock's snapshot, records and decimals from the quote
  // communicator; without a snapshot only the stock is stored.
  void SetStockCode(const tagCodeWithMultiNames& stock);
  // Negative periods are ignored.
  void SetPeriod(Period period);
  void SetModify(bool modify) { modify_ = modify; }

  // Append to the K-line list. The reference line only when there is none.
  void InsertNowLine(const AnalyData* from, const AnalyData* to);
  void InsertTradeLine(int kind, double price, const AnalyData* from, const AnalyData* to);
  void InsertTradeLine(const DRAWLINE* line);

  // Runs the form for the newest line of the list (cancel erases it) or
  // for line `index` (cancel keeps it; an index outside the list does
  // nothing). True when the user confirmed.
  bool OpenNewDlg();
  bool OpenSetDlg(int index);
  void InitData(int kind);
  void OnClickedOK();

  // The first reference line of the list, or null; erases the last
  // reference line when no take-profit or stop-loss line is left. The
  // overloads without a list use the process's configuration.
  static DRAWLINE* GetNowLine(QVector<DRAWLINE>& lines);
  static DRAWLINE* GetNowLine();
  static void CheckTradeNowLine(QVector<DRAWLINE>& lines);
  static void CheckTradeNowLine();
  // Erases every trade line (reference, take-profit, stop-loss, break
  // lines) of every stock.
  void ClearLines();

  const Ui_CDrawTradeDlg& form() const { return ui_; }
  double orderPrice() const { return orderPrice_; }
  int orderQuantity() const { return orderQuantity_; }
  double linePrice() const { return linePrice_; }
  double secondPrice() const { return secondPrice_; }
  const CurrStockDataEx& snapshot() const { return snapshot_; }
  int kind() const { return kind_; }
  bool modify() const { return modify_; }

 private:
  QVector<DRAWLINE>& lines() const;
  DRAWLINE tradeRecord(int kind, const AnalyData* from, const AnalyData* to, double price) const;
  bool runFor(DRAWLINE& line);
  void applyForm(DRAWLINE& line);

  double orderPrice_ = 0;
  int orderQuantity_ = 0;
  double linePrice_ = 0;
  double secondPrice_ = 0;
  Ui_CDrawTradeDlg ui_;
  CPTChart* chart_ = nullptr;
  tagCodeWithMultiNames stock_{};
  StkInfo info_{};
  BaseInfo baseInfo_{};
  CurrStockDataEx snapshot_{};
  int kind_ = -1;
  int period_ = 4;
  bool modify_ = false;
};

}  // namespace Orvex
