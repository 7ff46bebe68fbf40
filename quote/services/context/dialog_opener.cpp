/*
 * Builds a dialog from its class name and exchanges data with it through Qt properties alone.
 * create() looks the class up among those registered with COrvexGlobal, constructs it and sets the
 * inputs; exec() builds on create(), runs the dialog modally, collects its properties into
 * results_ and deletes it.
 */
#include "quote/services/context/dialog_opener.h"

#include <QDialog>
#include <QMetaObject>
#include <QMetaProperty>
#include <QtGlobal>

#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// Qt registers the stock types once, before the first opener runs, so that
// properties of these types are readable by name on both sides.
const int kStockType = qRegisterMetaType<tagCodeWithMultiNames>("Orvex::tagCodeWithMultiNames");
const int kStockListType =
    qRegisterMetaType<QVector<tagCodeWithMultiNames>>("QVector<Orvex::tagCodeWithMultiNames>");

QVariantMap propertiesOf(const QObject& object) {
  QVariantMap out;
  const QMetaObject* meta = object.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    out.insert(QString::fromLatin1(property.name()), property.read(&object));
  }
  // Dynamic properties are not in the meta-object, so they need a pass of their own.
  for (const QByteArray& name : object.dynamicPropertyNames())
    out.insert(QString::fromLatin1(name), object.property(name.constData()));
  return out;
}

}  // namespace

CDialogOpener::CDialogOpener(QByteArray className) : className_(std::move(className)) {
  Q_UNUSED(kStockType);
  Q_UNUSED(kStockListType);
}

CDialogOpener::~CDialogOpener() {
  // A dialog with a parent is left for that parent to delete.
  if (built_ && !built_->parent())
    delete built_.data();
}

const QMetaObject* CDialogOpener::find(const QByteArray& className) {
  for (const QMetaObject* meta : COrvexGlobal::layoutDialogClasses()) {
    // The match is exact and includes the namespace, as className() gives the qualified name.
    if (className == meta->className())
      return meta;
  }
  return nullptr;
}

QDialog* CDialogOpener::create(const QVariantMap& inputs, QWidget* parent) {
  const QMetaObject* meta = find(className_);
  if (!meta) {
    qWarning("dialog class %s is not registered", className_.constData());
    return nullptr;
  }
  QObject* object = meta->newInstance(Q_ARG(QWidget*, parent));
  auto* dialog = qobject_cast<QDialog*>(object);
  if (!dialog) {
    delete object;
    qWarning("dialog class %s has no invokable (QWidget*) constructor", className_.constData());
    return nullptr;
  }
  // A name the class does not declare becomes a dynamic property, so it turns up again in the
  // results of exec().
  for (auto it = inputs.constBegin(); it != inputs.constEnd(); ++it)
    dialog->setProperty(it.key().toLatin1().constData(), it.value());
  // The previous dialog is released only once its successor exists; a failed create() leaves it
  // untouched.
  if (built_ && !built_->parent())
    delete built_.data();
  built_ = dialog;
  return dialog;
}

int CDialogOpener::exec(const QVariantMap& inputs, QWidget* parent) {
  results_.clear();
  QDialog* dialog = create(inputs, parent);
  if (!dialog)
    return -1;
  // The dialog can be destroyed while its event loop runs, for instance along with its parent; the
  // guard is then null, results_ stays empty and only the code is returned.
  QPointer<QDialog> guard(dialog);
  const int code = dialog->exec();
  if (!guard)
    return code;
  results_ = propertiesOf(*dialog);
  delete dialog;
  return code;
}

}  // namespace Orvex
