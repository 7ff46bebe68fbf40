// The plan: its stream against bytes written here, refused streams, the
// ranking registrations, the plan queries, the invariant checks and the
// condition tables.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include <cstring>

#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"

using namespace Orvex;

namespace {

// Big-endian bytes as Qt's default stream encodings lay them out.
struct Bytes {
  QByteArray b;
  // Going through uint16_t first drops the sign extension: -1 becomes FF FF and not a wide value.
  // i32 takes an int64_t so that a literal such as 0xFFFFFFFF fits before it is cut to 32 bits.
  Bytes& i16(int v) { return raw(uint64_t(uint16_t(v)), 2); }
  Bytes& i32(int64_t v) { return raw(uint64_t(uint32_t(v)), 4); }
  Bytes& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return raw(bits, 8);
  }
  // Qt writes a string as its length in bytes followed by UTF-16 units, hence 2 * n. The text x
  // becomes 00 00 00 02 00 78.
  Bytes& text(const char16_t* s) {
    const int n = int(std::char_traits<char16_t>::length(s));
    i32(2 * n);
    for (int i = 0; i < n; ++i)
      i16(s[i]);
    return *this;
  }
  // A null string is the length FFFFFFFF with no data behind it. An empty string would have length
  // 0, and the two read back differently.
  Bytes& null() { return i32(0xFFFFFFFF); }
  Bytes& raw(uint64_t v, int size) {
    // The highest byte goes first: for 0x0102 with size 2 the shifts are 8 and 0, which appends 01
    // and then 02.
    for (int i = size - 1; i >= 0; --i)
      b.append(char((v >> (8 * i)) & 0xFF));
    return *this;
  }
};

SingleCon condition(int kind, int code, int op, CalcLine main, QVector<CalcLine> others, int date,
                    const QString& text) {
  SingleCon c;
  c.nKind = kind;
  c.nCode = code;
  c.sProc = int16_t(op);
  c.mainLine = main;
  c.otherLines = others;
  c.nDate = date;
  c.strText = text;
  return c;
}

CalcLine line(int type, int index, double value = 0) {
  CalcLine l;
  l.sType = int16_t(type);
  l.sIndex = int16_t(index);
  l.dValue = value;
  return l;
}

QByteArray save(MyStrategy& s) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // SLPlan serves both directions. This helper and load() call it in the same way and differ in
  // the open mode of the device behind the stream.
  QDataStream out(&buffer);
  EXPECT_TRUE(s.SLPlan(out));
  return bytes;
}

bool load(MyStrategy& s, const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QDataStream in(&buffer);
  return s.SLPlan(in);
}

// One condition as the stream carries it.
Bytes& conditionBytes(Bytes& b) {
  // The order is kind, code, operator, the main line as type, index and value, the number of other
  // lines, the date, those lines, and the text. The date sits between the count and the lines it
  // counts, so a reader must hold the count until the date is read.
  return b.i32(0).i32(7).i16(6).i16(1).i16(0).f64(0).i32(1).i32(20261215).i16(1).i16(1).f64(2.5).text(u"MA上穿");
}

}  // namespace

TEST(StrategyPlanStream, WritesTheBytesOfQtsDefaultEncoding) {
  MyStrategy s(nullptr);
  QString x = "x";
  s.PutPlanScript(x);
  EXPECT_EQ(save(s).toHex(' '), QByteArray("00 00 00 00 00 00 00 02 00 78"));

  MyStrategy none(nullptr);
  // No script was ever put, so four bytes for zero conditions are followed by the null string and
  // not by an empty one.
  EXPECT_EQ(save(none).toHex(' '), QByteArray("00 00 00 00 ff ff ff ff"));

  MyStrategy one(nullptr);
  SingleCon c = condition(0, 7, 6, line(1, 0), {line(1, 1, 2.5)}, 20261215, QStringLiteral("MA上穿"));
  one.AddSingleCon(c);
  Bytes expected;
  conditionBytes(expected.i32(1)).null();
  EXPECT_EQ(save(one).toHex(' '), expected.b.toHex(' '));
}

