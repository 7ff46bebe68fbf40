#pragma once
// Recording stand-ins for the block dialogs that panels open by class name
// (membership, add to a block, removal from blocks, batch operations),
// listed in the context's dialog list by registerBlockDialogStandIns. Link
// `orvextesting_block_dialogs` only into tests that do not link the real
// dialogs.

#include "testing/recording_dialog.h"

namespace Orvex {

class CInBlockDlg : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CInBlockDlg(QWidget* parent = nullptr);
};

class CGetBlockDlg : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CGetBlockDlg(QWidget* parent = nullptr);
};

class CBlockGPDel : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CBlockGPDel(QWidget* parent = nullptr);
};

class CBatchDlg : public orvex::testing::RecordingDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CBatchDlg(QWidget* parent = nullptr);
};

}  // namespace Orvex

namespace orvex::testing {
// Lists the four stand-ins in the context's dialog list; true when any
// was not listed yet.
bool registerBlockDialogStandIns();
}  // namespace orvex::testing
