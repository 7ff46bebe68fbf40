/*
 * Turns a class name into a live dialog by walking the registered meta-objects, and optionally
 * runs it. ExecLayoutDialog builds through CreateLayoutDialog, so inputs are in place before the
 * modal loop starts, and results are read by property name before the dialog is deleted.
 */
#include "quote/facade/widgets/layout_dialog.h"

#include <QDebug>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>

#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// Keeps what follows the last "::", so "Orvex::FooDialog" gives "FooDialog"; a name without a
// namespace is returned whole.
QString bareName(const char* name) {
  const QString full = QString::fromLatin1(name);
  const int at = full.lastIndexOf(QLatin1String("::"));
  return at < 0 ? full : full.mid(at + 2);
}

}  // namespace

QDialog* CreateLayoutDialog(const QString& className, QWidget* parent, const QVariantMap& inputs) {
  for (const QMetaObject* meta : COrvexGlobal::layoutDialogClasses()) {
    if (!meta || bareName(meta->className()) != className)
      continue;
    QObject* made = meta->newInstance(Q_ARG(QWidget*, parent));
    auto* dialog = qobject_cast<QDialog*>(made);
    if (!dialog) {
      // newInstance gives null when no invokable constructor fits, and deleting null does nothing;
      // an object that is not a QDialog is freed here.
      delete made;
      qWarning() << "dialog class" << className << "cannot be built with a parent widget";
      return nullptr;
    }
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
      dialog->setProperty(it.key().toUtf8().constData(), it.value());
    return dialog;
  }
  qWarning() << "dialog class" << className << "is not registered";
  return nullptr;
}

int ExecLayoutDialog(const QString& className, QWidget* parent, const QVariantMap& inputs,
                     const QStringList& resultNames, QVariantMap* results) {
  // The guarded pointer turns null if the dialog is destroyed while its event loop runs, for
  // example along with its parent; the results and the delete below must then be skipped.
  QPointer<QDialog> dialog = CreateLayoutDialog(className, parent, inputs);
  if (!dialog)
    return -1;
  const int code = dialog->exec();
  if (!dialog)
    return code;
  if (results && code == QDialog::Accepted) {
    for (const QString& name : resultNames)
      results->insert(name, dialog->property(name.toUtf8().constData()));
  }
  delete dialog;
  return code;
}

}  // namespace Orvex
