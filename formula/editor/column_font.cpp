#include "formula/editor/column_font.h"

#include <QFontDatabase>
#include <QWidget>

namespace {

// Two columns for a Han character keep even a padded Chinese name in line.
const char* const kHanMonospace = "Noto Sans Mono CJK SC";

}  // namespace

QFont columnFont(const QFont& base) {
  QFont font = base;
  const QString han = QString::fromLatin1(kHanMonospace);
  font.setFamily(QFontDatabase().hasFamily(han) ? han
                                                : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

void useColumnFont(QWidget* view) {
  if (view)
    view->setFont(columnFont(view->font()));
}
