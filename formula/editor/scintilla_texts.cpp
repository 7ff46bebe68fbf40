#include "formula/editor/scintilla_texts.h"

#include <cstring>

namespace {

struct Row {
  const char* source;
  const char* text;
};

// The entries of the editor's right-button menu.
constexpr Row kRows[] = {
    {"&Undo", "撤销(&U)"},  {"&Redo", "重做(&R)"},  {"Cu&t", "剪切(&T)"},   {"&Copy", "复制(&C)"},
    {"&Paste", "粘贴(&P)"}, {"Delete", "删除"},     {"Select All", "全选"},
};

}  // namespace

CScintillaTexts::CScintillaTexts(QObject* parent) : QTranslator(parent) {}

QString CScintillaTexts::translate(const char* context, const char* sourceText, const char*, int) const {
  if (!context || !sourceText || std::strcmp(context, "QsciScintilla") != 0) return QString();
  for (const Row& row : kRows)
    if (std::strcmp(row.source, sourceText) == 0) return QString::fromUtf8(row.text);
  return QString();
}
