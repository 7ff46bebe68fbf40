#include "testing/recording_dialog.h"

#include <QByteArray>
#include <QList>

namespace orvex::testing {

namespace {

QHash<QString, RecordingDialog::Script>& scripts() {
  static QHash<QString, RecordingDialog::Script> table;
  return table;
}

QHash<QString, RecordingDialog::Record>& records() {
  static QHash<QString, RecordingDialog::Record> table;
  return table;
}

}  // namespace

QString RecordingDialog::bareClassName() const {
  const QString full = QString::fromLatin1(metaObject()->className());
  const int at = full.lastIndexOf(QLatin1String("::"));
  return at < 0 ? full : full.mid(at + 2);
}

int RecordingDialog::exec() {
  const QString name = bareClassName();
  Record& r = records()[name];
  ++r.opened;
  r.inputs.clear();
  for (const QByteArray& key : dynamicPropertyNames())
    r.inputs.insert(QString::fromUtf8(key), property(key.constData()));
  const Script s = scripts().value(name);
  for (auto it = s.results.cbegin(); it != s.results.cend(); ++it)
    setProperty(it.key().toUtf8().constData(), it.value());
  setResult(s.result);
  return s.result;
}

RecordingDialog::Script& RecordingDialog::script(const QString& className) { return scripts()[className]; }
RecordingDialog::Record& RecordingDialog::record(const QString& className) { return records()[className]; }

void RecordingDialog::reset() {
  scripts().clear();
  records().clear();
}

}  // namespace orvex::testing
