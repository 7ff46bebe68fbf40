#pragma once
// The page factory's table: every page type with the class that makes it,
// that class's constructor arguments after (trade, params), and what the
// factory does after construction.

#include <QString>
#include <QVector>

namespace credit {

struct PageRow {
  enum class After { Nothing, WindowTitle, PanelForm };
  QString type;
  QString pageClass;
  QString arguments;  // as the constructor takes them, for the placeholder
  After after = After::Nothing;
  const char* title = nullptr;  // untranslated; context "QObject"
};

const QVector<PageRow>& pageTable();

}  // namespace credit
