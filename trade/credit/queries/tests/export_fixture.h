#pragma once
// The batch export over the scripted trader: the parameter map a history
// trades page builds, the save dialog answered, the file read back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <memory>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "trade/credit/queries/export_worker.h"

namespace exporttest {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// Specs and answer fields of the history trades page, in the same order.
inline const char* kColumns = "成交日期:string,证券代码:string,证券名称:string,成交数量:int,成交价格:double,定位串:string";
inline const char* kServerColumns = "bizdate,stkcode,stkname,matchqty,matchprice,poststr";

// The map of a history trades page (the keys it sends empty included).
inline ExportWorker::Params historyParams(const QString& custid = QStringLiteral("c1")) {
  ExportWorker::Params p;
  for (const char* key : {"qryflag", "count", "poststr", "market", "secuid", "stkcode", "bankcode", "strdate",
                          "enddate"})
    p.insert(QLatin1String(key), QString());
  p.insert("custid", custid);
  p.insert("fundid", "880001");
  p.insert("title", QStringLiteral("历史成交"));
  p.insert("columns", QString::fromUtf8(kColumns));
  p.insert("server_columns", QString::fromUtf8(kServerColumns));
  p.insert("funcid", "411513");
  return p;
}

// A trade row numbered `i`.
inline QJsonObject tradeRow(int i) {
  return QJsonObject{{"bizdate", "20240105"},
                     {"stkcode", "600000"},
                     {"stkname", QStringLiteral("浦发银行")},
                     {"matchqty", QString::number(100 + i)},
                     {"matchprice", "-12.50"},
                     {"poststr", QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'))}};
}
// The file line of tradeRow(i) with every column exported.
inline QString tradeLine(int i) {
  return QStringLiteral("20240105\t,600000\t,浦发银行\t,%1,-12.50,P%2\t").arg(100 + i).arg(i, 6, 10, QLatin1Char('0'));
}
inline ScriptedTrade::Answer trades(int n, int first = 0) {
  return ScriptedTrade::generated(n, [first](int i) { return tradeRow(first + i); });
}

inline QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// The file's lines without their "\n" (the last, empty piece dropped).
inline QStringList fileLines(const QString& path) {
  QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

class ExportFixture : public ::testing::Test {
 protected:
  ExportFixture() { trade.login("c1", "880001"); }
  ~ExportFixture() override { worker.reset(); }

  ExportWorker* make(const ExportWorker::Params& params = historyParams()) {
    worker = std::make_unique<ExportWorker>(&trade, params);
    return worker.get();
  }
  // One calendar month, oldest first: one range.
  void oneMonth(const QDate& first = QDate(2024, 1, 1)) {
    worker->form().startDateDedt->setDate(first);
    worker->form().endDateDedt->setDate(first.addMonths(1).addDays(-1));
    worker->form().queryorder_cbx->setCurrentIndex(1);
  }
  // The next save dialog chooses `path` (a path in the temporary folder
  // for a bare name).
  void choose(const QString& name, QString* proposed = nullptr) {
    const QString path = QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    responder.act([path, proposed](QDialog* d) {
      auto* files = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(files, nullptr);
      if (proposed) *proposed = files->directory().absolutePath();
      files->selectFile(path);
      QMetaObject::invokeMethod(files, "accept");
    });
  }
  // The same for a file that is there: the dialog's question is answered Yes.
  void chooseReplacing(const QString& name) {
    choose(name);
    responder.act([](QDialog* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      ASSERT_NE(box, nullptr);
      box->button(QMessageBox::Yes)->click();
    });
  }
  void cancelSaveDialog() { responder.answer(QDialog::Rejected); }
  // Starts a run into `name`.
  void start(const QString& name = QStringLiteral("out.csv")) {
    choose(name);
    worker->onExportClicked();
  }
  QString path(const QString& name = QStringLiteral("out.csv")) const { return dir.filePath(name); }
  QString messages() const { return worker->form().errorMsgTb->toPlainText(); }
  bool queryControlsEnabled() const {
    for (QWidget* w : worker->queryControls())
      if (!w->isEnabled()) return false;
    return true;
  }
  bool queryControlsDisabled() const {
    for (QWidget* w : worker->queryControls())
      if (w->isEnabled()) return false;
    return true;
  }

  QTemporaryDir dir;
  ScriptedTrade trade;
  DialogResponder responder;
  std::unique_ptr<ExportWorker> worker;
};

}  // namespace exporttest
