/*
 * Exports query results to a CSV file, splitting the chosen period into months and fetching each
 * one page by page. onExportClicked checks the input, opens the file and starts a cycle in which
 * sendRequest asks for the first range in m_dateList and handleResponse stores the rows and calls
 * sendRequest again. The run ends when the list is empty or the record limit is reached. Records
 * collect in m_pending, saveToFile writes them in chunks, and finishRun commits or abandons the
 * file. The column page decides which fields are written and in what order.
 */
#include "trade/credit/queries/export_worker.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBrowser>

#include "common/controls/common_dlg.h"
#include "common/controls/trade_interface.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

const char kDateFormat[] = "yyyyMMdd";

QString utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

orvex::platform::UserFileOptions exportFileOptions() {
  orvex::platform::UserFileOptions options;
  options.durable = false;  // the export can be run again
  return options;
}

}  // namespace

int ExportWorker::Export(QelmTrade::ITrade* trade, Params params, QWidget* parent) {
  auto* worker = new ExportWorker(trade, params);
  auto* dialog = new CCommonDlg(parent);
  dialog->setWindowTitle(tr("数据批量导出"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->resize(580, 380);
  dialog->setCentralWidget(worker);
  dialog->setWindowModality(Qt::WindowModal);
  // exec runs its own event loop, so answers are handled while this call waits for the dialog to
  // close.
  return dialog->exec();
}

ExportWorker::ExportWorker(QelmTrade::ITrade* trade, const Params& params, QWidget* parent)
    : QWidget(parent), m_trade(trade), m_params(params), m_file(exportFileOptions()) {
  ui.setupUi(this);
  setProgressVisible(false);
  ui.endDateDedt->setDate(QDate::currentDate());
  ui.startDateDedt->setDate(QDate::currentDate().addMonths(-6));
  if (m_trade) m_session = m_trade->GetSession(m_params.value(QStringLiteral("custid")).toUtf8().constData());
  connect(ui.exportBtn, &QPushButton::clicked, this, &ExportWorker::onExportClicked);
  ui.stockCodeLedt->setValidator(
      new QRegExpValidator(QRegExp(QStringLiteral("[A-Za-z0-9]{6}")), ui.stockCodeLedt));
  // The keys present in the parameters decide which filters the page offers. A hidden filter is
  // also skipped in fixParams, so its parameter is not overwritten there.
  if (!m_params.contains(QStringLiteral("strdate")))
    for (QWidget* w : {static_cast<QWidget*>(ui.startDateLbl), static_cast<QWidget*>(ui.startDateDedt),
                       static_cast<QWidget*>(ui.endDateLbl), static_cast<QWidget*>(ui.endDateDedt)})
      w->hide();
  if (!m_params.contains(QStringLiteral("market"))) {
    ui.marketLbl->hide();
    ui.marketCbx->hide();
  }
  if (!m_params.contains(QStringLiteral("secuid"))) {
    ui.secuidLbl->hide();
    ui.secuidCbx->hide();
  }
  if (!m_params.contains(QStringLiteral("stkcode"))) {
    ui.stockCodeLbl->hide();
    ui.stockCodeLedt->hide();
  }
  // The page size asked for must be the one handleResponse compares with, since a shorter answer
  // is taken as the end of a range.
  m_params.insert(QStringLiteral("count"), QString::number(kPageSize));
  ui.titleLbl->setText(m_params.value(QStringLiteral("title")));
  if (m_params.contains(QStringLiteral("columns"))) {
    // Taken out of the map, not just read, because sendRequest sends nearly everything left in it.
    const QString columns = m_params.take(QStringLiteral("columns"));
    if (!columns.isEmpty()) m_columnSpecs = columns.split(QLatin1Char(','));
    // The list shows the part before the colon, and getColumnsIndex later finds the column again
    // by that title.
    for (const QString& spec : m_columnSpecs) ui.includeList->addItem(spec.section(QLatin1Char(':'), 0, 0));
    const QString fields = m_params.value(QStringLiteral("server_columns"));
    if (!fields.isEmpty()) m_serverColumns = fields.split(QLatin1Char(','));
    // Converted once here, so recordTexts need not encode the names again for every row.
    for (const QString& field : m_serverColumns) m_serverFields << field.toUtf8();
    connectColumnPage();
  } else {
    ui.customBtn->hide();
  }
  ui.maxCountSpbox->setSingleStep(kPageSize);
}

ExportWorker::~ExportWorker() { qDebug("ExportWorker::~ExportWorker()"); }

void ExportWorker::connectColumnPage() {
  connect(ui.customBtn, &QPushButton::clicked, this, &ExportWorker::onCustomClicked);
  connect(ui.confirmBtn, &QPushButton::clicked, this, &ExportWorker::onConfirmClicked);
  connect(ui.addBtn, &QPushButton::clicked, this, &ExportWorker::onAddClicked);
  connect(ui.deleteBtn, &QPushButton::clicked, this, &ExportWorker::onDeleteClicked);
  connect(ui.upBtn, &QPushButton::clicked, this, &ExportWorker::onUpClicked);
  connect(ui.downBtn, &QPushButton::clicked, this, &ExportWorker::onDownClicked);
}

void ExportWorker::onExportClicked() {
  if (m_params.value(QStringLiteral("custid")).isEmpty()) {
    showErrMsg(tr("用户代码为空，无法查询数据！"));
    return;
  }
  if (!getSavePath()) return;
  ui.errorMsgTb->clear();
  setPageLock(false);
  // A refused or reversed period leaves the list empty. The run still goes on, and sendRequest
  // then ends it without a query.
  generateDateList();
  if (!getColumnsIndex()) return;
  QString error;
  if (!m_file.open(m_savePath, &error)) {
    showErrMsg(tr("文件打开失败 ") + error);
    setPageLock(true);
    return;
  }
  setProgressVisible(true);
  // One step for each date range, not for each page.
  ui.datePb->setMaximum(m_dateList.size());
  ui.datePb->setValue(0);
  ui.cntShowLbl->setText(QStringLiteral("0"));
  fixParams();
  ui.exportBtn->setEnabled(false);
  // Count, header flag, pending records and position string all belong to one run; a value left
  // from the last one would skip the header or start in the middle of the data.
  m_recordCount = 0;
  m_headerWritten = false;
  m_pending.clear();
  m_postStr.clear();
  sendRequest();
}

bool ExportWorker::getSavePath() {
  // The first time the dialog opens in the user's home folder.
  const QString proposed = m_savePath.isEmpty() ? QDir::homePath() : QFileInfo(m_savePath).absoluteFilePath();
  QString path = QFileDialog::getSaveFileName(this, tr("选择保存路径"), proposed, QStringLiteral("csv(*.csv)"));
  if (path.isEmpty()) return false;
  // A name typed without the ending gets it: "fills" becomes "fills.csv".
  if (!path.endsWith(QLatin1String(".csv"))) path += QLatin1String(".csv");
  m_savePath = path;
  return true;
}

void ExportWorker::generateDateList() {
  const QDate start = ui.startDateDedt->date();
  const QDate end = ui.endDateDedt->date();
  // A start exactly kMaxMonths before the end is still accepted; one day earlier is refused.
  if (start < end.addMonths(-kMaxMonths)) {
    // Ranges left by an earlier run stopped at the maximum are dropped, so
    // a refused range queries nothing.
    m_dateList.clear();
    showErrMsg(QStringLiteral("数据导出仅支持最近两年的历史数据"));
    return;
  }
  m_dateList.clear();
  const bool newestFirst = ui.queryorder_cbx->currentIndex() == 0;
  // Cuts the period at month ends. From 20240115 to 20240310 the ranges are 20240115-20240131,
  // 20240201-20240229 and 20240301-20240310; newest first holds them in reverse. With a start
  // after the end the loop does not run.
  for (QDate first = start; first <= end;) {
    QDate last = QDate(first.year(), first.month(), first.daysInMonth());
    if (end < last) last = end;
    const Range range(first.toString(QLatin1String(kDateFormat)), last.toString(QLatin1String(kDateFormat)));
    if (newestFirst)
      m_dateList.prepend(range);
    else
      m_dateList.append(range);
    first = last.addDays(1);
  }
}

bool ExportWorker::getColumnsIndex() {
  m_chosenIndex.clear();
  m_chosenTypes.clear();
  m_chosenString.clear();
  qDebug() << "ExportWorker::getColumnsIndex" << ui.includeList->count();
  for (int i = 0; i < ui.includeList->count(); ++i) {
    const QString title = ui.includeList->item(i)->text();
    bool found = false;
    for (int s = 0; s < m_columnSpecs.size(); ++s) {
      if (m_columnSpecs[s].section(QLatin1Char(':'), 0, 0) != title) continue;
      // The position in the column specs is later used as an index into a record, so
      // "server_columns" must list its fields in the same order as "columns".
      m_chosenIndex << s;
      // Everything after the first colon is the type: "name:string" gives "string".
      m_chosenTypes << m_columnSpecs[s].section(QLatin1Char(':'), 1);
      m_chosenString << (m_chosenTypes.last() == QLatin1String("string"));
      found = true;
    }
    if (!found) {
      showErrMsg(tr("无法找到列 %1 的下标值！").arg(title));
      return false;
    }
  }
  return true;
}

void ExportWorker::fixParams() {
  // isHidden reports only an explicit hide, as the constructor does for filters not offered.
  // isVisible would also be false when a parent widget is not shown.
  if (!ui.marketCbx->isHidden()) {
    static const char* const kMarkets[] = {"", "1", "2"};
    const int index = ui.marketCbx->currentIndex();
    // The bounds check covers an index of -1, which a combo box has when nothing is selected.
    m_params.insert(QStringLiteral("market"), QLatin1String(index >= 0 && index < 3 ? kMarkets[index] : ""));
  }
  if (!ui.stockCodeLedt->isHidden()) {
    const QString code = ui.stockCodeLedt->text();
    // The validator lets a shorter code stand while it is being typed, so only a full six
    // characters are used as a filter.
    m_params.insert(QStringLiteral("stkcode"), code.size() == 6 ? code : QString());
  }
  m_params.insert(QStringLiteral("qryflag"),
                  ui.queryorder_cbx->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
  if (!ui.secuidCbx->isHidden())
    m_params.insert(QStringLiteral("secuid"),
                    ui.secuidCbx->currentIndex() == 0 ? QString() : ui.secuidCbx->currentText());
}

void ExportWorker::sendRequest() {
  // Ranges are removed as they finish, so an empty list means the run is complete.
  if (m_dateList.isEmpty()) {
    ui.exportBtn->setEnabled(true);
    setPageLock(true);
    finishRun();
    return;
  }
  const QString funcid = m_params.value(QStringLiteral("funcid"));
  if (funcid.isEmpty()) {
    m_file.abandon();
    showErrMsg(tr("funcid 不存在或为空！"));
    return;
  }
  if (!m_session) {
    m_file.abandon();
    showErrMsg(tr("session 为空！"));
    return;
  }
  // The current range is the first in the list. It stays there until its last page has come, so
  // later pages repeat the same dates with a new position string.
  m_params.insert(QStringLiteral("strdate"), m_dateList.first().first);
  m_params.insert(QStringLiteral("enddate"), m_dateList.first().second);
  m_params.insert(QStringLiteral("poststr"), m_postStr);
  QelmTrade::IRequest* request = m_session->PrepareRequest(funcid.toUtf8().constData(), 2);
  for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
    // Every other key goes out as it stands, "title" and "funcid" included. A new key meant only
    // for the page has to be left out here or removed earlier.
    if (it.key() == QLatin1String("header")) continue;
    request->SetParam(it.key().toUtf8().constData(), it.value().toUtf8().constData(), false);
  }
  // Connected before the request is handed over, so an early answer still finds its handler.
  connect(request, &QelmTrade::IRequest::OnResponse, this, &ExportWorker::handleResponse, Qt::UniqueConnection);
  if (m_trade->RequestAsyn(request) < 1) {
    m_file.abandon();
    showErrMsg(tr("请求失败！"));
  }
}

QStringList ExportWorker::recordTexts(const QelmTrade::IResponse* response, int row) const {
  QStringList texts;
  texts.reserve(m_serverFields.size());
  for (const QByteArray& field : m_serverFields)
    texts << (field.isEmpty() ? QString() : utf8(response->GetArrayStringField(row, field.constData(), nullptr)));
  return texts;
}

void ExportWorker::handleResponse(const QelmTrade::IResponse* response) {
  if (!response) return;
  if (!response->success()) {
    m_file.abandon();
    setPageLock(true);
    // A refusal as every page says one: what failed, the reason, the code.
    showErrMsg(credit::refusalText(tr("导出失败"), response));
    return;
  }
  const int rows = response->GetArraySize();
  m_recordCount += rows;
  ui.cntShowLbl->setText(QString::number(m_recordCount));
  for (int r = 0; r < rows; ++r) {
    // Overwritten by each row, so the last row's position is the one the next request continues
    // from.
    m_postStr = utf8(response->GetArrayStringField(r, "poststr", nullptr));
    m_pending.append(recordTexts(response, r));
  }
  // The limit is tested after whole pages and rows are not cut off, so the file can hold more. If
  // pages had 200 rows, a limit of 500 would stop at 600.
  if (m_recordCount < ui.maxCountSpbox->value()) {
    // A full page may have more behind it, so the range is asked again. A range of exactly two
    // full pages takes a third request, whose zero rows end it.
    if (rows == kPageSize) {
      // Writes only when the total is a multiple of kWriteEvery; finishRun writes what is left. On
      // a failed write fileFailed has already ended the run, so no request may follow.
      if (m_recordCount % kWriteEvery == 0 && !saveToFile()) return;
    } else {
      if (!m_dateList.isEmpty()) m_dateList.removeFirst();
      // Ranges finished so far: with three at the start and two left, 3 - 2 shows 1.
      ui.datePb->setValue(ui.datePb->maximum() - m_dateList.size());
      // The position belongs to the range just finished; the next one starts from its own
      // beginning.
      m_postStr.clear();
    }
    sendRequest();
    return;
  }
  ui.exportBtn->setEnabled(true);
  const bool written = finishRun();
  setPageLock(true);
  // A failed write or commit has already shown its own message, and the limit is then not reported
  // on top of it.
  if (written) showErrMsg(tr("已达到最大请求数量。"));
}

// Writes the chosen cells in the order of the include list. A column typed "string" gets a tab
// after its value: 600000 as a string and 100 as another type give 600000, a tab, a comma and 100.
void ExportWorker::appendRecordLine(const QStringList& record, QString& out) const {
  for (int c = 0; c < m_chosenIndex.size(); ++c) {
    if (c > 0) out += QLatin1Char(',');
    const int at = m_chosenIndex[c];
    // An index beyond the record leaves the cell empty but keeps its comma, so the following cells
    // stay under their titles.
    if (at >= 0 && at < record.size()) out += record.at(at);
    if (m_chosenString[c]) out += QLatin1Char('\t');
  }
  out += QLatin1Char('\n');
}

bool ExportWorker::saveToFile() {
  if (m_pending.isEmpty()) {
    if (!m_headerWritten) showErrMsg(tr("无可用数据"));
    // Nothing to write is not a failure: finishRun goes on to commit what earlier chunks wrote, or
    // to abandon a file that got none.
    return true;
  }
  // The chunk as one text, written at once.
  QString text;
  // A rough size of eight characters a cell, to spare reallocations: 100 records of 5 columns
  // reserve 4000. Longer text still fits, as the string grows.
  text.reserve(m_pending.size() * qMax(1, m_chosenIndex.size()) * 8);
  if (!m_headerWritten) {
    QStringList titles;
    // Titles come from the same list that filled m_chosenIndex, so they match the order of the
    // cells.
    for (int i = 0; i < ui.includeList->count(); ++i) titles << ui.includeList->item(i)->text();
    text += titles.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  for (const QStringList& record : m_pending) appendRecordLine(record, text);
  QString error;
  if (!m_file.write(text.toUtf8(), &error)) {
    fileFailed(error);
    return false;
  }
  // Set only after a successful write, because finishRun reads it as the sign that the file has
  // content.
  m_headerWritten = true;
  // The records are the customer's: the log gets their count only.
  qDebug("ExportWorker::saveFile %d records", int(m_pending.size()));
  m_pending.clear();
  return true;
}

// Writes the rest and then commits. False means fileFailed has already reported the error and
// given the controls back; a run without data counts as true.
bool ExportWorker::finishRun() {
  if (!saveToFile()) return false;
  if (!m_headerWritten) {
    // Nothing came: the file there stays as it was.
    m_file.abandon();
    return true;
  }
  QString error;
  if (m_file.commit(&error)) return true;
  fileFailed(error);
  return false;
}

void ExportWorker::fileFailed(const QString& error) {
  // Ends the run from any failed write or commit: the file is given up, waiting records are
  // dropped and the page can be used again.
  m_file.abandon();
  m_pending.clear();
  showErrMsg(tr("导出失败：%1").arg(error));
  ui.exportBtn->setEnabled(true);
  setPageLock(true);
}

QList<QWidget*> ExportWorker::queryControls() const {
  // customBtn is among them so that the column page cannot be opened by it during a run. The
  // export button is not, and each path switches it separately.
  return {ui.customBtn, ui.endDateDedt, ui.startDateDedt, ui.marketCbx,
          ui.secuidCbx, ui.stockCodeLedt, ui.queryorder_cbx, ui.maxCountSpbox};
}

void ExportWorker::setPageLock(bool enable) {
  for (QWidget* w : queryControls()) w->setEnabled(enable);
}

void ExportWorker::setProgressVisible(bool visible) {
  ui.datePb->setVisible(visible);
  ui.cntLbl->setVisible(visible);
  ui.cntShowLbl->setVisible(visible);
}

// One line a message, as plain text: the gateway's texts are never markup.
void ExportWorker::showErrMsg(const QString& text) {
  // A cursor made for the document, not the browser's own, so adding a line leaves the user's
  // selection alone.
  QTextCursor cursor(ui.errorMsgTb->document());
  cursor.movePosition(QTextCursor::End);
  // The first message goes into the empty block already there; a new block would leave a blank
  // line on top.
  if (!ui.errorMsgTb->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(text);
}

void ExportWorker::onCustomClicked() { ui.stackedWidget->setCurrentWidget(ui.page_2); }

void ExportWorker::onConfirmClicked() { ui.stackedWidget->setCurrentWidget(ui.page); }

namespace {

// The current entry of `from` to the end of `to`.
void moveCurrent(QListWidget* from, QListWidget* to) {
  QListWidgetItem* item = from->currentItem();
  if (!item) return;
  to->addItem(item->text());
  // takeItem only detaches the entry and leaves its deletion to the caller. The text was copied to
  // the other list before.
  delete from->takeItem(from->row(item));
}

void shiftCurrent(QListWidget* list, int by) {
  const int row = list->currentRow();
  const int target = row + by;
  // Covers no selection (row -1) and a move past either end. The count is read before the entry is
  // taken out.
  if (row < 0 || target < 0 || target >= list->count()) return;
  QListWidgetItem* item = list->takeItem(row);
  // Taking the entry out moves those below it up by one, so the target still fits: row 1 moved
  // down goes in at 2, behind the former row 2.
  list->insertItem(target, item);
  // Keeps the moved entry current, so further clicks move the same one.
  list->setCurrentItem(item);
}

}  // namespace

// An added column goes to the end of the include list, and so becomes the last column of the file
// until it is moved.
void ExportWorker::onAddClicked() { moveCurrent(ui.excludeList, ui.includeList); }

void ExportWorker::onDeleteClicked() { moveCurrent(ui.includeList, ui.excludeList); }

void ExportWorker::onUpClicked() { shiftCurrent(ui.includeList, -1); }

void ExportWorker::onDownClicked() { shiftCurrent(ui.includeList, 1); }
