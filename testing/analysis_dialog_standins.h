#pragma once
// Recording stand-ins for the analysis tools' dialogs that the K-line
// chart opens by class name: the combination save dialog (input
// "combination", a ZBZHInfo) and the choose-stock dialog (inputs "purpose"
// and "multiSelect", result "selectedStocks", a QVector of
// tagCodeWithMultiNames). Listed in the context's dialog list by
// registerAnalysisDialogStandIns. Link `orvextesting_analysis_dialogs`
// only into tests that do not link the real dialogs.

#include "testing/recording_dialog.h"

namespace Orvex {

class CSaveZHDlg : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CSaveZHDlg(QWidget* parent = nullptr);
};

class CSelectGPDlg : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CSelectGPDlg(QWidget* parent = nullptr);
};

}  // namespace Orvex

namespace orvex::testing {
// Lists both stand-ins; true when either was not listed yet.
bool registerAnalysisDialogStandIns();
}  // namespace orvex::testing