TEST(StrategyPlanStream, ReadsBackAppendingToThePlanAndReplacingTheScript) {
  Bytes two;
  // The inner call runs first, so the count 2 is followed by two equal conditions and then the
  // script.
  conditionBytes(conditionBytes(two.i32(2))).text(u"说明");
  // A condition without other lines reads back without any.
  Bytes bare;
  bare.i32(1).i32(2).i32(33).i16(1).i16(2).i16(0).f64(0).i32(0).i32(20260101).text(u"T").null();

  MyStrategy s(nullptr);
  ASSERT_TRUE(load(s, bare.b));
  ASSERT_EQ(s.m_curPlans.myCons.size(), 1);
  EXPECT_TRUE(s.m_curPlans.myCons[0].otherLines.isEmpty());
  EXPECT_EQ(s.m_curPlans.myCons[0].nCode, 33);
  EXPECT_TRUE(s.GetPlanScript().isNull());

  // Loading into a plan of 2 gives 3: conditions are appended.
  SingleCon extra = condition(2, 0, 1, line(2, 0), {line(4, 0, 1)}, 20260101, "E");
  // The plan holds one condition from the first load, this one makes two, and the second load
  // brings it to three.
  s.AddSingleCon(extra);
  ASSERT_TRUE(load(s, bare.b));
  EXPECT_EQ(s.m_curPlans.myCons.size(), 3);

  MyStrategy fresh(nullptr);
  SingleCon a = condition(1, 0, -1, line(1, 0), {}, 20260101, "a");
  SingleCon b = condition(1, 1, -1, line(1, 0), {}, 20260102, "b");
  fresh.AddSingleCon(a);
  fresh.AddSingleCon(b);
  ASSERT_TRUE(load(fresh, two.b));
  ASSERT_EQ(fresh.m_curPlans.myCons.size(), 4);
  // Conditions a and b keep places 0 and 1, so place 2 is the first one read from the stream.
  const SingleCon& read = fresh.m_curPlans.myCons[2];
  EXPECT_EQ(read.nKind, 0);
  EXPECT_EQ(read.nCode, 7);
  EXPECT_EQ(read.sProc, 6);
  EXPECT_EQ(read.mainLine.sType, 1);
  EXPECT_EQ(read.nDate, 20261215);
  ASSERT_EQ(read.otherLines.size(), 1);
  EXPECT_EQ(read.otherLines[0].sIndex, 1);
  EXPECT_EQ(read.otherLines[0].dValue, 2.5);
  EXPECT_EQ(read.strText, QStringLiteral("MA上穿"));
  EXPECT_EQ(fresh.GetPlanScript(), QStringLiteral("说明"));
  // What was read writes the same bytes again.
  MyStrategy again(nullptr);
  ASSERT_TRUE(load(again, two.b));
  EXPECT_EQ(save(again), two.b);
}

