// dialoganswer: a Qt generic plug-in that answers the modal dialogs of a
// program that a test runs as a process. Load it with
// QT_PLUGIN_PATH=<build>/tests/qtplugins and QT_QPA_GENERIC_PLUGINS=dialoganswer.
//
// ORVEX_TEST_DIALOG_ANSWERS: results separated by commas, one per modal
//   dialog in the order they show ("1024,0"); "-" leaves that dialog to the
//   program. A dialog with no answer left is rejected.
// ORVEX_TEST_DIALOG_LOG: a file that receives one JSON line per dialog:
//   {"class", "title", "text", "buttons", "answer"} ("answer" null for "-").
// ORVEX_TEST_CLOSE_WINDOW: the class name of a top-level window that is
//   closed once, as soon as it is first shown.

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>

#include "testing/dialog_description.h"

namespace {

class Answerer : public QObject {
 public:
  Answerer() {
    for (const QByteArray& part : qgetenv("ORVEX_TEST_DIALOG_ANSWERS").split(','))
      if (!part.trimmed().isEmpty())
        answers_.enqueue(part.trimmed());
    closeClass_ = qgetenv("ORVEX_TEST_CLOSE_WINDOW");
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A dialog may show before exec makes it modal: its modality is looked
    // at once its event loop runs.
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog->isWindow())
      later(dialog, [this](QWidget* w) {
        if (w->isModal())
          answer(static_cast<QDialog*>(w));
      });
    else if (event->type() == QEvent::Show && !closeClass_.isEmpty() && watched->isWidgetType() &&
             static_cast<QWidget*>(watched)->isWindow() &&
             closeClass_ == watched->metaObject()->className()) {
      closeClass_.clear();
      later(static_cast<QWidget*>(watched), [](QWidget* w) { w->close(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  template <class Act>
  void later(QWidget* widget, Act act) {
    QPointer<QWidget> guard(widget);
    QTimer::singleShot(0, this, [guard, act] {
      if (guard) act(guard);
    });
  }

  void answer(QDialog* dialog) {
    const orvex::testing::DialogDescription seen = orvex::testing::describeDialog(dialog);
    QJsonObject line{{"class", seen.className}, {"title", seen.title}, {"text", seen.text},
                     {"buttons", QJsonArray::fromStringList(seen.buttons)}};
    const QByteArray next = answers_.isEmpty() ? QByteArray("0") : answers_.dequeue();
    line.insert("answer", next == "-" ? QJsonValue() : QJsonValue(next.toInt()));
    record(line);
    if (next != "-")
      dialog->done(next.toInt());
  }

  static void record(const QJsonObject& line) {
    QFile log(QString::fromLocal8Bit(qgetenv("ORVEX_TEST_DIALOG_LOG")));
    if (log.fileName().isEmpty() || !log.open(QIODevice::WriteOnly | QIODevice::Append))
      return;
    log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
  }

  QQueue<QByteArray> answers_;
  QByteArray closeClass_;
};

}  // namespace

class DialogAnswerPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "dialog_answer_plugin.json")
 public:
  QObject* create(const QString& key, const QString&) override {
    return key.compare(QLatin1String("dialoganswer"), Qt::CaseInsensitive) == 0 ? new Answerer
                                                                                 : nullptr;
  }
};

#include "dialog_answer_plugin.moc"
