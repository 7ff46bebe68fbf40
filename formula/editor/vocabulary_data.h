#pragma once
// The untranslated vocabulary of the formula language (translation context
// "CFormularGlobal").

#include <QStringList>
#include <QtGlobal>

struct ColorRow {
  int r, g, b;
  const char* key;
  const char* name;
};
extern const ColorRow kColorRows[];
extern const int kColorRowCount;

// The 46 system keywords, in their order (two occur twice).
QStringList cppKeywordList();
