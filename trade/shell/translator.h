#pragma once
// CTranslator: display texts of the trade-pad description. A text is looked
// up in the installed translations (context "CTranslator") and kept as it
// is when there is none.

#include <QString>

class CTranslator {
 public:
  static QString format(QString text);
};
