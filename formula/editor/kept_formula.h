#pragma once
// The fields of a formula the editor kept aside at an end nobody could be
// asked about, beside what a formula file holds (code, Chinese name,
// information text, source): each on a line "//<label><value>" in front of
// the file's "//{{AFX" header, where the import of a plain formula file
// finds nothing.

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr char kKeptSetLabel[] = "公式集:";
inline constexpr char kKeptGroupLabel[] = "公式组类:";
inline constexpr char kKeptAuthorLabel[] = "作者:";
inline constexpr char kKeptValidityLabel[] = "有效时限:";
inline constexpr char kKeptLevelLabel[] = "公式级别:";
inline constexpr char kKeptMainChartLabel[] = "主图叠加:";
inline constexpr char kKeptOutputLabel[] = "是否输出参数:";
inline constexpr char kKeptPasswordLabel[] = "加密:";

struct KeptFormulaFields {
  bool present = false;  // the text holds the kept lines
  int set = 0;
  QString group;
  QString author;
  int validity = 0;
  int level = 0;
  bool mainChart = false;
  bool output = true;
  QByteArray password;  // protected form; empty: none
};

// The kept lines in front of the first "//{{AFX" line of `text` (UTF-8).
inline KeptFormulaFields keptFormulaFields(const QByteArray& text) {
  KeptFormulaFields fields;
  const int header = text.indexOf("//{{AFX");
  if (header <= 0) return fields;
  for (const QByteArray& raw : text.left(header).split('\n')) {
    const QByteArray line = raw.trimmed();
    if (!line.startsWith("//")) continue;
    const QByteArray rest = line.mid(2);
    const auto value = [&](const char* label) -> std::optional<QByteArray> {
      const QByteArray l(label);
      if (!rest.startsWith(l)) return std::nullopt;
      return rest.mid(l.size());
    };
    if (auto v = value(kKeptSetLabel)) fields.set = v->toInt(), fields.present = true;
    else if (auto v = value(kKeptGroupLabel)) fields.group = QString::fromUtf8(*v);
    else if (auto v = value(kKeptAuthorLabel)) fields.author = QString::fromUtf8(*v);
    else if (auto v = value(kKeptValidityLabel)) fields.validity = v->toInt();
    else if (auto v = value(kKeptLevelLabel)) fields.level = v->toInt();
    else if (auto v = value(kKeptMainChartLabel)) fields.mainChart = *v == "1";
    else if (auto v = value(kKeptOutputLabel)) fields.output = *v != "0";
    else if (auto v = value(kKeptPasswordLabel)) fields.password = *v;
  }
  return fields;
}
