/*
 * Checks how formula groups move between the in-memory lists g_aGroup and the SQLite tables of the
 * system and user stores. The fixture creates both stores without rows; a test then fills them
 * through the group functions or with the sqlite3 tool and compares memory with what the tool
 * reads back. System groups are loaded before user groups, because the user load merges by key
 * into what memory already holds. Default names are kept as GBK bytes, so expected texts pass
 * through gbkOf first.
 */
#include "formula/compiler/tests/formula_test_support.h"

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/gbk_text.h"
#include "formula/compiler/group_store.h"

using namespace calvex;

using namespace formula_test;

namespace {

class GroupStoreTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        ASSERT_TRUE(CreateFormular(g_szRootDir.c_str(), false));
        ASSERT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
    }

    std::vector<std::string> names(short gtype) const
    {
        std::vector<std::string> out;
        for (const FGroupInfo& g : g_aGroup[gtype])
            out.push_back(g.szgrp);
        return out;
    }
};

}  // namespace

TEST(GbkText, ConvertsOnceAsIconvDoes)
{
    for (const char* text : {"大势型", "关联财务函数", "参数", "编译成功", "输出", "abc"}) {
        const char* first = gbkText(text);
        EXPECT_EQ(std::string(first), gbkOf(text)) << text;
        // Pointers are compared here, not texts: a second call must hand back the same buffer, so
        // a pointer from an earlier call still holds.
        EXPECT_EQ(gbkText(text), first) << text;
    }
    EXPECT_STREQ(gbkText(""), "");
    EXPECT_STREQ(gbkText(nullptr), "");
}

TEST(GroupTables, SetsOneToFiveHaveTheirOwnTable)
{
    // Sets 1 to 5 get their number as a suffix; the other numbers tried, even -1, fall back to
    // GroupInfo. That table therefore mixes types, told apart by gtype.
    const std::pair<short, const char*> cases[] = {
        {0, "GroupInfo"}, {1, "GroupInfo1"}, {5, "GroupInfo5"}, {6, "GroupInfo"}, {10, "GroupInfo"}, {-1, "GroupInfo"}};
    for (const auto& c : cases)
        EXPECT_STREQ(groupTableName(c.first), c.second) << c.first;
}

TEST_F(GroupStoreTest, EmptySystemStoreGivesTheDefaultGroups)
{
    ASSERT_TRUE(LoadGruopInfo());
    // Group names are store texts: GBK, keyed by the hash of the GBK name.
    std::vector<std::string> indicators;
    for (const char* name : {"大势型", "超买超卖型", "趋势型", "能量型", "成交量型", "均线型", "路径型", "其他"})
        indicators.push_back(gbkOf(name));
    EXPECT_EQ(names(0), indicators);
    for (const FGroupInfo& g : g_aGroup[0]) {
        EXPECT_EQ(g.nkey, hhlhash(g.szgrp));
        EXPECT_EQ(g.gtype, 0);
        EXPECT_EQ(g.subtype, 0);
    }
    // Hashing the UTF-8 literal gives another number than hashing its GBK bytes, so a key made
    // from source text without conversion would not find this group.
    EXPECT_EQ(g_aGroup[0][2].nkey, hhlhash(gbkOf("趋势型").c_str()));
    EXPECT_NE(g_aGroup[0][2].nkey, hhlhash("趋势型"));

    const char* const functionGroups[] = {"行情函数", "日期函数", "几何函数", "统计函数", "逻辑函数",
                                          "数学函数", "大盘函数", "关联财务函数", "动态行情", "内嵌函数"};
    // ASSERT, not EXPECT: the loop below indexes ten entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(g_aGroup[6].size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const FGroupInfo& g = g_aGroup[6][size_t(i)];
        EXPECT_EQ(g.szgrp, gbkOf(functionGroups[i])) << functionGroups[i];
        EXPECT_EQ(g.nkey, hhlhash(gbkOf(functionGroups[i]).c_str())) << functionGroups[i];
        EXPECT_EQ(g.subtype, i);
        EXPECT_EQ(g.gtype, 6);
    }
    EXPECT_TRUE(g_aGroup[1].empty());
}

// The default groups saved into the user store are the same groups (same
// keys) when read back beside them: none is listed twice.
TEST_F(GroupStoreTest, SavedDefaultGroupsAreNotListedTwice)
{
    ASSERT_TRUE(LoadGruopInfo());
    ASSERT_TRUE(SaveGroup2DB(0, 0));
    // The name is compared as bytes, because GBK output would not survive the UTF-8 conversion in
    // sqliteTool.
    EXPECT_EQ(sqliteToolBytes(userStore(), "select szgrp from GroupInfo where gtype = 0 and nkey = " +
                                               QString::number(hhlhash(gbkOf("其他").c_str())) + ";"),
              QByteArray::fromStdString(gbkOf("其他")));
    ASSERT_TRUE(LoadGruopInfoUS());
    EXPECT_EQ(g_aGroup[0].size(), 8u);
}

