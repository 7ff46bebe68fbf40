#pragma once
// Recording stand-ins for the analysis tools' dialogs that the K-line
// chart, the grid and the filter panel open by class name: the combination
// save dialog (input "combination", a ZBZHInfo), the choose-stock dialog
// (inputs "purpose" and "multiSelect", result "selectedStocks", a QVector
// of tagCodeWithMultiNames) and the indicator chooser. Listed in the context's dialog list by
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

// The indicator chooser (input "modify"; results "formula", a SelfIndex*,
// "period", "output", "name" and "params").
class CSelectZbDlg : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CSelectZbDlg(QWidget* parent = nullptr);
};

}  // namespace Orvex

namespace orvex::testing {
// Lists the combination save and choose-stock stand-ins; true when either
// was not listed yet.
bool registerAnalysisDialogStandIns();
// Lists the indicator chooser's stand-in; true when it was not listed yet.
bool registerIndicatorChooserStandIn();
}  // namespace orvex::testing
