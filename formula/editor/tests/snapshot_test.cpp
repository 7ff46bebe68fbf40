// The catalogue snapshot: groups per set with their keys, the function
// table keyed by group and name hash, the formulas of the shown sets.
#include "formula/compiler/selfface.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/formula_catalogue.h"

namespace {

using edlanetest::EditorRoot;

// The tests read one shared catalogue object. A change to the stores or the function registry
// shows in it after ChangeSelfFace(), so each test that makes one rebuilds before it looks.
class Snapshot : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
  }
  // The reference is bound while the fixture object is constructed, before SetUp runs, so
  // Instance() has to work ahead of initialise().
  CFormularGlobal& g = CFormularGlobal::Instance();
};

// The key is taken over the GBK bytes, not over Qt's own text; another encoding would give other
// keys for Chinese names. The local array supplies the writable, zero-terminated buffer the hash
// function asks for.
uint32_t keyOf(const QString& name) {
  QByteArray gbk = toGBK(name);
  return String2Hash(reinterpret_cast<unsigned char*>(gbk.data()));
}

TEST_F(Snapshot, GroupsOfTheShownSetsWithTheirKeys) {
  const auto& groups = g.groupInfo();
  ASSERT_EQ(groups.count(0), 1u);
  EXPECT_EQ(groups.count(10), 0u) << "set 10 has no groups in the stores as built";
  // 5381 is the hash of an empty name, and the third key belongs to a group that set 0 does have,
  // so a lookup that ignored the set would be caught.
  for (unsigned key : {0u, 5381u, keyOf("其他")}) EXPECT_FALSE(g.groupExist(10, key));
  EXPECT_FALSE(g.groupExist(5, keyOf("其他"))) << "a set not shown";

  bool other = false;
  for (const GroupTableInfo& group : groups.at(0)) {
    EXPECT_EQ(group.nType, 0);
    EXPECT_EQ(group.nKey, keyOf(group.strName)) << qPrintable(group.strName);
    EXPECT_TRUE(g.groupExist(0, group.nKey));
    other |= group.strName == QString("其他");
  }
  EXPECT_TRUE(other);
  // This is the key of 其他 as a literal. The checks above take both sides from the same hash
  // function and would not notice if it changed.
  EXPECT_TRUE(g.groupExist(0, 0x7CCD8795u));
  EXPECT_FALSE(g.groupExist(0, keyOf("没有这个组")));
}

TEST_F(Snapshot, GroupExistIgnoresAsciiCase) {
  ASSERT_TRUE(AddGroup(1, "MyPicks", 0));
  EXPECT_FALSE(g.groupExist(1, keyOf("MyPicks"))) << "seen at the next rebuild only";
  g.ChangeSelfFace();
  EXPECT_TRUE(g.groupExist(1, keyOf("MyPicks")));
  EXPECT_TRUE(g.groupExist(1, keyOf("MYPICKS")));
  EXPECT_TRUE(g.groupExist(1, keyOf("mypicks")));
  EXPECT_FALSE(g.groupExist(0, keyOf("mypicks"))) << "groups are per set";
  EXPECT_TRUE(DelGroup(1, keyOf("MyPicks"), 0));
}

TEST_F(Snapshot, FunctionRowsAreKeyedByGroupAndNameHash) {
  int count = 0;
  const FuncInfo* rows = GetFuncInfo(&count);
  ASSERT_GT(count, 0);
  const auto& functions = g.functions();
  for (int i = 0; i < count; ++i) {
    // The group hash fills the upper 32 bits and the name hash the lower: group 1 and name 2 give
    // 0x0000000100000002. The cast comes before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    const uint64_t id = uint64_t(rows[i].dwGroupHash) << 32 | rows[i].dwNameHash;
    ASSERT_EQ(functions.count(id), 1u) << rows[i].pszName;
  }
  const FunctionTableInf* open = nullptr;
  for (const auto& [id, row] : functions)
    if (row.strName == "OPEN") open = &row;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->strDesc, QString("开盘价"));
  EXPECT_EQ(open->strGroup, QString("行情函数"));
  EXPECT_TRUE(open->strHelp.startsWith(QString("返回该周期开盘价")));
  EXPECT_EQ(open->strParam, "2");

  // The key-guide lists them in key order, not registry order.
  std::vector<QString> guide;
  for (const KeyGuyContent& row : g.keyguyContent())
    if (row.nType == 2) guide.push_back(row.strKey);
  std::vector<QString> keyed;
  for (const auto& [id, row] : functions) keyed.push_back(row.strName);
  EXPECT_EQ(guide, keyed);
}

TEST_F(Snapshot, ALaterDuplicateFunctionRowWins) {
  int count = 0;
  const FuncInfo* rows = GetFuncInfo(&count);
  ASSERT_GT(count, 1);
  // The copy keeps both hashes, so it falls on the same id as row 0 and competes with it.
  FuncInfo later = rows[0];
  later.pszDesc = "later row";
  later.pszHelp = nullptr;
  calvex::g_aRawFunc.push_back(later);
  g.ChangeSelfFace();
  // The extra row leaves the registry before the first check, so a fatal failure below cannot
  // leave it behind. The snapshot still shows its text afterwards.
  calvex::g_aRawFunc.pop_back();
  const uint64_t id = uint64_t(later.dwGroupHash) << 32 | later.dwNameHash;
  ASSERT_EQ(g.functions().count(id), 1u);
  EXPECT_EQ(g.functions().at(id).strDesc, "later row");
  EXPECT_EQ(g.functions().at(id).strHelp, QString()) << "a null text is empty";
  // A further rebuild brings back the original row, also for whatever reads the shared snapshot
  // next.
  g.ChangeSelfFace();
  EXPECT_EQ(g.functions().at(id).strDesc, QString::fromUtf8(rows[0].pszDesc));
}

TEST_F(Snapshot, FormulasSetAfterSetInIndexOrder) {
  ASSERT_TRUE(orvex::testing::addFormula(10, "EDCOMBO", "X:CLOSE;"));
  ASSERT_TRUE(orvex::testing::addFormula(0, "EDLAST", "X:OPEN;"));
  g.ChangeSelfFace();
  const auto& formulas = g.formulars();
  ASSERT_FALSE(formulas.empty());
  const short order[] = {0, 1, 2, 3, 10};
  // pos runs on across the sets. With 3, 2, 0, 0 and 1 formulas, set 1 starts at 3, set 10 at 5,
  // and pos ends at 6; a formula of any other set would make the list longer than that.
  size_t pos = 0;
  for (short set : order) {
    const int n = g.selfFace()->GetSelfNum(set);
    for (int i = 0; i < n; ++i, ++pos) {
      ASSERT_LT(pos, formulas.size());
      const SelfIndex* entry = g.selfFace()->GetIndexInfo(set, i);
      EXPECT_EQ(formulas[pos].nSet, set);
      EXPECT_EQ(formulas[pos].strCode, fromGBK(entry->code));
      EXPECT_EQ(formulas[pos].strName, fromGBK(entry->name));
    }
  }
  EXPECT_EQ(pos, formulas.size());
  EXPECT_EQ(formulas.back().strCode, "EDCOMBO") << "set 10 follows set 3";
  bool macd = false;
  for (const FormularTableInfo& f : formulas)
    macd |= f.nSet == 0 && f.strCode == "MACD" && f.strName == QString("平滑异同平均线");
  EXPECT_TRUE(macd);
}

}  // namespace
