#pragma once
// The compiler's error text as the editor shows it: the message in Chinese
// and the place as line and column of the editor's own text (the compiler
// counts GBK bytes); an unknown name is placed at its first use, not where
// the compiler noticed it (the end of the formula). A text that is no
// compiler error text ("编译成功!", the catalogue's own messages) comes back
// unchanged.

#include <QString>

QString compileMessage(const QString& raw, const QString& source);
