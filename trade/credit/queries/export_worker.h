#pragma once
// ExportWorker: the history pages' batch export "数据批量导出". It asks the
// gateway for the page's history query again, one calendar month at a time
// and 500 records a request, and writes every record to a CSV file the
// user chose (UTF-8 without byte-order mark, "\n" line ends, values
// unquoted, a "string" value followed by a tab). The user picks dates,
// code, market, holder, time order, a maximum count and the columns.
//
// A run writes its chunks to a new file beside the chosen one and puts it
// in that file's place only when the run ends well; a file there from
// before stays byte for byte when the disk fills, the gateway fails or the
// dialog closes mid-run. A file that fails is told as "导出失败：<reason>".
//
// The parameter map describes the query: "custid" selects the session,
// "funcid" the query, "columns"/"server_columns" the column titles with
// types and their answer fields; every entry but "header" goes out with
// every request. Rows whose key the map lacks are hidden and keep the
// caller's value.
//
// One page request is out at a time; its answer reaches the worker queued
// on the GUI thread. Messages go to the red message box, never to a dialog
// of their own. GUI thread only.

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "common/platform/user_file.h"

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTextBrowser;
class QVBoxLayout;
class XLineEdit;

namespace QelmTrade {
class ILoginSession;
class IResponse;
class ITrade;
}  // namespace QelmTrade

struct Ui_ExportWorker {
  QVBoxLayout* verticalLayout = nullptr;
  QStackedWidget* stackedWidget = nullptr;
  // The query page.
  QWidget* page = nullptr;
  QLabel* titleLbl = nullptr;
  QLabel* label_3 = nullptr;
  QLabel* startDateLbl = nullptr;
  QDateEdit* startDateDedt = nullptr;
  QLabel* endDateLbl = nullptr;
  QDateEdit* endDateDedt = nullptr;
  QLabel* stockCodeLbl = nullptr;
  XLineEdit* stockCodeLedt = nullptr;
  QLabel* maxCountLbl = nullptr;
  QSpinBox* maxCountSpbox = nullptr;
  QLabel* marketLbl = nullptr;
  QComboBox* marketCbx = nullptr;
  QLabel* secuidLbl = nullptr;
  QComboBox* secuidCbx = nullptr;
  QLabel* dateOrderLbl = nullptr;
  QComboBox* queryorder_cbx = nullptr;
  QPushButton* customBtn = nullptr;
  QTextBrowser* errorMsgTb = nullptr;
  QLabel* cntLbl = nullptr;
  QLabel* cntShowLbl = nullptr;
  QProgressBar* datePb = nullptr;
  QPushButton* exportBtn = nullptr;
  // The column page.
  QWidget* page_2 = nullptr;
  QLabel* label = nullptr;
  QLabel* label_2 = nullptr;
  QListWidget* excludeList = nullptr;
  QPushButton* addBtn = nullptr;
  QPushButton* deleteBtn = nullptr;
  QPushButton* upBtn = nullptr;
  QPushButton* downBtn = nullptr;
  QLabel* label_4 = nullptr;
  QListWidget* includeList = nullptr;
  QPushButton* confirmBtn = nullptr;

  void setupUi(QWidget* worker);
  void retranslateUi(QWidget* worker);

 private:
  void setupQueryPage();
  void setupColumnPage();
};

class ExportWorker : public QWidget {
  Q_OBJECT
 public:
  using Params = QMap<QString, QString>;
  // A first day and a last day, "yyyyMMdd".
  using Range = QPair<QString, QString>;

  // Runs the dialog modally (window-modal over `parent`); the dialog and
  // the worker delete themselves when it closes. Returns its result code.
  static int Export(QelmTrade::ITrade* trade, Params params, QWidget* parent);

  ExportWorker(QelmTrade::ITrade* trade, const Params& params, QWidget* parent = nullptr);
  ~ExportWorker() override;

  // Buttons.
  void onExportClicked();
  void onCustomClicked();
  void onConfirmClicked();
  void onAddClicked();
  void onDeleteClicked();
  void onUpClicked();
  void onDownClicked();

  // The answer of one page request.
  void handleResponse(const QelmTrade::IResponse* response);

  // Steps of a run.
  bool getSavePath();
  void generateDateList();
  bool getColumnsIndex();
  void fixParams();
  void sendRequest();
  // Writes the pending records; false when the file failed (told, and the
  // run stopped).
  bool saveToFile();
  // The end of a run: the last records written and the file put in place.
  // False when the file failed.
  bool finishRun();

  // Enables (true) or disables the eight query controls.
  void setPageLock(bool enable);
  QList<QWidget*> queryControls() const;
  void setProgressVisible(bool visible);
  void showErrMsg(const QString& text);

  // The records of one request at most.
  static constexpr int kPageSize = 500;
  // Pending records are written after a full page at every multiple of this.
  static constexpr int kWriteEvery = 5000;
  // Refused: a start further back than this from the end.
  static constexpr int kMaxMonths = 24;

  const Ui_ExportWorker& form() const { return ui; }
  const Params& params() const { return m_params; }
  const QVector<Range>& dateRanges() const { return m_dateList; }
  QString savePath() const { return m_savePath; }
  int recordCount() const { return m_recordCount; }
  int pendingRecords() const { return m_pending.size(); }

 private:
  void connectColumnPage();
  // The record's line, "\n" included, at the end of out.
  void appendRecordLine(const QStringList& record, QString& out) const;
  QStringList recordTexts(const QelmTrade::IResponse* response, int row) const;
  // Tells the user why the file failed and leaves the dialog idle.
  void fileFailed(const QString& error);

  Ui_ExportWorker ui;
  QelmTrade::ITrade* m_trade;
  QelmTrade::ILoginSession* m_session = nullptr;
  Params m_params;
  QStringList m_columnSpecs;   // "title:type"
  QStringList m_serverColumns;  // answer fields, in the same order
  QVector<QByteArray> m_serverFields;  // the same as UTF-8
  QVector<int> m_chosenIndex;   // per export-list entry: its spec
  QStringList m_chosenTypes;
  QVector<bool> m_chosenString;  // per entry: a "string" value, tab after it
  QVector<Range> m_dateList;
  QString m_postStr;
  int m_recordCount = 0;
  QString m_savePath;
  bool m_headerWritten = false;
  QVector<QStringList> m_pending;
  // The run's file until it is put in place; dropped with the worker.
  orvex::platform::UserFileStream m_file;
};
