// The vocabulary tables of the editor context: set names, keywords,
// reserved words, keyword help, colours and the key-guide rows.
#include "formula/editor/formular_global.h"
#include "formula/editor/vocabulary_data.h"

namespace {

// "bool" and "ZBCROSSDOT" stand here twice, and cppKeywordList keeps the repeats, so code using
// the list must not expect unique words. The words are plain ASCII, as fromLatin1 needs.
const char* const kCppKeywords[] = {
    "bool", "false", "true", "return", "default", "int", "and", "or", "not", "condition",
    "system", "explorer", "ENTERLONG", "EXITLONG", "ENTERSHORT", "EXITSHORT", "RETURN", "STICK",
    "LINESTICK", "UNIT", "FUNIT", "ZBCIRCLEDOT", "ZBCROSSDOT", "POINTDOT", "DOTLINE",
    "ZBCROSSDOT", "DEFAULT", "VOLSTICK", "COLORSTICK", "CIRCLEDOT", "NODRAW", "NULLLINE",
    "currentbar", "invalidnumeric", "vars", "params", "inputs", "numeric", "numericseries",
    "bool", "boolref", "boolseries", "numericref", "string", "stringref", "stringseries"};

// The first fourteen words also end the keyword list above, so the key guide can show them twice,
// once as system and once as reserved keywords.
const char* const kReservedWords[] = {
    "currentbar", "invalidnumeric", "vars", "params", "inputs", "numeric", "numericseries",
    "bool", "boolref", "boolseries", "numericref", "string", "stringref", "stringseries",
    "downto", "to", "begin", "end"};

// Number and name are paired because the numbers have gaps, such as 5, 8 and 9; a position in the
// array is not a set number.
struct SetName {
  short set;
  const char* text;
};
// QT_TRANSLATE_NOOP only marks the text for the translation tools. The table keeps the source
// text, and tr looks it up at run time, so a change of language needs no new table.
const SetName kSetNames[] = {
    {0, QT_TRANSLATE_NOOP("CFormularGlobal", "指标公式")},
    {1, QT_TRANSLATE_NOOP("CFormularGlobal", "条件选股公式")},
    {2, QT_TRANSLATE_NOOP("CFormularGlobal", "交易系统公式")},
    {3, QT_TRANSLATE_NOOP("CFormularGlobal", "五彩K线公式")},
    {4, QT_TRANSLATE_NOOP("CFormularGlobal", "自定义函数公式")},
    {6, QT_TRANSLATE_NOOP("CFormularGlobal", "C++公式")},
    {7, QT_TRANSLATE_NOOP("CFormularGlobal", "全部公式")},
    {10, QT_TRANSLATE_NOOP("CFormularGlobal", "组合条件")}};

// The spelling of key may differ in case from the word lists above, as "Numeric" does from
// "numeric"; an exact comparison between them would miss such words.
struct KeywordHelp {
  const char* key;
  const char* desc;
};
const KeywordHelp kKeywordHelp[] = {
    {"bool", QT_TRANSLATE_NOOP("CFormularGlobal", "布尔型")},
    {"boolref", QT_TRANSLATE_NOOP("CFormularGlobal", "布尔型引用")},
    {"BoolSeries", QT_TRANSLATE_NOOP("CFormularGlobal", "和周期长度一致的Bool型")},
    {"Numeric", QT_TRANSLATE_NOOP("CFormularGlobal", "数值型")},
    {"NumericRef", QT_TRANSLATE_NOOP("CFormularGlobal", "数值型引用")},
    {"NumericSeries", QT_TRANSLATE_NOOP("CFormularGlobal", "和周期长度一致的Numeric型")},
    {"String", QT_TRANSLATE_NOOP("CFormularGlobal", "字符串")},
    {"StringRef", QT_TRANSLATE_NOOP("CFormularGlobal", "字符串引用")},
    {"StringSeries", QT_TRANSLATE_NOOP("CFormularGlobal", "和周期长度一致的String型")},
    {"Params", QT_TRANSLATE_NOOP("CFormularGlobal", "宣告参数定义的起始，参数必须填写默认值")},
    {"Vars", QT_TRANSLATE_NOOP("CFormularGlobal", "宣告变量定义的起始(可以赋初值)")},
    {"If", QT_TRANSLATE_NOOP("CFormularGlobal", "条件语句")},
    {"Else", QT_TRANSLATE_NOOP("CFormularGlobal", "条件语句")},
    {"Begin", QT_TRANSLATE_NOOP("CFormularGlobal", "宣告程序主体的起始")},
    {"End", QT_TRANSLATE_NOOP("CFormularGlobal", "宣告程序主体的结束")},
    {"For", QT_TRANSLATE_NOOP("CFormularGlobal", "循环语句")},
    {"To", QT_TRANSLATE_NOOP("CFormularGlobal", "循环语句")},
    {"DownTo", QT_TRANSLATE_NOOP("CFormularGlobal", "循环语句")},
    {"While", QT_TRANSLATE_NOOP("CFormularGlobal", "循环语句")},
    {"Break", QT_TRANSLATE_NOOP("CFormularGlobal", "循环语句")},
    {"Continue", QT_TRANSLATE_NOOP("CFormularGlobal", "循环语句")},
    {"True", QT_TRANSLATE_NOOP("CFormularGlobal", "真")},
    {"False", QT_TRANSLATE_NOOP("CFormularGlobal", "假")},
    {"CurrentBar", QT_TRANSLATE_NOOP("CFormularGlobal", "当前Bar的索引值")},
    {"color", QT_TRANSLATE_NOOP("CFormularGlobal", "颜色关键字")},
    {"isoverflag", QT_TRANSLATE_NOOP("CFormularGlobal", "isoverflag")}};

// The word left-aligned in 16 characters (never cut), then the text.
KeyGuyContent guideRow(int type, const QString& word, const QString& text) {
  // "AB" gets 14 spaces before the text, while a word of 16 characters or more is followed by the
  // text at once. The bare word is kept beside the padded line, so it need not be cut out of it
  // again.
  return {type, word, word.leftJustified(16, QLatin1Char(' ')) + text};
}

}  // namespace

