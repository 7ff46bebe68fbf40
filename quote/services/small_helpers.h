#pragma once
// Small helpers shared by the quote library's panels and tools.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QString>

class QWidget;

namespace Orvex {

// The sort key of a keyboard-wizard match, "%1-%2-%3": the relevance as 8
// digits, the set-code key as 4 digits (both zero-padded) and the code
// padded with blanks to 32 characters (never cut), so text order is the
// order of relevance, set code and code.
ORVEX_EXPORT QString ParseRelateString(int relevance, const QString& code, int setcodeKey);
// Its relevance, its set code plus 200 and its code.
ORVEX_EXPORT QString ParseRelateString(const tagCodeWithRelate& match);

// Whether the widget takes typed text: a line edit, text edit, plain text
// edit, spin box or key sequence edit, or a class derived from one.
ORVEX_EXPORT bool IsWidgetEditable(QWidget* widget);

// Copies the source folder's files and folders (hidden ones and links to
// them included) into target, creating it. Existing target files are kept.
// True when anything in the whole tree was copied; it never removes.
ORVEX_EXPORT bool copyDir(const QString& source, const QString& target, bool copyPermissions);

}  // namespace Orvex
