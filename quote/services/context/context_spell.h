#pragma once
// The pinyin helpers over the context's table (COrvexGlobal::pytable), for
// callers that do not hold a table of their own. Same results as the forms
// with a table in quote/services/pinyin.h; any thread after Initialize.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QChar>
#include <QString>
#include <QStringList>

namespace Orvex {

ORVEX_EXPORT void _GetSpell(QChar c, QStringList& out);
ORVEX_EXPORT QStringList GetSpell(const QString& text);
ORVEX_EXPORT QStringList GetFirstLetterSpell(const QString& text);
ORVEX_EXPORT QStringList GetStockSpell(const tagCodeWithMultiNames& stock);
ORVEX_EXPORT QString toTraditional(const QString& text);

}  // namespace Orvex
