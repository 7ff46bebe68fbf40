#pragma once
// CServiceDialogs: the dialogs that the "OpenDialog" service opened, by an
// opaque id. The service replies with the id instead of the dialog's
// address; the requester (in this process) asks `find`, which gives null
// once the dialog is gone, so a stale or forged id never reaches a deleted
// or foreign object. Ids start at 1 and are never reused.
//
// `add` and `find` lock, so any thread may call them; the dialog itself
// may only be used on the GUI thread.

#include <QtGlobal>

#include "app/shell/host_global.h"

class QDialog;

class HOST_EXPORT CServiceDialogs {
 public:
  // The dialog's id (a new one per call); 0 for a null dialog.
  static qint64 add(QDialog* dialog);
  // The live dialog of the id, else null.
  static QDialog* find(qint64 id);
  // How many ids still name a live dialog (tests).
  static int size();
};
