#pragma once
// A stand-in for a dialog opened by class name through the context's
// dialog registry: exec() shows nothing; it records the input properties
// the opener set, sets the preset result properties and returns the preset
// result code. A test derives a class named like the dialog it stands in
// for (`RECORDING_DIALOG(CInBlockDlg)`, with the file's moc output included)
// and registers it with
// COrvexGlobal::registerDialog. Presets and the record are per class name
// and live until reset() is called. GUI thread only.

#include <QDialog>
#include <QHash>
#include <QString>
#include <QVariantMap>

namespace orvex::testing {

class RecordingDialog : public QDialog {
  Q_OBJECT
 public:
  struct Script {
    int result = QDialog::Rejected;
    QVariantMap results;  // set as properties before exec() returns
  };
  struct Record {
    int opened = 0;
    QVariantMap inputs;  // every dynamic property present at exec()
  };

  explicit RecordingDialog(QWidget* parent = nullptr) : QDialog(parent) {}
  int exec() override;

  static Script& script(const QString& className);
  static Record& record(const QString& className);
  static void reset();

 private:
  QString bareClassName() const;
};

}  // namespace orvex::testing

// A stand-in class named `Name` in the global namespace.
#define RECORDING_DIALOG(Name)                                                          \
  class Name : public orvex::testing::RecordingDialog {                                 \
    Q_OBJECT                                                                            \
   public:                                                                              \
    Q_INVOKABLE explicit Name(QWidget* parent = nullptr) : RecordingDialog(parent) {}  \
  }