TEST(StrategyPlanStream, RefusesDamagedStreamsAndKeepsThePlan) {
  Bytes good;
  conditionBytes(good.i32(1)).text(u"s");
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The stream of 31 conditions is complete and well formed, so its count alone can get it
  // refused. The others break off soon after the bad field. Both huge counts stand in front of
  // little or no data, so a reader that reserves room by the count would ask for an enormous
  // block.
  Bytes huge, many, op99, kind6, type5, lineType9, negativeLines, hugeLines;
  huge.i32(0x7FFFFFFF);
  many.i32(31);
  for (int i = 0; i < 31; ++i)
    conditionBytes(many);
  many.null();
  op99.i32(1).i32(0).i32(0).i16(99);
  kind6.i32(1).i32(6).i32(0).i16(1);
  type5.i32(1).i32(0).i32(0).i16(1).i16(5).i16(0).f64(0);
  lineType9.i32(1).i32(0).i32(0).i16(1).i16(1).i16(0).f64(0).i32(1).i32(0).i16(9).i16(0).f64(0);
  negativeLines.i32(1).i32(0).i32(0).i16(1).i16(1).i16(0).f64(0).i32(-1).i32(0);
  hugeLines.i32(1).i32(0).i32(0).i16(1).i16(1).i16(0).f64(0).i32(0x7FFFFFFF).i32(0).i16(1).i16(0).f64(0);
  const Case cases[] = {
      {"empty", QByteArray()},
      {"truncated in the condition", good.b.left(good.b.size() / 2)},
      {"truncated in the script", good.b.left(good.b.size() - 1)},
      {"count 0x7FFFFFFF", huge.b},
      {"31 conditions", many.b},
      {"operator 99", op99.b},
      {"kind 6", kind6.b},
      {"line type 5", type5.b},
      {"other line type 9", lineType9.b},
      {"negative line count", negativeLines.b},
      {"line count 0x7FFFFFFF in a short stream", hugeLines.b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MyStrategy s(nullptr);
    // The plan starts with one condition and a script, so a partial load would show. In the stream
    // that lacks its last byte the condition is whole, and appending it before the script has been
    // read would leave two conditions here.
    SingleCon kept = condition(2, 28, 1, line(2, 0), {line(4, 0, 0.2)}, 20260301, "kept");
    s.AddSingleCon(kept);
    QString script = "before";
    s.PutPlanScript(script);
    EXPECT_FALSE(load(s, c.bytes));
    ASSERT_EQ(s.m_curPlans.myCons.size(), 1);
    EXPECT_EQ(s.m_curPlans.myCons[0].strText, "kept");
    EXPECT_EQ(s.GetPlanScript(), "before");
  }
  // Exactly 30 conditions are taken.
  Bytes thirty;
  thirty.i32(30);
  for (int i = 0; i < 30; ++i)
    conditionBytes(thirty);
  thirty.null();
  MyStrategy s(nullptr);
  EXPECT_TRUE(load(s, thirty.b));
  EXPECT_EQ(s.m_curPlans.myCons.size(), 30);
}

TEST(StrategyPlanStream, AStreamWithoutDeviceIsRefused) {
  MyStrategy s(nullptr);
  QDataStream nothing;
  EXPECT_FALSE(s.SLPlan(nothing));
}

TEST(StrategyPlan, RankingRegistrationsFollowDeletions) {
  auto plan = [] {
    auto s = std::make_unique<MyStrategy>(nullptr);
    // Operators 4, 5 and 3 rank and operator 1 does not, so IsSort registers conditions 0, 2 and
    // 3.
    const int ops[] = {4, 1, 5, 3};
    for (int i = 0; i < 4; ++i) {
      SingleCon c = condition(2, i, ops[i], line(2, 0), {line(4, 0, 2)}, 20260101, QString::number(i));
      s->AddSingleCon(c);
    }
    EXPECT_TRUE(s->IsSort());
    return s;
  };
  auto s = plan();
  // m_iSort holds positions in the plan and m_aMapSort one map for each of them in the same order.
  // The two must change together, or a map ends up with the wrong condition.
  EXPECT_EQ(s->m_iSort, (std::vector<int16_t>{0, 2, 3}));
  // Condition 1 has no registration, so all three maps stay, but the conditions behind it move
  // down: 2 becomes 1 and 3 becomes 2.
  s->DelSingleCon(1);
  EXPECT_EQ(s->m_iSort, (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(s->m_aMapSort.size(), 3u);

  s = plan();
  s->m_aMapSort[1][1.0] = tagCodeWithMultiNames{};  // the map of condition 2
  s->m_aMapSort[2][7.0] = tagCodeWithMultiNames{};
  // Condition 2 is the second registration, so entry 1 goes from both lists. Condition 3 becomes
  // 2, and its map, marked with the key 7.0, moves from place 2 to place 1.
  s->DelSingleCon(2);
  EXPECT_EQ(s->m_iSort, (std::vector<int16_t>{0, 2}));
  ASSERT_EQ(s->m_aMapSort.size(), 2u);
  EXPECT_EQ(s->m_aMapSort[1].count(7.0), 1u);  // condition 3's map moved up
  EXPECT_EQ(s->m_curPlans.myCons.size(), 3);

  // Out of range: nothing changes.
  s->DelSingleCon(-1);
  s->DelSingleCon(3);
  EXPECT_EQ(s->m_curPlans.myCons.size(), 3);

  // IsSort twice registers every ranking condition twice.
  s = plan();
  // The helper has already called IsSort once, and a call appends without looking for existing
  // entries, so three registrations become six. A caller has to run it once per plan.
  s->IsSort();
  EXPECT_EQ(s->m_iSort.size(), 6u);
  EXPECT_EQ(s->m_aMapSort.size(), 6u);

  // Removing the last registered condition clears the flag.
  MyStrategy one(nullptr);
  SingleCon rank = condition(2, 0, 4, line(2, 0), {line(4, 0, 2)}, 20260101, "r");
  // A registration is just a position, so it can be made before the condition exists. The runs of
  // the engine use this order as well.
  one.AddSortCon(0);
  one.AddSingleCon(rank);
  EXPECT_TRUE(one.HasSortCon());
  // GetConsInfo is false for a plan of ranking conditions alone, as it is for an empty plan, and
  // true once there is a condition that judges a stock by itself.
  EXPECT_FALSE(one.GetConsInfo());
  one.DelSingleCon(0);
  EXPECT_FALSE(one.HasSortCon());
  EXPECT_TRUE(one.m_aMapSort.empty());
}

TEST(StrategyPlan, QueriesOfThePlan) {
  MyStrategy s(nullptr);
  EXPECT_FALSE(s.ParseCalcDate().isValid());
  EXPECT_FALSE(s.needDownload());
  EXPECT_FALSE(s.GetConsInfo());
  SingleCon a = condition(2, 28, 1, line(2, 0), {line(4, 0, 0.2)}, 20260303, "2026-03-03 每股收益大于0.2元");
  SingleCon b = condition(2, 0, 1, line(2, 0), {line(4, 0, 1)}, 20260309, "b");
  s.AddSingleCon(a);
  s.AddSingleCon(b);
  // The plan is dated by its latest condition: of 3 and 9 March it takes the 9th, at midnight.
  EXPECT_EQ(s.ParseCalcDate(), QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
  EXPECT_FALSE(s.needDownload());
  EXPECT_FALSE(s.m_bNeedDown);
  EXPECT_TRUE(s.GetConsInfo());
  QString same = "2026-03-03 每股收益大于0.2元";
  QString spaced = "2026-03-03  每股收益大于0.2元";
  EXPECT_TRUE(s.CompCurCon(same));
  // Texts are compared character by character, so one additional space makes a different
  // condition.
  EXPECT_FALSE(s.CompCurCon(spaced));
  QStringList texts = {"old"};
  s.GetListStrings(texts);
  EXPECT_EQ(texts, (QStringList{a.strText, "b"}));

  SingleCon c = condition(0, 0, 6, line(1, 0), {line(1, 1)}, -1, "c");
  s.AddSingleCon(c);
  // Two conditions of kind 2 need no download, and adding one of kind 0 changes the answer. The
  // call also stores the result in m_bNeedDown.
  EXPECT_TRUE(s.needDownload());
  EXPECT_TRUE(s.m_bNeedDown);

  MyStrategy negative(nullptr);
  SingleCon d = condition(2, 0, 1, line(2, 0), {}, -5, "d");
  negative.AddSingleCon(d);
  EXPECT_FALSE(negative.ParseCalcDate().isValid());
  // Without a formula store no condition is valid.
  EXPECT_FALSE(negative.ParsCurCon(0));
  EXPECT_FALSE(negative.ParsCurCon(1));
}

TEST(StrategyPlanDeathTest, BrokenInvariantsStopNamingTheCondition) {
  // In this style the child process starts the test program anew and does not continue from a
  // fork, which matters once a process has more than one thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // InitAllData runs on an empty plan, so the condition added afterwards makes the plan size 1
  // while m_nCon stays 0. Conditions have to be complete before InitAllData.
  EXPECT_DEATH(
      {
        MyStrategy s(nullptr);
        s.InitAllData();
        SingleCon late = condition(2, 0, 1, line(2, 0), {}, 0, "late");
        s.AddSingleCon(late);
        s.ParseType();
      },
      "ParseType: m_nCon == m_curPlans.myCons.size\\(\\)");
  EXPECT_DEATH(
      {
        MyStrategy s(nullptr);
        s.AddSortCon(0);
        s.m_aMapSort.clear();
        s.UnInitAllData();
      },
      "UnInitAllData: m_iSort.size\\(\\) == m_aMapSort.size\\(\\)");
}

TEST(ConditionTables, RowsIdsAndLookups) {
  ASSERT_EQ(g_nCustCon.size(), 68);
  EXPECT_EQ(g_pCleKLine1.size(), 31);
  EXPECT_EQ(g_pCleKLine2.size(), 27);
  EXPECT_EQ(g_pCleKLine3.size(), 35);
  EXPECT_EQ(g_pCleKLine4.size(), 28);
  const CustCon* profit = FindCustCon(33);
  ASSERT_NE(profit, nullptr);
  EXPECT_EQ(profit->name, "税后利益");
  EXPECT_EQ(profit->unit, "千元");
  EXPECT_EQ(FindCustCon(32)->name, "利益总额");
  EXPECT_EQ(FindCustCon(52)->name, "量比");
  EXPECT_EQ(FindCustCon(52)->unit, "倍");
  EXPECT_TRUE(FindCustCon(29)->unit.isEmpty());
  // Rows 15 and 30 carry the same name, so a lookup has to go by id. Ids also have gaps, which is
  // why id 84 sits in row 67, the last of 68.
  EXPECT_EQ(CustConIndex(15), 15);
  EXPECT_EQ(CustConIndex(30), 30);
  EXPECT_EQ(g_nCustCon[15].name, g_nCustCon[30].name);
  EXPECT_EQ(CustConIndex(84), 67);
  for (int missing : {35, 39, 49, 53, 59, 66, 69, -1, 200})
    EXPECT_EQ(FindCustCon(missing), nullptr) << missing;
  int classes[3] = {};
  // The class serves directly as an index, so it must be 0, 1 or 2. The three tallies add up to 35
  // + 12 + 21 = 68, the whole table.
  for (const CustCon& c : g_nCustCon)
    ++classes[c.cls];
  EXPECT_EQ(classes[0], 35);
  EXPECT_EQ(classes[1], 12);
  EXPECT_EQ(classes[2], 21);

  const CleKLine* steep = FindCleKLine(214);
  ASSERT_NE(steep, nullptr);
  EXPECT_EQ(steep->name, "高档急升三大阳");
  EXPECT_EQ(steep->id, 84);
  EXPECT_EQ(steep->trend, 27);
  EXPECT_EQ(FindCleKLine(0)->id, 4);
  EXPECT_EQ(FindCleKLine(327)->id, 135);
  EXPECT_EQ(FindCleKLine(218)->name, "高档弃吊劲线");
  EXPECT_EQ(FindCleKLine(230)->name, "高档阳孕吊颈线");
  // The first four are the first code past each table, after 31, 27, 35 and 28 rows; 400 names a
  // fifth table.
  for (int none : {31, 127, 235, 328, 400, -1})
    EXPECT_EQ(FindCleKLine(none), nullptr) << none;
  EXPECT_EQ(CleKLineGroupName(2), "高出定式");
  EXPECT_TRUE(CleKLineGroupName(4).isEmpty());
  // Pattern ids stay in 4-135 and rise within each table.
  for (const QVector<CleKLine>* t : {&g_pCleKLine1, &g_pCleKLine2, &g_pCleKLine3, &g_pCleKLine4}) {
    for (int i = 0; i < t->size(); ++i) {
      EXPECT_GE((*t)[i].id, 4);
      EXPECT_LE((*t)[i].id, 135);
      if (i > 0) {
        EXPECT_GT((*t)[i].id, (*t)[i - 1].id);
      }
    }
  }
}