QStringList cppKeywordList() {
  QStringList words;
  for (const char* word : kCppKeywords) words << QString::fromLatin1(word);
  return words;
}

// Must run again after a change of language, because the members hold finished translations. Each
// table is built in a local and then replaces the old one, so repeated calls do not pile up
// entries.
void CFormularGlobal::retranslateTableData() {
  std::map<short, QString> sets;
  for (const SetName& name : kSetNames) sets[name.set] = tr(name.text);
  QStringList reserved;
  for (const char* word : kReservedWords) reserved << QString::fromLatin1(word);
  // These two entries depend on the language, so they cannot stand in the constant list.
  reserved << tr("输出条件") << tr("输出数值");
  std::vector<KeyWordTableInf> keywords;
  for (const KeywordHelp& help : kKeywordHelp) keywords.push_back({help.key, tr(help.desc)});
  std::vector<ColorTableInf> colors;
  // The rows are defined elsewhere and their array has no size here, so kColorRowCount must agree
  // with it.
  for (int i = 0; i < kColorRowCount; ++i) {
    const ColorRow& row = kColorRows[i];
    // Red takes the highest of the three bytes: 255, 128, 0 gives 16711680 + 32768 + 0 = 16744448.
    // A consumer that expects blue on top would swap the two.
    colors.push_back({int64_t(row.r) * 65536 + row.g * 256 + row.b, row.key, tr(row.name)});
  }
  m_mapFormularInfo = std::move(sets);
  m_lstDefaultFunctions = std::move(reserved);
  m_vecKeywords = std::move(keywords);
  m_vecColors = std::move(colors);
  // Comes after the moves, since it reads the members and would otherwise list the old words.
  updateKeyGuyContent();
}

// Rebuilds the whole guide from the current tables, so it has to be called after one of them
// changes. Colours and system keywords share type 0; reserved words have 1, functions 2 and
// formulas 3.
void CFormularGlobal::updateKeyGuyContent() {
  m_vecKeyGuyContent.clear();
  for (const ColorTableInf& color : m_vecColors)
    m_vecKeyGuyContent.push_back(guideRow(0, color.strKey, color.strName));
  const QString system = tr("系统关键字");
  for (const QString& word : m_lstCppKeywords) m_vecKeyGuyContent.push_back(guideRow(0, word, system));
  const QString reserved = tr("保留关键字");
  // Despite its name, this list holds the reserved words and the two translated entries, not
  // functions.
  for (const QString& word : m_lstDefaultFunctions)
    m_vecKeyGuyContent.push_back(guideRow(1, word, reserved));
  for (const auto& [id, function] : m_mapFunctions)
    m_vecKeyGuyContent.push_back(guideRow(2, function.strName, function.strDesc));
  for (const FormularTableInfo& formula : m_vecFormulars)
    m_vecKeyGuyContent.push_back(guideRow(3, formula.strCode, formula.strName));
}