TEST_F(GroupStoreTest, SystemGroupsReplaceDefaultsAndUserGroupsFollowThem)
{
    // 0x10 is 16, the key of the user row 'dup' below. Equal keys mean the same group although
    // name and subtype differ, so 'sys' stays and 'dup' is dropped, while key 99 is new and is
    // appended. One system row of type 0 is enough to displace the eight defaults.
    sqliteTool(systemStore(), "insert into GroupInfo (gtype, subtype, nkey, szgrp) values (0, 1, 0x10, 'sys');"
                              "insert into GroupInfo1 (gtype, subtype, nkey, szgrp) values (1, NULL, 17, 'pick');");
    sqliteTool(userStore(), "insert into GroupInfo (gtype, subtype, nkey, szgrp) values (0, 2, 16, 'dup');"
                            "insert into GroupInfo (gtype, subtype, nkey, szgrp) values (0, 3, 99, 'mine');");
    ASSERT_TRUE(LoadGruopInfo());
    ASSERT_TRUE(LoadGruopInfoUS());
    EXPECT_EQ(names(0), (std::vector<std::string>{"sys", "mine"}));
    EXPECT_EQ(g_aGroup[0][0].nkey, 16u);
    EXPECT_EQ(names(1), (std::vector<std::string>{"pick"}));
    EXPECT_EQ(g_aGroup[1][0].subtype, 0);
    // The user store's groups are added once.
    ASSERT_TRUE(LoadGruopInfoUS());
    EXPECT_EQ(g_aGroup[0].size(), 2u);
}

TEST_F(GroupStoreTest, AddAndDeleteKeepMemoryAndStoreInStep)
{
    ASSERT_TRUE(AddGroup(2, "it's mine", 4));
    // An unescaped apostrophe would end an SQL string literal, so reading the name back whole
    // shows that it reaches the statement escaped or bound.
    EXPECT_EQ(sqliteTool(userStore(), "select gtype || '|' || subtype || '|' || nkey || '|' || szgrp from GroupInfo2;"),
              QString("2|4|%1|it's mine").arg(hhlhash("it's mine")));
    EXPECT_FALSE(AddGroup(2, "IT'S MINE", 5));  // same key: case is ignored
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from GroupInfo2;"), "1");
    EXPECT_EQ(g_aGroup[2].size(), 1u);

    EXPECT_TRUE(DelGroup(2, hhlhash("it's mine"), 3));  // other subtype: memory keeps it
    EXPECT_EQ(g_aGroup[2].size(), 1u);
    // Key and subtype must both match before memory gives up the group: it was added with 4, so 3
    // leaves it and 4 removes it.
    EXPECT_TRUE(DelGroup(2, hhlhash("it's mine"), 4));
    EXPECT_TRUE(g_aGroup[2].empty());
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from GroupInfo2;"), "0");
}

TEST_F(GroupStoreTest, SaveGroupListReplacesTheRowsOfItsType)
{
    // Sets 0 and 10 share the GroupInfo table. Saving type 10 must remove 'old' and leave the row
    // of type 0, so the delete has to go by gtype.
    sqliteTool(userStore(), "insert into GroupInfo (gtype, subtype, nkey, szgrp) values (10, 1, 5, 'old');"
                            "insert into GroupInfo (gtype, subtype, nkey, szgrp) values (0, 1, 6, 'other set');");
    g_aGroup[10].emplace_back(10, 1, hhlhash("a"), "a");
    g_aGroup[10].emplace_back(10, 2, hhlhash("b"), "b");
    ASSERT_TRUE(SaveGroup2DB(10, 0));
    EXPECT_EQ(sqliteTool(userStore(), "select group_concat(szgrp || subtype, ' ') from GroupInfo order by rowid;"),
              "other set1 a1 b2");
}

TEST_F(GroupStoreTest, GroupFailuresArePrintedAndReported)
{
    // The parent folder does not exist, so SQLite can neither open nor create the store there.
    g_szUserDir = user.filePath("missing/dir").toStdString();
    ::testing::internal::CaptureStdout();
    const size_t groups = g_aGroup[0].size();
    EXPECT_FALSE(AddGroup(0, "x", 0));
    EXPECT_EQ(g_aGroup[0].size(), groups) << "a group not stored is not kept";
    EXPECT_FALSE(DelGroup(0, 1, 0));
    EXPECT_FALSE(LoadGruopInfoUS());
    std::string out = ::testing::internal::GetCapturedStdout();
    for (const char* fn : {"AddGroup", "DelGroup", "LoadGruopInfoUS"})
        EXPECT_NE(out.find(std::string(fn) + " faild,path=" + g_szUserDir + "/userlab.dat,error=SQLITE_CANTOPEN[14]: "),
                  std::string::npos)
            << fn;
}
