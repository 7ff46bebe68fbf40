#pragma once
// A stand-in for a dialog that a test opens by class name
// (Orvex::CDialogOpener): it records the properties it was given when it
// is shown and ends itself with a preset result code, setting the preset
// result properties first. A stand-in shown with nothing preset for its
// class fails the test and rejects itself, so a test never hangs on it.
// The dialog responder leaves these dialogs alone.
//
// A stand-in is a thin subclass named as the dialog it replaces, with an
// invokable (QWidget*) constructor, registered in the context's dialog
// list (see testing/block_dialog_standins.h).
//
//   RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Accepted, {{"selectedBlock", 2}});
//   ... the code under test opens the dialog ...
//   EXPECT_EQ(RecordingDialog::openings().first().inputs.value("stock"), ...);

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace orvex::testing {

class RecordingDialog : public QDialog {
  Q_OBJECT
 public:
  // What a stand-in was given: its class and every property set on it.
  struct Opening {
    QString className;
    QVariantMap inputs;
  };

  explicit RecordingDialog(QWidget* parent);

  // The next stand-in of the class ends with `code` and `results`.
  static void preset(const QByteArray& className, int code, const QVariantMap& results = {});
  // Stand-ins shown since the last reset, in order.
  static const QList<Opening>& openings();
  // Forgets openings; presets left unused fail the test.
  static void reset();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void answer();
};

}  // namespace orvex::testing
