/*
 * Each function forwards to the overload of the same name that takes a pinyin table first, passing
 * the context's table. That table is fetched from the context singleton on each call; no reference
 * is kept here.
 */
#include "quote/services/context/context_spell.h"

#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"

namespace Orvex {

namespace {
const PinyinTable& table() { return COrvexGlobal::Instance().pytable(); }
}  // namespace

void _GetSpell(QChar c, QStringList& out) { _GetSpell(table(), c, out); }
QStringList GetSpell(const QString& text) { return GetSpell(table(), text); }
QStringList GetFirstLetterSpell(const QString& text) {
  return GetFirstLetterSpell(table(), text);
}
QStringList GetStockSpell(const tagCodeWithMultiNames& stock) {
  return GetStockSpell(table(), stock);
}
QString toTraditional(const QString& text) { return toTraditional(table(), text); }

}  // namespace Orvex
