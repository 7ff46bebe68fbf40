#pragma once
// The keyboard wizard's completion model: every keyboard command, formula,
// stock, configured block and user block one of whose texts holds the typed
// text (ignoring case), best first: earlier match position, then commands,
// formulas, stocks by market, blocks, user blocks, then text.
//
// Rows have three non-editable items (name, second text, kind label); the
// first carries the candidate's JSON at kCompleteDataRole, whose
// "content_type" says what it opens: 1 command {"cmd", "type", "param1".."param4"},
// 2 formula {"set", "offset", "code"}, 3 stock {"setcode", "code", "nkey"},
// 4 block {"whichType"}, -1 the single row "未找到匹配项" shown when nothing
// matches. At most kCompleteRows rows.
//
// BuildCompleteModel reads the process's context (COrvexGlobal::Instance);
// the overload with a context first reads that one. GUI thread.

#include <quote/orvex_global.h>

#include <QtCore/qnamespace.h>
#include <QJsonObject>
#include <QString>

class QStandardItemModel;

namespace Orvex {

class COrvexGlobal;
struct tagCodeWithRelate;

constexpr int kCompleteDataRole = Qt::UserRole + 1;
constexpr int kCompleteRows = 50;

struct ORVEX_EXPORT CompleteContent {
  QString sortKey;  // "%08d-%04d-%-32s": match position, priority, text
  QString first;
  QString second;
  QString third;  // the kind label
  QJsonObject data;

  // By sort key, then the three columns (UTF-16 code units).
  bool operator<(const CompleteContent& other) const;
};

// "%1-%2-%3": the position as 8 digits, the priority as 4, the text padded
// with spaces to 32 characters (never cut).
ORVEX_EXPORT QString CompleteSortKey(int position, int priority, const QString& text);

// The candidate of a stock match: code, name for the current locale, kind
// label; {"content_type": 3, "setcode", "code", "nkey"}.
ORVEX_EXPORT CompleteContent StockCandidate(const COrvexGlobal& context,
                                            const tagCodeWithRelate& stock);
// Appends the candidate's row (three non-editable items, the JSON on the
// first).
ORVEX_EXPORT void AppendCompleteRow(QStandardItemModel* model, const CompleteContent& content);

// Appends the rows for `text` to `model` (the caller clears it first). An
// empty text matches everything at position 0.
ORVEX_EXPORT void BuildCompleteModel(QString text, QStandardItemModel* model);
ORVEX_EXPORT void BuildCompleteModel(COrvexGlobal& context, const QString& text,
                                     QStandardItemModel* model);

}  // namespace Orvex
