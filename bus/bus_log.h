#pragma once
// The bus logs under Qt's "default" category; the category object makes
// disabled debug lines cost nothing (their arguments are not formatted).

#include <QLoggingCategory>

namespace LocalCommunication {
Q_DECLARE_LOGGING_CATEGORY(lcBus)
}
