// The formula lexer's word lists from the editor context, the styles it
// gives in a real editor component, and the four word classifiers.
#include <Qsci/qsciscintilla.h>

#include <QStringList>

#include <cstring>

#include "formula/editor/formular_global.h"
#include "formula/editor/scilexer_edlane.h"
#include "formula/editor/tests/editor_fixture.h"
#include "testing/formula_catalogue.h"

namespace {

using edlanetest::EditorRoot;

class Lexer : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
  }

  // The style at the start of every occurrence of word.
  static QList<int> stylesOf(QsciScintilla& edit, const QByteArray& word) {
    const QByteArray text = edit.text().toUtf8();
    QList<int> styles;
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
      styles << int(edit.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, at));
    return styles;
  }
};

TEST_F(Lexer, KeywordSetOneIsTheSystemKeywordsThenTheHelpKeysLowerCased) {
  CScilexerEdlane lexer(nullptr, true);
  const QString words = QString::fromUtf8(lexer.keywords(1));
  EXPECT_TRUE(words.startsWith("bool false true return default int and or not condition"));
  EXPECT_TRUE(words.contains("enterlong exitlong entershort exitshort"));
  EXPECT_EQ(words, words.toLower());
  EXPECT_FALSE(words.startsWith(' ') || words.endsWith(' ') || words.contains("  "));

  const CFormularGlobal& g = CFormularGlobal::Instance();
  const QStringList list = words.split(' ');
  const int system = g.cppKeywords().size();
  ASSERT_EQ(list.size(), system + int(g.keywords().size())) << "duplicates stay";
  // The help rows follow the 46 system keywords, in table order.
  EXPECT_EQ(system, 46);
  EXPECT_EQ(list.mid(system, 4), QStringList({"bool", "boolref", "boolseries", "numeric"}));
  EXPECT_EQ(list.last(), g.keywords().back().strKey.toLower());
}

TEST_F(Lexer, OtherSetsAreEmptyTextsNeverNull) {
  CScilexerEdlane lexer(nullptr, true);
  for (int set : {0, 3, 5, 6, 9, -1}) {
    const char* words = lexer.keywords(set);
    ASSERT_NE(words, nullptr) << set;
    EXPECT_STREQ(words, "") << set;
  }
  EXPECT_FALSE(lexer.caseSensitive());

  // Without a catalogue the function and formula sets are empty too.
  release();
  EXPECT_STREQ(lexer.keywords(2), "");
  EXPECT_STREQ(lexer.keywords(4), "");
}

TEST_F(Lexer, EachCallReadsTheCurrentTables) {
  CScilexerEdlane lexer(nullptr, true);
  const QString before = QString::fromUtf8(lexer.keywords(4));
  EXPECT_TRUE(before.split(' ').contains("macd"));
  EXPECT_FALSE(before.split(' ').contains("edfresh"));
  ASSERT_TRUE(orvex::testing::addFormula(1, "EdFresh", "X:CLOSE;"));
  CFormularGlobal::Instance().ChangeSelfFace();
  const QString after = QString::fromUtf8(lexer.keywords(4));
  EXPECT_EQ(after.split(' ').count("edfresh"), 1);
  EXPECT_EQ(after.split(' ').size(), before.split(' ').size() + 1);

  const QString functions = QString::fromUtf8(lexer.keywords(2));
  QStringList names;
  for (const auto& entry : CFormularGlobal::Instance().functions()) names << entry.second.strName.toLower();
  EXPECT_EQ(functions, names.join(' ')) << "in the table's key order";
  EXPECT_TRUE(names.contains("open"));
}

