/*
 * Defines the dialogs' constructors, which just hand the parent on, and lists the classes with the
 * context; the chooser has its own function, so a test can list it separately.
 */
#include "testing/analysis_dialog_standins.h"

#include "quote/services/context/orvex_context.h"

namespace Orvex {

CSaveZHDlg::CSaveZHDlg(QWidget* parent) : RecordingDialog(parent) {}
CSelectGPDlg::CSelectGPDlg(QWidget* parent) : RecordingDialog(parent) {}
CSelectZbDlg::CSelectZbDlg(QWidget* parent) : RecordingDialog(parent) {}

}  // namespace Orvex

namespace orvex::testing {

bool registerAnalysisDialogStandIns() {
  bool added = Orvex::COrvexGlobal::registerDialog<Orvex::CSaveZHDlg>();
  // |= runs its right side even when added is already true; || would skip this dialog.
  added |= Orvex::COrvexGlobal::registerDialog<Orvex::CSelectGPDlg>();
  return added;
}

bool registerIndicatorChooserStandIn() { return Orvex::COrvexGlobal::registerDialog<Orvex::CSelectZbDlg>(); }

}  // namespace orvex::testing
