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
// ORVEX_TEST_GRAB_FILE: with ORVEX_TEST_CLOSE_WINDOW, that window is first
//   saved to this PNG file, ORVEX_TEST_GRAB_DELAY_MS (default 0) after it
//   showed, and then closed.

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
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
    grabFile_ = QString::fromLocal8Bit(qgetenv("ORVEX_TEST_GRAB_FILE"));
    grabDelay_ = qEnvironmentVariableIntValue("ORVEX_TEST_GRAB_DELAY_MS");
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
      const QString file = grabFile_;
      later(static_cast<QWidget*>(watched), grabDelay_, [file](QWidget* w) {
        if (!file.isEmpty())
          w->grab().save(file, "PNG");
        w->close();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  template <class Act>
  void later(QWidget* widget, Act act) {
    later(widget, 0, act);
  }
  template <class Act>
  void later(QWidget* widget, int ms, Act act) {
    QPointer<QWidget> guard(widget);
    QTimer::singleShot(ms, this, [guard, act] {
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
  QString grabFile_;
  int grabDelay_ = 0;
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
