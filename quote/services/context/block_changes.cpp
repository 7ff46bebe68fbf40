/*
 * Adds stocks to a block through the communicator and, when that fails, shows a warning with the
 * store's last error.
 */
#include "quote/services/context/block_changes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"

namespace Orvex {

bool isWatchList(int id) { return id == 9002 || id == -1; }

bool addStocksToBlock(CQuoteComm* comm, const tagCodeWithMultiNames* stocks, int count, int id,
                      QWidget* parent) {
  // Without a communicator the result is false and no message appears.
  if (!comm)
    return false;
  if (comm->AddZXG(stocks, count, id))
    return true;
  // The macro only marks the texts for translation; translate() below looks them up and must use
  // the same context name.
  const char* text = isWatchList(id) ? QT_TRANSLATE_NOOP("CBlockChanges", "加入自选失败：%1")
                                     : QT_TRANSLATE_NOOP("CBlockChanges", "加入板块失败：%1");
  CMessageBox::message(parent, QMessageBox::Warning,
                       QCoreApplication::translate("CBlockChanges", text).arg(comm->LastStoreError()));
  return false;
}

}  // namespace Orvex
