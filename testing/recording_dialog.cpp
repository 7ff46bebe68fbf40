#include "testing/recording_dialog.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QMultiMap>
#include <QPointer>
#include <QQueue>
#include <QTimer>

namespace orvex::testing {

namespace {

struct Answer {
  int code;
  QVariantMap results;
};

QMap<QByteArray, QQueue<Answer>>& presets() {
  static QMap<QByteArray, QQueue<Answer>> map;
  return map;
}

QList<RecordingDialog::Opening>& journal() {
  static QList<RecordingDialog::Opening> list;
  return list;
}

}  // namespace

RecordingDialog::RecordingDialog(QWidget* parent) : QDialog(parent) {
  setProperty("answersItself", true);
}

void RecordingDialog::preset(const QByteArray& className, int code, const QVariantMap& results) {
  presets()[className].enqueue(Answer{code, results});
}

const QList<RecordingDialog::Opening>& RecordingDialog::openings() { return journal(); }

void RecordingDialog::reset() {
  for (auto it = presets().constBegin(); it != presets().constEnd(); ++it)
    EXPECT_TRUE(it.value().isEmpty()) << it.value().size() << " answer(s) for "
                                      << it.key().toStdString() << " never used";
  presets().clear();
  journal().clear();
}

void RecordingDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Opening opening{QString::fromLatin1(metaObject()->className()), {}};
  for (const QByteArray& name : dynamicPropertyNames()) {
    if (name != "answersItself")
      opening.inputs.insert(QString::fromLatin1(name), property(name.constData()));
  }
  journal().append(opening);
  // Answer from the dialog's own event loop, once it runs.
  QPointer<RecordingDialog> guard(this);
  QTimer::singleShot(0, this, [guard] {
    if (guard)
      guard->answer();
  });
}

void RecordingDialog::answer() {
  QQueue<Answer>& queue = presets()[QByteArray(metaObject()->className())];
  if (queue.isEmpty()) {
    ADD_FAILURE() << "no answer preset for " << metaObject()->className();
    reject();
    return;
  }
  const Answer next = queue.dequeue();
  for (auto it = next.results.constBegin(); it != next.results.constEnd(); ++it)
    setProperty(it.key().toLatin1().constData(), it.value());
  done(next.code);
}

}  // namespace orvex::testing
