#pragma once
// CTranslator: display texts of the trade side in the interface language
// ("UI/language" of <home>/config/system_settings.ini: "zh_TW" 1, "en_US"
// 2, anything else 0, simplified Chinese). A text is looked up in the
// installed translations (context "CTranslator"); under traditional
// Chinese a text without a translation is converted with OpenCC's "s2t".
// Compiled into each library that carries it and hidden there. GUI thread
// only.

#include <QString>

class CTranslator {
 public:
  enum Language { Simplified = 0, Traditional = 1, English = 2 };

  // Reads the language once; later calls change nothing.
  static void initialize();
  // The language read by initialize, or read now when it was not called.
  static int getCurrentLanguage();
  // The traditional form of a simplified text; the text itself when the
  // conversion is not available.
  static QString getTraditional(const QString& text);
  static QString format(QString text);
};
