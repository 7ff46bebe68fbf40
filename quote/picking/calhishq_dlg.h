#pragma once
// Orvex::CCalHisHqDlg, the history quote calculator: stage statistics of
// every stock of a market category or a block between two dates, from the
// day bars stored locally. The result goes out as a "SwitchView" message
// (view 37, attribute 6015 with the TJInfo) on the screen group, and the
// dialog closes. A view creates it by class name (registered at library
// load); the view deletes it when it closes.
//
// A run is synchronous on the GUI thread: the bars of each stock are read
// from the history database in turn and the progress bar repaints after
// each stock; no events are handled until the run ends, except inside the
// modal download dialog it may offer.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/context/analysis_records.h>

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

class CCaptionBar;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;
struct BlockData;

// The bar selection and the figures of one stock, apart from the dialog.
namespace hisstat {

// For every date from `from` to `to`, the stored bar of that date (bars
// oldest first; of two bars of one date the later), appended in date order.
ORVEX_EXPORT void SelectDays(const std::vector<AnalyData>& stored, long from, long to,
                             std::vector<AnalyData>& out);
// The reference bar (the last of L before spanStart, else L's first) and
// the bars of the span, appended to out, where L is SelectDays(stored,
// referenceFrom, fetchTo). False, appending nothing, when no bar lies
// inside the span.
ORVEX_EXPORT bool SelectSpan(const std::vector<AnalyData>& stored, long referenceFrom, long spanEnd,
                             long spanStart, long fetchTo, std::vector<AnalyData>& out);
// The figures of a selection whose first bar is the reference bar, which is
// removed from bars. `floating` is the floating share capital; the number
// of counted bars goes to *count when given. Empty bars change nothing.
ORVEX_EXPORT void ComputeTJStock(std::vector<AnalyData>& bars, float floating, const QString& name,
                                 TJStock& result, int* count = nullptr);
// A record with the defaults ("--" for both texts).
ORVEX_EXPORT TJStock FreshRecord();
// "%1(%2%)" with both numbers in fixed notation, two decimals.
ORVEX_EXPORT QString ChangeText(double value, double percent);
// yyyymmdd.
ORVEX_EXPORT long DateNumber(const QDate& date);

}  // namespace hisstat

// The dialog's form (590 x 420).
struct Ui_CCalHisHqDlg {
  CCaptionBar* caption = nullptr;
  QLabel* label = nullptr;
  QDateEdit* dateEdit_start = nullptr;
  QLabel* label_2 = nullptr;
  QDateEdit* dateEdit_end = nullptr;
  QLabel* label_tjlx = nullptr;
  QLabel* label_tjfw = nullptr;
  QGroupBox* groupBox = nullptr;
  QRadioButton* radioButton_zf = nullptr;
  QRadioButton* radioButton_hsl = nullptr;
  QRadioButton* radioButton_amount = nullptr;
  QRadioButton* radioButton_zhenf = nullptr;
  QGroupBox* groupBox_2 = nullptr;
  QRadioButton* radioButton_stock = nullptr;
  QRadioButton* radioButton_block = nullptr;
  QRadioButton* radioButton_ex = nullptr;
  QLabel* label_find = nullptr;
  QLineEdit* lineEdit_find = nullptr;
  QComboBox* comboBox_find = nullptr;
  QProgressBar* progressBar = nullptr;
  QLabel* label_3 = nullptr;
  QComboBox* comboBox_fq = nullptr;
  QPushButton* pushButton_start = nullptr;
  QPushButton* pushButton_cancel = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CCalHisHqDlg : public QDialog {
  Q_OBJECT
 public:
  // Sort columns of the result view.
  enum SortColumn { kSortZf = 360, kSortHsl = 362, kSortVol = 357, kSortZef = 361 };
  static constexpr int kAttribute = 6015;
  static constexpr int kViewType = 37;
  static constexpr int kColumnSet = 9018;

  // Through the process's context (COrvexGlobal::Instance).
  Q_INVOKABLE CCalHisHqDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CCalHisHqDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup,
               QWidget* parent = nullptr);
  ~CCalHisHqDlg() override;

  void Init();
  void OnClickRadioStockOrBlock(int kind);
  void OnChangeSortId(int column);
  void FuzzyQuery(const QString& text);
  void OnClickStart();
  void OnClickCancel();
  void StartCal();

  // The day bars of the stock from `from` to `to` (yyyymmdd), one per date.
  void GetSectionData(const tagCodeWithNkey& stock, long from, long to, std::vector<AnalyData>& out);
  // The reference bar and the span's bars appended to out; true when the
  // span holds a bar.
  bool TestGetSectionsData(const tagCodeWithNkey& stock, long referenceFrom, long spanEnd, long spanStart,
                           long fetchTo, std::vector<AnalyData>& out);
  // The figures of the selection; removes the reference bar from bars.
  void GetTJResult(const tagCodeWithMultiNames& stock, std::vector<AnalyData>& bars, TJStock& result);

  // The seed of the data test's generator; unset: the time in seconds.
  void setSampleSeed(std::function<uint32_t()> seed) { seed_ = std::move(seed); }
  // The indices the data test picks from n stocks with `seed`.
  static QVector<int> sampleIndices(uint32_t seed, int n);
  // The download range for a span: from start - 30 days; to end + 30 days
  // when the end lies more than 29 days before today, else today.
  static void downloadRange(const QDate& start, const QDate& end, const QDate& today, QDate& from, QDate& to);

  const Ui_CCalHisHqDlg& form() const { return ui; }
  int rangeKind() const { return kind_; }
  int sortColumn() const { return sortColumn_; }
  bool isRunning() const { return running_ != 0; }
  // The result of the last run that sent one.
  const TJInfo& result() const { return result_; }

 private:
  CQuoteComm* communicator() const;
  void listBlocks(const QVector<BlockData>& blocks);
  void listBlocks(const QList<BlockData*>& blocks);
  void refuse(const QString& text, bool withOk);
  void idle();
  bool rangeStocks(QVector<tagCodeWithMultiNames>& stocks, QString& name, int& domain) const;
  bool dataPresent(const QVector<tagCodeWithMultiNames>& stocks, long ref, long end, long start, long today);
  bool offerDownload(const QVector<tagCodeWithMultiNames>& stocks, const QString& name);
  void finishDialog();

  COrvexGlobal& context_;
  Ui_CCalHisHqDlg ui;
  QByteArray screenGroup_;
  QByteArray msgGroup_;
  int running_ = 0;
  int kind_ = -1;
  int sortColumn_ = kSortZf;
  std::vector<AnalyData> buffer_;
  std::function<uint32_t()> seed_;
  TJInfo result_;
};

}  // namespace Orvex
