/*
 * Opens one of three block dialogs by class name for a panel's stock, handing the stock over as a
 * named value and the panel's host as parent. The add and delete functions ignore the outcome,
 * while OpenInBlockDialog reads the chosen block back from the opener and publishes a view switch.
 */
#include "quote/boards/block_actions.h"

#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVector>

#include "quote/panels/base/base_panel.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

void OpenInBlockDialog(CBasePanel& panel, const tagCodeWithMultiNames& stock) {
  CDialogOpener opener("Orvex::CInBlockDlg");
  if (opener.exec({{QStringLiteral("stock"), QVariant::fromValue(stock)}}, panel.host()) != QDialog::Accepted)
    return;
  bool ok = false;
  // ok turns false when the result is missing or no number; without that test such a result would
  // be sent as block 0.
  const int block = opener.result("selectedBlock").toInt(&ok);
  LocalCommunication::EndPoint* bus = panel.context().endpoint();
  if (!ok || block == -1 || !bus)
    return;
  const QJsonObject view{{QStringLiteral("type"), 1},
                         {QStringLiteral("param1"), block},
                         {QStringLiteral("param2"), 14},
                         {QStringLiteral("param3"), 1}};
  bus->sendMessage(panel.screenGroup(), QByteArrayLiteral("SwitchView"),
                   QJsonDocument(view).toJson(QJsonDocument::Compact));
}

void OpenAddToBlockDialog(CBasePanel& panel, const tagCodeWithMultiNames& stock) {
  CDialogOpener opener("Orvex::CGetBlockDlg");
  // This dialog takes a list under "stocks", so the single stock is wrapped in a one-element
  // vector.
  opener.exec({{QStringLiteral("stocks"), QVariant::fromValue(QVector<tagCodeWithMultiNames>{stock})}},
              panel.host());
}

void OpenDelFromBlockDialog(CBasePanel& panel, const tagCodeWithMultiNames& stock) {
  CDialogOpener opener("Orvex::CBlockGPDel");
  opener.exec({{QStringLiteral("stock"), QVariant::fromValue(stock)}}, panel.host());
}

}  // namespace Orvex
