// The condition catalogue and its choice dialog: the groups in catalogue
// order, the entries a lookup gives back, and what the dialog lists and
// returns.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "quote/strategy/condition_tables.h"
#include "quote/strategy/cwxg_cond.h"
#include "testing/dialog_responder.h"

using Orvex::CCwxgCond;
using Orvex::g_yzCond;
using Orvex::SelCondData;

namespace {

// One expected stretch of the catalogue: neighbouring records that share a group number. The
// stretches listed below add up to 91, the size the first test asks for.
struct GroupRun {
  int group;
  int entries;
};

// The groups in catalogue order with their number of ranges.
const GroupRun kGroups[] = {{28, 5}, {25, 4}, {26, 4}, {27, 4}, {9, 5},  {8, 5},  {1, 4},
                            {7, 5},  {0, 4},  {34, 4}, {50, 5}, {16, 5}, {17, 5}, {18, 5},
                            {19, 5}, {22, 5}, {40, 4}, {47, 5}, {51, 4}, {52, 4}};

// One cursor, at, runs through the whole catalogue while the outer loop goes group by group, so a
// misplaced, extra or dropped range shows as a wrong group from that entry on. With the first two
// runs, entries 0 to 4 must be group 28 and entries 5 to 8 group 25.
TEST(ConditionCatalogue, GroupsAreContiguousInCatalogueOrder) {
  // This has to be fatal: the loops index up to entry 90 and would run past the end of a shorter
  // catalogue.
  ASSERT_EQ(g_yzCond.size(), 91);
  int at = 0;
  for (const GroupRun& run : kGroups) {
    for (int i = 0; i < run.entries; ++i, ++at)
      ASSERT_EQ(g_yzCond[at].group, run.group) << "entry " << at;
    // Every group names a data item the condition texts can show.
    EXPECT_NE(Orvex::FindCustCon(run.group), nullptr) << run.group;
  }
  EXPECT_EQ(at, g_yzCond.size());
}

TEST(ConditionCatalogue, BoundsAreNumbersAndRangesAreOrdered) {
  for (const SelCondData& e : g_yzCond) {
    bool lowerOk = true, upperOk = true;
    const double lower = e.lower.toDouble(&lowerOk);
    const double upper = e.upper.toDouble(&upperOk);
    EXPECT_TRUE(!e.lower.isEmpty() || !e.upper.isEmpty()) << e.text.toStdString();
    EXPECT_TRUE(e.lower.isEmpty() || lowerOk) << e.text.toStdString();
    EXPECT_TRUE(e.upper.isEmpty() || upperOk) << e.text.toStdString();
    // Only closed ranges are compared. In the open range below -5 the empty lower bound parses as
    // 0, and 0 < -5 would fail.
    if (!e.lower.isEmpty() && !e.upper.isEmpty()) {
      EXPECT_LT(lower, upper) << e.text.toStdString();
    }
  }
}

// The index counts inside the group. Bounds are held in the entry's own unit, not in that of its
// text: 10亿 in 千元 is 1000000, and 300亿 in 万元 is 3000000.
TEST(ConditionCatalogue, LookupGivesTheEntryBack) {
  struct Case {
    int group, index;
    const char *text, *lower, *upper, *unit;
  };
  const Case cases[] = {
      {16, 4, "大于100亿", "10000000", "", "千元"}, {28, 1, "0.2~0.5元", "0.2", "0.5", "元"},
      {28, 4, "大于2元", "2", "", "元"},            {9, 0, "小于50亿", "", "5000000", "千元"},
      {47, 0, "跌幅大于5%", "", "-5", "%"},         {47, 3, "涨幅5%~9.5%", "5", "9.5", "%"},
      {50, 0, "小于0", "", "0", ""},                {52, 3, "大于5", "5", "", ""},
      {22, 2, "10~50亿", "1000000", "5000000", "千元"}, {0, 3, "大于10亿", "100000", "", "万股"},
      {8, 4, "大于300亿", "3000000", "", "万元"},
  };
  for (const Case& c : cases) {
    SelCondData out;
    CCwxgCond::GetSelCond(2, c.group, c.index, out);
    EXPECT_EQ(out.group, c.group);
    EXPECT_EQ(out.text, QString::fromUtf8(c.text)) << c.group << "/" << c.index;
    EXPECT_EQ(out.lower, QString::fromUtf8(c.lower)) << c.text;
    EXPECT_EQ(out.upper, QString::fromUtf8(c.upper)) << c.text;
    EXPECT_EQ(out.unit, QString::fromUtf8(c.unit)) << c.text;
  }
}

// Index 4 is one past the end of groups 0 and 52, which have four ranges each. In group 0 a plain
// offset into the table would land on the first range of group 34 instead.
TEST(ConditionCatalogue, LookupOutsideTheCatalogueLeavesTheEntryAsItWas) {
  const SelCondData before{7, "keep", "1", "2", "u"};
  for (auto [group, index] : {std::pair{99, 0}, {-1, 0}, {0, 4}, {52, 4}, {28, -1}}) {
    SelCondData out = before;
    CCwxgCond::GetSelCond(2, group, index, out);
    EXPECT_EQ(out.group, 7) << group << "/" << index;
    EXPECT_EQ(out.text, QStringLiteral("keep"));
    EXPECT_EQ(out.upper, QStringLiteral("2"));
  }
}

TEST(ConditionDialog, ListsTheGroupsRangesInOrder) {
  CCwxgCond dialog;
  dialog.InitData(2, 47);
  QStringList listed;
  for (int i = 0; i < dialog.form().selCond->count(); ++i)
    listed << dialog.form().selCond->itemText(i);
  EXPECT_EQ(listed, QStringList({"跌幅大于5%", "跌幅5%~0%", "涨幅0%~5%", "涨幅5%~9.5%", "涨幅大于9.5%"}));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.size(), QSize(220, 165));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("请选择条件"));

  CCwxgCond shares;
  shares.InitData(2, 0);
  EXPECT_EQ(shares.form().selCond->count(), 4);
  EXPECT_EQ(shares.form().selCond->itemText(0), QStringLiteral("小于2亿"));
}

// The action is handed over before exec, because exec returns only once the dialog is closed.
TEST(ConditionDialog, OkAcceptsWithTheChosenRange) {
  orvex::testing::DialogResponder responder;
  CCwxgCond dialog;
  dialog.InitData(2, 28);
  responder.act([](QDialog* shown) {
    auto* d = qobject_cast<CCwxgCond*>(shown);
    ASSERT_NE(d, nullptr);
    d->form().selCond->setCurrentIndex(2);
    d->form().btnOK->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosenIndex(), 2);
  EXPECT_EQ(dialog.chosenText(), QStringLiteral("0.5~1元"));
}

TEST(ConditionDialog, AnUnknownGroupListsNothingAndOkDoesNothing) {
  orvex::testing::DialogResponder responder;
  CCwxgCond dialog;
  dialog.InitData(2, 99);
  EXPECT_EQ(dialog.form().selCond->count(), 0);
  bool stayedOpen = false;
  responder.act([&stayedOpen](QDialog* shown) {
    auto* d = qobject_cast<CCwxgCond*>(shown);
    ASSERT_NE(d, nullptr);
    d->form().btnOK->click();
    // result() is 0 for a rejected dialog as well as for an open one, so visibility is needed to
    // tell that OK left it open.
    stayedOpen = d->isVisible() && d->result() == 0;
    d->reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dialog.chosenIndex(), -1);
  EXPECT_TRUE(dialog.chosenText().isEmpty());
}

}  // namespace
