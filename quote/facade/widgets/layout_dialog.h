#pragma once
// Opening a dialog of the context's dialog registry by class name: the
// registered class whose name, without its namespace, is the one asked
// for is built through its invokable (QWidget*) constructor, given its
// input properties and run modally or handed back unrun; its result
// properties are read after the run. A class that is not registered gives
// one warning in the log and nothing else. GUI thread only.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "quote/orvex_global.h"

class QDialog;
class QWidget;

namespace Orvex {

// The dialog, unrun, with `inputs` set as properties; null (and one
// warning) when no registered class has that name.
ORVEX_EXPORT QDialog* CreateLayoutDialog(const QString& className, QWidget* parent,
                                         const QVariantMap& inputs);

// Runs the dialog modally and deletes it. `results` receives the named
// result properties after an accepted run. The dialog's result code;
// -1 when no registered class has that name.
ORVEX_EXPORT int ExecLayoutDialog(const QString& className, QWidget* parent, const QVariantMap& inputs,
                                  const QStringList& resultNames, QVariantMap* results);

}  // namespace Orvex
