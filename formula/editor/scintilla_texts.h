#pragma once
// The editor component's own menu texts (its context "QsciScintilla") in
// Chinese: the component ships no Chinese catalogue. Installed into the
// application while the editor context lives (IDE_Initial to
// IDE_UnInitial); GUI thread only.

#include <QTranslator>

class CScintillaTexts : public QTranslator {
  Q_OBJECT
 public:
  explicit CScintillaTexts(QObject* parent = nullptr);

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};
