#include "formula/editor/compile_message.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>

#include "formula/editor/text_helpers.h"

namespace {

// The compiler's messages, by their English form.
struct Wording {
  const char* pattern;
  const char* text;  // %1, %2 take the pattern's captures
};

constexpr Wording kWordings[] = {
    {R"(^parse error$)", "语法错误"},
    {R"(^parser stack overflow$)", "公式嵌套过深"},
    {R"(^Unknown variable: (.+)$)", "未知的名称: %1"},
    {R"(^param '(.+)' already in use$)", "参数 %1 重复定义"},
    {R"(^'(.+)' already in use$)", "名称 %1 重复定义"},
    {R"(^function:(.+) the parameter number do not match!$)", "函数 %1 的参数个数不对"},
    {R"(^function:(.+) parameter (\d+) type doesn't match!$)", "函数 %1 的第%2个参数类型不对"},
    {R"(^multi return error:(.+) hasn't specify the type!$)", "函数 %1 的返回值未指定类型"},
    {R"(^parameter '(.+)' was WRONG, need (\d+) parameters$)", "%1 的参数不对, 需要 %2 个参数"},
    {R"(^'(.+)' is not an indicator formula; name its set: (.+)$)", "%1 不是技术指标公式, 须写明其类别: %2"},
    {R"(^'(.+)': (.+) is a function and has no line (.+)$)", "%1: %2 是函数, 没有输出线 %3"},
    {R"(^'(.+)': formula (.+) has no line (.+)$)", "%1: 公式 %2 没有输出线 %3"},
    {R"(^formula (.+) takes at most (\d+) parameters$)", "公式 %1 最多有 %2 个参数"},
    {R"(^'(.+)': no formula (.+) in the set (.+) names$)", "%1: 类别 %3 中没有公式 %2"},
};

QString worded(const QString& message) {
  const QString trimmed = message.trimmed();
  for (const Wording& w : kWordings) {
    const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(w.pattern)).match(trimmed);
    if (!m.hasMatch()) continue;
    QString text = QString::fromUtf8(w.text);
    for (int i = 1; i <= m.lastCapturedIndex(); ++i) text = text.arg(m.captured(i));
    return text;
  }
  return trimmed;
}

QStringList linesOf(const QString& source) {
  return source.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// The character column (1-based) of a 1-based GBK byte column in a line.
int characterColumn(const QString& line, int byteColumn) {
  int bytes = 0;
  for (int i = 0; i < line.size(); ++i) {
    if (bytes + 1 >= byteColumn) return i + 1;
    bytes += toGBK(line.mid(i, 1)).size();
  }
  return line.size() + 1;
}

// The token's occurrence in its line nearest the column the compiler gave
// (its count drifts after comments); that column when the line lacks it.
int tokenColumn(const QString& line, const QString& token, int column) {
  int best = column;
  int distance = -1;
  for (int at = line.indexOf(token, 0, Qt::CaseInsensitive); at >= 0;
       at = line.indexOf(token, at + 1, Qt::CaseInsensitive)) {
    const int d = std::abs(at + 1 - column);
    if (distance < 0 || d < distance) {
      best = at + 1;
      distance = d;
    }
  }
  return best;
}

bool nameCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() >= 0x80; }

// The first use of a name (letter case ignored) outside comments and
// strings: 1-based line and column, or false.
bool firstUse(const QString& source, const QString& name, int& line, int& column) {
  line = 1;
  int lineStart = 0;
  const int n = source.size();
  for (int i = 0; i < n;) {
    const QChar c = source.at(i);
    if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= n || source.at(i + 1) != QLatin1Char('\n')))) {
      ++line;
      lineStart = ++i;
      continue;
    }
    if (c == QLatin1Char('{')) {  // a comment up to the next '}'
      while (i < n && source.at(i) != QLatin1Char('}')) {
        if (source.at(i) == QLatin1Char('\n')) ++line, lineStart = i + 1;
        ++i;
      }
      ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
      while (i < n && source.at(i) != QLatin1Char('\n') && source.at(i) != QLatin1Char('\r')) ++i;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int close = source.indexOf(c, i + 1);
      i = close < 0 ? n : close + 1;
      continue;
    }
    if (nameCharacter(c) && !c.isDigit()) {
      int end = i;
      while (end < n && nameCharacter(source.at(end))) ++end;
      if (source.mid(i, end - i).compare(name, Qt::CaseInsensitive) == 0) {
        column = i - lineStart + 1;
        return true;
      }
      i = end;
      continue;
    }
    ++i;
  }
  return false;
}

}  // namespace

QString compileMessage(const QString& raw, const QString& source) {
  static const QRegularExpression error(
      QStringLiteral(R"(^ERROR MESSAGE: (.*),(.*) \r\nLocation: \r\nfrom \[line (\d+),col (\d+)\] to \[line (\d+),col (\d+)\]$)"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = error.match(raw);
  if (!m.hasMatch()) return raw;
  const QString message = m.captured(1);
  const QString token = m.captured(2).trimmed();
  int line = m.captured(3).toInt();
  const QString lineText = linesOf(source).value(line - 1);
  int column = characterColumn(lineText, m.captured(4).toInt());
  if (!token.isEmpty()) column = tokenColumn(lineText, token, column);
  static const QRegularExpression unknown(QStringLiteral(R"(^\s*Unknown variable: (.+?)\s*$)"));
  const QRegularExpressionMatch name = unknown.match(message);
  bool atName = name.hasMatch() && firstUse(source, name.captured(1), line, column);
  QString text = QStringLiteral("错误: ") + worded(message);
  if (!token.isEmpty() && !atName) text += QStringLiteral(" (在 \"%1\" 处)").arg(token);
  return text + QStringLiteral("\r\n位置: 第%1行, 第%2列").arg(line).arg(column);
}
