#pragma once
// How a widget's text came out on screen line by line, and where those
// lines were broken: drawnLines renders a widget on a recording device and
// joins the texts drawn on one baseline; lineBreakFaults names each line
// of a text that ends where no line may end (between two characters of a
// Chinese phrase, inside a number or a Latin word, after an opening or
// before a closing mark) and any part of the text the lines lost.

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "testing/recording_painter.h"

namespace orvex::testing {

// The lines `widget` draws, top to bottom; the parts of a line in x order.
inline QStringList drawnLines(QWidget* widget) {
  RecordingDevice device(widget->size());
  widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  QMap<int, std::vector<std::pair<qreal, QString>>> baselines;
  for (const RecordingDevice::Record& r : device.recordsOf(RecordingDevice::Kind::Text)) {
    const QPointF at = r.transform.map(r.position);
    baselines[qRound(at.y())].emplace_back(at.x(), r.text);
  }
  QStringList lines;
  for (auto& parts : baselines) {
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString line;
    for (const auto& part : parts) line += part.second;
    lines << line;
  }
  return lines;
}

namespace textlines_detail {

inline bool opens(QChar c) {
  return c.category() == QChar::Punctuation_Open || c.category() == QChar::Punctuation_InitialQuote;
}
inline bool closes(QChar c) { return c.isPunct() && !opens(c); }
inline bool letterOrDigit(QChar c) { return c.isLetterOrNumber() || c.isHighSurrogate() || c.isLowSurrogate(); }

// Why a line may not end before text[at], or an empty text when it may.
inline QString badEnd(const QString& text, int at) {
  if (at >= text.size() || text.at(at) == QLatin1Char('\n') || text.at(at).isSpace()) return QString();
  const QChar before = text.at(at - 1), after = text.at(at);
  if (before.isSpace()) return QString();
  if (opens(before)) return QStringLiteral("after an opening mark");
  if (closes(after)) return QStringLiteral("before a closing mark");
  if (after.isDigit() && (before.isDigit() || (at >= 2 && text.at(at - 2).isDigit()) ||
                          before.category() == QChar::Punctuation_Dash))
    return QStringLiteral("inside a number");
  if (closes(before) || opens(after)) return QString();
  return QStringLiteral("inside a word");
}

}  // namespace textlines_detail

// One line per fault; empty when every line ends where `text` allows and
// the lines hold all of it but its spaces.
inline QStringList lineBreakFaults(const QString& text, const QStringList& lines) {
  QStringList faults;
  int at = 0;
  for (const QString& line : lines) {
    while (at < text.size() && text.at(at).isSpace() && !line.startsWith(text.at(at))) ++at;
    if (text.mid(at, line.size()) != line) {
      faults << QStringLiteral("line \"%1\" is not the text at %2 (\"%3\")").arg(line).arg(at).arg(text.mid(at, 12));
      return faults;
    }
    at += line.size();
    const QString why = line.isEmpty() ? QString() : textlines_detail::badEnd(text, at);
    if (!why.isEmpty()) faults << QStringLiteral("\"%1\" | \"%2\": broken %3").arg(line, text.mid(at, 6), why);
  }
  if (!text.mid(at).trimmed().isEmpty()) faults << QStringLiteral("lost: \"%1\"").arg(text.mid(at));
  return faults;
}

}  // namespace orvex::testing
