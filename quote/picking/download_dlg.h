#pragma once
// Orvex::CDownloadDlg: brings the local history and snapshots of a stock
// list up to date from the quote servers, one request at a time: day
// K-lines of every stock, then snapshots in batches of 80, then 5-minute
// and 1-minute K-lines of every stock, each phase only when wanted. The
// communicator stores every answer in its caches; the dialog only drives
// the sequence, shows the progress and, when asked, records the download
// dates in the user configuration.
//
// Two uses: a view creates it by class name (the invokable constructor,
// registered with the context's dialog list at library load) and the user
// picks a category, dates and kinds; or a stock-picking tool builds it,
// calls SetStartAndEndDate and DoConditionSelect (which starts at once) and
// runs it modally until downloadFinished or cancleDownload. The dialog
// never closes itself.
//
// Only the answer of the request in flight is taken. A K-line page flagged
// 255 is followed by the rest of its range, unless it is empty or its last
// bar is not later than the previous page's. An answer that comes back
// empty (the communicator's time-out or a damaged answer) and a lost
// connection both end the download without recording dates or signalling.
//
// GUI thread only; answers arrive queued. Deleting the dialog disconnects
// it from the communicator.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVector>

#include <cstdint>

class CCaptionBar;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;
class CQuoteRequest;
struct tagAnsHeader;

// The dialog's form (682 x 395).
struct Ui_CDownloadDlg {
  CCaptionBar* caption = nullptr;
  QLabel* label = nullptr;
  QDateEdit* startDate = nullptr;
  QLabel* label_2 = nullptr;
  QDateEdit* endDate = nullptr;
  QLabel* label_3 = nullptr;
  QRadioButton* radioButton_kline = nullptr;
  QRadioButton* radioButton_money = nullptr;
  QCheckBox* checkBox_day = nullptr;
  QCheckBox* checkBox_hq = nullptr;
  QCheckBox* checkBox_5min = nullptr;
  QCheckBox* checkBox_1min = nullptr;
  QLabel* label_4 = nullptr;
  QComboBox* comboBox_type = nullptr;
  QTableWidget* codelist = nullptr;
  QPushButton* pushButton_add = nullptr;
  QPushButton* pushButton_del = nullptr;
  QPushButton* pushButton_clear = nullptr;
  QLabel* label_state = nullptr;
  QProgressBar* progressBar = nullptr;
  QPushButton* pushButton_ok = nullptr;
  QPushButton* pushButton_cancel = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CDownloadDlg : public QDialog {
  Q_OBJECT
 public:
  // Phases, always run in this order.
  enum Phase { kDay = 0, kSnapshot = 1, kMin5 = 2, kMin1 = 3, kDone = 4 };
  static constexpr int kSnapshotBatch = 80;

  // Through the process's context (COrvexGlobal::Instance).
  Q_INVOKABLE CDownloadDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CDownloadDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup,
               QWidget* parent = nullptr);
  ~CDownloadDlg() override;

  // Replaces the list and starts a download at once: snapshots, and day
  // K-lines first when withHistory; the list name becomes the last
  // category entry.
  void DoConditionSelect(const QVector<tagCodeWithMultiNames>& stocks, const QString& name,
                         bool withHistory, bool recordDates);
  // Sets the start, then the end date edit.
  void SetStartAndEndDate(const QDate& start, const QDate& end);

  // The minute bar time (long_short) of a date and minute of the day;
  // dates before 2004 count as 2004-01-01.
  static quint32 minuteTime(const QDate& date, int minuteOfDay);

  const Ui_CDownloadDlg& form() const { return ui; }
  const QVector<tagCodeWithMultiNames>& stocks() const { return stocks_; }
  bool isDownloading() const { return downloading_; }
  int phase() const { return phase_; }
  int index() const { return index_; }
  quint32 rangeFrom() const { return from_; }
  quint32 rangeTo() const { return to_; }

 signals:
  void downloadFinished();
  void cancleDownload();

 private:
  CQuoteComm* communicator() const;
  void setUpDates();
  void fillCategories();
  void setUpTable();
  void refillTable();
  void updateInputs();
  bool chooseStocks(QVector<tagCodeWithMultiNames>& out);

  void onCategory(int index);
  void onAdd();
  void onRemove();
  void onClear();
  void onKLine();
  void onDateChanged();
  void onStart();
  void onCancel();
  void onDisconnected();

  void setUpMinuteRange();
  bool nextStep();
  void requestBars(const tagCode& stock, quint32 from, quint32 to, short period);
  void requestSnapshots(int first, int count);
  void send(CQuoteRequest* request);
  void showBarStatus();
  void onResponse();
  void onBars(const tagAnsHeader* answer, int size);
  void advance();
  void finish();
  void stop(const QString& status);

  COrvexGlobal& context_;
  Ui_CDownloadDlg ui;
  QByteArray screenGroup_;
  QByteArray msgGroup_;
  QVector<tagCodeWithMultiNames> stocks_;
  QDateTime start_;
  QDateTime end_;
  quint32 from_ = 0;
  quint32 to_ = 0;
  int index_ = -1;
  int phase_ = kDay;
  bool wanted_[4] = {true, false, false, false};
  bool downloading_ = false;
  int category_ = 0;
  int lastDownloadDate_ = 0;
  bool conditionMode_ = false;
  bool snapshotOnly_ = false;
  // A download the user starts records its dates; DoConditionSelect says.
  bool recordDates_ = true;
  QString listName_;
  uint32_t inFlight_ = 0;     // id of the request whose answer is awaited
  quint32 lastPageBar_ = 0;   // last bar of the current stock's previous page
};

}  // namespace Orvex
