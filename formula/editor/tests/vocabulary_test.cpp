// The vocabulary tables: set names, word lists, colours and the key-guide
// rows, before and after a catalogue snapshot.
#include <QColor>

#include "formula/editor/formular_global.h"
#include "formula/editor/tests/editor_fixture.h"

namespace {

using edlanetest::EditorRoot;

// Runs first in this program: the context has never been initialised.
TEST(Vocabulary, KeyGuideBeforeInitializeHoldsTheVocabularyOnly) {
  const CFormularGlobal& g = CFormularGlobal::Instance();
  ASSERT_EQ(g.keyguyContent().size(), 144u + 46u + 20u);
  EXPECT_EQ(g.cppKeywords().size(), 46);
  EXPECT_EQ(g.defaultFunctions().size(), 20);
  EXPECT_EQ(g.defaultFunctions().mid(18), QStringList({"输出条件", "输出数值"}));
  EXPECT_EQ(g.cppKeywords().count("ZBCROSSDOT"), 2);
  EXPECT_EQ(g.cppKeywords().count("bool"), 2);
  const auto& rows = g.keyguyContent();
  EXPECT_EQ(rows[0].strKey, "COLORWHITE");
  EXPECT_EQ(rows[0].strText, QString("COLORWHITE") + QString(6, ' ') + "白色");
  EXPECT_EQ(rows[144].strKey, "bool");
  EXPECT_EQ(rows[144].nType, 0);
  EXPECT_EQ(rows[144].strText, QString("bool") + QString(12, ' ') + "系统关键字");
  EXPECT_EQ(rows[190].strKey, "currentbar");
  EXPECT_EQ(rows[190].nType, 1);
  EXPECT_EQ(rows[209].strText, QString("输出数值") + QString(12, ' ') + "保留关键字");
  int long_rows = 0;
  for (const KeyGuyContent& row : rows) {
    if (row.strKey != "COLORLightGoldenrodYellow") continue;
    EXPECT_EQ(row.strText, QString("COLORLightGoldenrodYellow亮菊黄"));
    ++long_rows;
  }
  EXPECT_EQ(long_rows, 1);
  int kinds[2] = {0, 0};
  for (const KeyGuyContent& row : rows) ++kinds[row.nType];
  EXPECT_EQ(kinds[0], 190);
  EXPECT_EQ(kinds[1], 20);
}

TEST(Vocabulary, SetNames) {
  const auto& sets = CFormularGlobal::Instance().formularInfo();
  EXPECT_EQ(sets.size(), 8u);
  ASSERT_EQ(sets.count(10), 1u);
  EXPECT_EQ(sets.at(10), QString("组合条件"));
  EXPECT_EQ(sets.at(0), QString("指标公式"));
  EXPECT_EQ(sets.at(6), QString("C++公式"));
  for (short missing : {5, 8, 9}) EXPECT_EQ(sets.count(missing), 0u) << missing;
  EXPECT_EQ(CFormularGlobal::Instance().formularSet(), (std::vector<short>{0, 1, 2, 3, 10}));
}

TEST(Vocabulary, KeywordHelpRows) {
  const auto& rows = CFormularGlobal::Instance().keywords();
  ASSERT_EQ(rows.size(), 26u);
  EXPECT_EQ(rows[0].strKey, "bool");
  EXPECT_EQ(rows[0].strDesc, QString("布尔型"));
  EXPECT_EQ(rows[9].strKey, "Params");
  EXPECT_EQ(rows[9].strDesc, QString("宣告参数定义的起始，参数必须填写默认值"));
  EXPECT_EQ(rows[25].strKey, "isoverflag");
  EXPECT_EQ(rows[25].strDesc, "isoverflag");
}

TEST(Vocabulary, ColoursAreTheirCssValues) {
  const auto& colors = CFormularGlobal::Instance().colors();
  ASSERT_EQ(colors.size(), 144u);
  EXPECT_EQ(colors[140].strKey, "COLORBlack");
  for (int i = 0; i < 141; ++i) {
    const ColorTableInf& row = colors[size_t(i)];
    ASSERT_TRUE(row.strKey.startsWith("COLOR")) << i;
    const QColor css(row.strKey.mid(5).toLower());
    ASSERT_TRUE(css.isValid()) << qPrintable(row.strKey);
    EXPECT_EQ(row.nColor, css.red() * 65536 + css.green() * 256 + css.blue())
        << qPrintable(row.strKey);
  }
  struct Own {
    const char* key;
    int r, g, b;
  };
  const Own own[] = {{"COLORLIRED", 255, 188, 188}, {"COLORLIMAGENTA", 255, 0, 128},
                     {"COLORLICYAN", 0, 128, 128}};
  for (int i = 0; i < 3; ++i) {
    const ColorTableInf& row = colors[size_t(141 + i)];
    EXPECT_EQ(row.strKey, own[i].key);
    EXPECT_EQ(row.nColor, own[i].r * 65536 + own[i].g * 256 + own[i].b) << own[i].key;
  }
  EXPECT_EQ(colors[0].strName, QString("白色"));
  EXPECT_EQ(colors[143].strName, QString("淡青色"));
}

class VocabularyWithCatalogue : public EditorRoot {};

TEST_F(VocabularyWithCatalogue, FunctionAndFormulaRowsFollowTheVocabulary) {
  initialise();
  const CFormularGlobal& g = CFormularGlobal::Instance();
  const auto& rows = g.keyguyContent();
  ASSERT_EQ(rows.size(), 210 + g.functions().size() + g.formulars().size());
  size_t i = 210;
  for (const auto& [id, function] : g.functions()) {
    ASSERT_EQ(rows[i].nType, 2);
    ASSERT_EQ(rows[i].strKey, function.strName);
    ASSERT_TRUE(rows[i].strText.endsWith(function.strDesc));
    ++i;
  }
  for (const FormularTableInfo& formula : g.formulars()) {
    ASSERT_EQ(rows[i].nType, 3);
    ASSERT_EQ(rows[i].strKey, formula.strCode);
    ASSERT_EQ(rows[i].strText, formula.strCode.leftJustified(16, ' ') + formula.strName);
    ++i;
  }
  release();
  CFormularGlobal::Instance().reloadFormularTableData();
  EXPECT_EQ(g.keyguyContent().size(), 210u) << "without a catalogue only the vocabulary";
}

}  // namespace
