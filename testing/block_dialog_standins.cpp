/*
 * Defines the four block dialogs' constructors, which just hand the parent on, and lists the
 * classes with the context by one call.
 */
#include "testing/block_dialog_standins.h"

#include "quote/services/context/orvex_context.h"

namespace Orvex {

CInBlockDlg::CInBlockDlg(QWidget* parent) : RecordingDialog(parent) {}
CGetBlockDlg::CGetBlockDlg(QWidget* parent) : RecordingDialog(parent) {}
CBlockGPDel::CBlockGPDel(QWidget* parent) : RecordingDialog(parent) {}
CBatchDlg::CBatchDlg(QWidget* parent) : RecordingDialog(parent) {}

}  // namespace Orvex

namespace orvex::testing {

bool registerBlockDialogStandIns() {
  bool added = Orvex::COrvexGlobal::registerDialog<Orvex::CInBlockDlg>();
  // |= keeps the calls unconditional: each dialog is listed whatever the earlier ones returned,
  // and one new listing is enough for true.
  added |= Orvex::COrvexGlobal::registerDialog<Orvex::CGetBlockDlg>();
  added |= Orvex::COrvexGlobal::registerDialog<Orvex::CBlockGPDel>();
  added |= Orvex::COrvexGlobal::registerDialog<Orvex::CBatchDlg>();
  return added;
}

}  // namespace orvex::testing
