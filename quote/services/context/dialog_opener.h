#pragma once
// Orvex::CDialogOpener: opens a dialog of a class the context lists
// (COrvexGlobal::registerDialogClass) by its class name, as moc spells it
// ("Orvex::CInBlockDlg"), so that a caller need not link the dialog's
// library. The class is built through its invokable (QWidget* parent)
// constructor; inputs go in as properties before it runs and results are
// read back as properties after it ended.
//
// A name that no listed class carries, or a class without that
// constructor, logs one warning per attempt and opens nothing.
//
//   CDialogOpener opener("Orvex::CInBlockDlg");
//   if (opener.exec({{"stock", QVariant::fromValue(stock)}}) == QDialog::Accepted)
//     use(opener.result("selectedBlock").toInt());
//
// GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/facade/chart_records.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QMetaType>
#include <QPointer>
#include <QVariantMap>
#include <QVector>

class QDialog;
class QMetaObject;
class QWidget;

Q_DECLARE_METATYPE(Orvex::tagCodeWithMultiNames)
// The record the combination save dialog is given.
Q_DECLARE_METATYPE(Orvex::ZBZHInfo)

namespace Orvex {

class ORVEX_EXPORT CDialogOpener {
 public:
  explicit CDialogOpener(QByteArray className);
  // Deletes a dialog built by create that is still alive.
  ~CDialogOpener();
  CDialogOpener(const CDialogOpener&) = delete;
  CDialogOpener& operator=(const CDialogOpener&) = delete;

  // The listed class of that name; null for none.
  static const QMetaObject* find(const QByteArray& className);

  // Builds the dialog with `inputs` set as properties and hands it back
  // unrun (the opener deletes it with itself unless the caller took it
  // over by giving it a parent); null when nothing was built.
  QDialog* create(const QVariantMap& inputs, QWidget* parent = nullptr);
  // Builds and runs the dialog modally, keeps every property it holds
  // afterwards and deletes it. The dialog's result code; -1 when nothing
  // was opened.
  int exec(const QVariantMap& inputs, QWidget* parent = nullptr);
  // A property of the dialog after exec (invalid when it had none).
  QVariant result(const char* name) const { return results_.value(QString::fromLatin1(name)); }

 private:
  QByteArray className_;
  QPointer<QDialog> built_;
  QVariantMap results_;
};

}  // namespace Orvex