TEST_F(Lexer, AnEditorStylesCodesAndFunctionsInAnyLetterCase) {
  ASSERT_TRUE(orvex::testing::addFormula(2, "Macd", "X:CLOSE;"));
  CFormularGlobal::Instance().ChangeSelfFace();
  QsciScintilla edit;
  edit.setUtf8(true);
  auto* lexer = new CScilexerEdlane(&edit, true);
  edit.setLexer(lexer);
  edit.setText("A:=MACD+macd*MaCd;\nB:OPEN+open+10;\nIF 中文 THEN 0x1F;\n");
  edit.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
  const QList<int> codes = stylesOf(edit, "MACD") + stylesOf(edit, "macd") + stylesOf(edit, "MaCd");
  EXPECT_EQ(codes, QList<int>({QsciLexerCPP::GlobalClass, QsciLexerCPP::GlobalClass,
                               QsciLexerCPP::GlobalClass}));
  EXPECT_EQ(stylesOf(edit, "OPEN") + stylesOf(edit, "open"),
            QList<int>({QsciLexerCPP::KeywordSet2, QsciLexerCPP::KeywordSet2}));
  EXPECT_EQ(stylesOf(edit, "10;"), QList<int>({QsciLexerCPP::Number}));
  EXPECT_EQ(stylesOf(edit, "IF"), QList<int>({QsciLexerCPP::Keyword}));
  EXPECT_EQ(stylesOf(edit, "B:"), QList<int>({QsciLexerCPP::Identifier})) << "an unknown word";
}

TEST(LexerNumbers, NumberLiterals) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"12", true},     {"-12", true},    {"+0.5", true},   {"0x1F", true},  {"0XFF", true},
      {"017", true},    {"1.5e10", true}, {"1e", true},     {"", true},      {"-", true},
      {".", true},      {"0x", true},     {"0", true},      {"0.25", true},  {"1.2.3", false},
      {"08", false},    {"01.5", false},  {"0x1G", false},  {"1e5e", false}, {"1e-5", false},
      {"017e3", false}, {"--1", false},   {"1E5", true},    {"12a", false},  {"0x-1", false},
      {"1eE", false},   {"019", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsCppNumber(QString::fromUtf8(c.text), -1), c.number) << c.text;
  // Decimal digits of other scripts count as digits.
  EXPECT_TRUE(IsCppNumber(QString::fromUtf8("١٢"), -1));
  EXPECT_TRUE(IsCppNumber(QString::fromUtf8("12.٥"), -1));
  EXPECT_FALSE(IsCppNumber(QString::fromUtf8("一二"), -1)) << "CJK numerals are not digits";
  // Only the first `length` characters are the word.
  EXPECT_TRUE(IsCppNumber("12abc", 2));
  EXPECT_FALSE(IsCppNumber("12abc", 3));
  EXPECT_TRUE(IsCppNumber("1.2.3", 3));
  EXPECT_FALSE(IsCppNumber("1.2.3", 99));
}

TEST_F(Lexer, KeywordFunctionAndFormulaClassifiers) {
  EXPECT_TRUE(IsCppKeyword("colorred", 3)) << "the prefix test looks at the whole text";
  EXPECT_TRUE(IsCppKeyword("ALIGN2", -1));
  EXPECT_TRUE(IsCppKeyword("LineThick3", 2));
  EXPECT_TRUE(IsCppKeyword("enterlong", -1));
  EXPECT_TRUE(IsCppKeyword("ENTERLONGX", 9));
  EXPECT_FALSE(IsCppKeyword("ENTERLONGX", -1));
  EXPECT_FALSE(IsCppKeyword("col", -1));

  EXPECT_TRUE(IsFuncKeyWord("open", -1));
  EXPECT_TRUE(IsFuncKeyWord("OPENX", 4));
  EXPECT_TRUE(IsFuncKeyWord("DownTo", -1)) << "a reserved word";
  EXPECT_FALSE(IsFuncKeyWord("OPENX", -1));

  EXPECT_TRUE(IsFormularKeyWord("macd", -1));
  EXPECT_TRUE(IsFormularKeyWord("MACDX", 4));
  EXPECT_FALSE(IsFormularKeyWord("MACDX", 5));
  release();
  EXPECT_FALSE(IsFormularKeyWord("macd", -1)) << "an empty table";
  EXPECT_FALSE(IsFuncKeyWord("open", -1));
  EXPECT_TRUE(IsFuncKeyWord("begin", -1));
}

}  // namespace
