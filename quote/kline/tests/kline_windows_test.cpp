// The K-line chart's indicator windows: their count, formulas put into
// them, the all-formulas dialog, deleting the selection, the trading
// system and colour K-line of the main window and special groups.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>
#include <tinyxml.h>

#include <functional>

#include "formula/compiler/selfface.h"
#include "quote/chart/formula_list_dialog.h"
#include "quote/chart/formula_list_form.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/allocation_watch.h"
#include "testing/dialog_responder.h"
#include "testing/menu_responder.h"
#include "testing/wait.h"

using namespace Orvex;

namespace {

// Drives a chart of 600000 through its window commands and reads back the window count, the
// formula codes, the heights and the selection. SetUp stores the formulas and the layout first and
// only then makes the chart, so a test starts with three windows holding MA2, VOL and MACD. The
// stored layout and the formula records lie outside the chart: a test that makes another chart
// keeps what it wrote there, and flag bits set on a record are cleared again by the test that set
// them. Answers to modal dialogs and menus are queued before the command that opens them, because
// the command does not return while they are open.
class KLineWindows : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    // Both formulas have to be in their sets before the lookups below, which turn the names into
    // the record numbers the tests pass on. Set 2 holds the trading system, set 3 the colour
    // K-line.
    addFormulaToSet(2, "EXPA", "ENTERLONG:C>O;EXITLONG:C<O;");
    addFormulaToSet(3, "KCOL", "X:C>O;");
    char e[] = "EXPA", k[] = "KCOL";
    expert = face().GetIndexNo(2, e);
    colourK = face().GetIndexNo(3, k);
    context->zbWinNum(0) = 3;
    context->zbMain(0) = IndicatorEntry{"MA2", 0};
    const char* favs[] = {"VOL", "MACD", "DMI", "KDJ", "SUB"};
    // Entry i belongs to window i + 1, as window 0 takes its formula from zbMain: VOL goes to
    // window 1, MACD to window 2 and DMI to window 3 once there are four windows.
    for (int i = 0; i < 5; ++i)
      context->zbFav(0, i) = IndicatorEntry{favs[i], 0};
    make(2);
    show(1, "600000");
  }
  std::vector<double> ratios(int n) const { return std::vector<double>(kline->ratios, kline->ratios + n); }
  // Counts the objects of one window that answer to a formula of the given set. Objects whose
  // type() is not 0 become null and are left out, so the cast is made only for formula objects.
  // The numbers looked up are those SetUp stored for sets 2 and 3.
  int objectsOf(int region, OBJECT_TYPE set) const {
    int n = 0;
    const ChartRegion& r = kline->regions[region];
    for (int j = 0; j < r.objectCount; ++j) {
      auto* f = r.objects[j]->type() == 0 ? static_cast<CChartSelfIndexObject*>(r.objects[j]) : nullptr;
      n += f && f->locateObject(set, set == 2 ? expert : set == 3 ? colourK : -2) ? 1 : 0;
    }
    return n;
  }
  // Answers the all-formulas dialog with the row of `code`.
  void pick(orvex::testing::DialogResponder& responder, const char* code) {
    // The lambda keeps the pointer and not the text, so `code` must outlive the dialog; the tests
    // pass literals. If no row matches, the current cell stays as the dialog set it and OnOk still
    // runs.
    responder.act([code](QDialog* d) {
      auto* dialog = qobject_cast<CAllZSDlg*>(d);
      ASSERT_NE(dialog, nullptr);
      QTableWidget* table = dialog->form()->tableZb;
      for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text() == QLatin1String(code))
          table->setCurrentCell(row, 0);
      dialog->OnOk();
    });
  }
  // Sets the selection fields directly instead of clicking. Both indices must name an existing
  // object, as nothing is checked here. The pointer is returned so that a caller can later look
  // for it among the remaining objects.
  IChartObject* select(int region, int object) {
    kline->selectedObject = kline->regions[region].objects[object];
    kline->selectedObjectRegion = int16_t(region);
    return kline->selectedObject;
  }

  int expert = -1, colourK = -1;
};

TEST_F(KLineWindows, CountsStayWithinOneToTwelveAndResetTheHeights) {
  ASSERT_EQ(kline->regionCount, 3);
  EXPECT_EQ(ratios(3), std::vector<double>({0.5, 0.25, 0.25}));
  struct Case {
    bool add;
    // The last two steps start at the limits: adding to twelve and taking from one leave the count
    // as it is, yet the heights and the zoom must still be reset.
    int from, to;
  } steps[] = {{true, 3, 4}, {false, 4, 3}, {true, 12, 12}, {false, 1, 1}};
  for (const Case& c : steps) {
    SCOPED_TRACE(c.from);
    kline->OnSelNum(c.from);
    // Values no reset would leave behind, so the checks below fail if the command skips the reset.
    kline->ratios[0] = 0.9;
    kline->doubleClickZoom = 1;
    if (c.add)
      kline->OnWindowAdd();
    else
      kline->OnWindowDec();
    EXPECT_EQ(kline->regionCount, c.to);
    // The main window weighs two shares and a sub-window one, so with n windows it gets 2 / (n +
    // 1): 0.4 for four windows, 0.5 for three and the full height for one.
    EXPECT_DOUBLE_EQ(kline->ratios[0], 2.0 / (c.to + 1));
    EXPECT_EQ(kline->doubleClickZoom, 0);
    EXPECT_EQ(context->zbWinNum(0), c.to) << "the market's count follows";
  }
  // Counts from outside are clamped, nothing beyond the records is
  // touched.
  kline->OnSelNum(40);
  EXPECT_EQ(kline->regionCount, 12);
  // Index 12 is the record just after the twelfth window; it must still be empty after a request
  // for 40.
  EXPECT_EQ(kline->regions[12].objectCount, 0);
  kline->OnSelNum(-3);
  EXPECT_EQ(kline->regionCount, 1);
  // With one window left, only the main window can be the selected one.
  EXPECT_EQ(kline->selectedRegion, 0);
  kline->OnSelNum(3);
  EXPECT_EQ(ratios(3), std::vector<double>({0.5, 0.25, 0.25}));
}

TEST_F(KLineWindows, FewerWindowsAndBackBringTheLayoutsEntries) {
  kline->OnSelNum(4);
  EXPECT_EQ(kcodes(2), QStringList{"MACD"});
  EXPECT_EQ(kcodes(3), QStringList{"DMI"});
  kline->OnSelNum(2);
  EXPECT_EQ(kline->regions[2].objectCount, 0);
  EXPECT_EQ(kline->regions[3].objectCount, 0);
  // Changed while window 3 does not exist: index 2 is that window's entry. Going back to four
  // windows must read the layout again and show KDJ, not the DMI it held before.
  context->zbFav(0, 2) = IndicatorEntry{"KDJ", 0};
  kline->OnSelNum(4);
  EXPECT_EQ(kcodes(2), QStringList{"MACD"});
  EXPECT_EQ(kcodes(3), QStringList{"KDJ"});
  // The new windows' formulas are calculated at once.
  auto* kdj = static_cast<CChartSelfIndexObject*>(kline->regions[3].objects[0]);
  EXPECT_FALSE(values(*kdj, 0, kline->itemCount).empty());
}

TEST_F(KLineWindows, CompactAndEmbeddedStylesKeepTheirCount) {
  for (const int style : {3, 6}) {
    SCOPED_TRACE(style);
    make(style);
    show(1, "600000", false);
    // Four windows are asked for, but these two styles stay at two.
    kline->OnSelNum(4);
    EXPECT_EQ(kline->regionCount, 2);
  }
  // Sets the stored count apart from the four windows requested next, so a style 4 chart writing
  // its count back would be noticed.
  context->zbWinNum(0) = 3;
  make(4);
  show(1, "600000", false);
  kline->OnSelNum(4);
  EXPECT_EQ(kline->regionCount, 4);
  EXPECT_EQ(context->zbWinNum(0), 3) << "style 4 keeps the market's count";
  // The similar-K chart shows one window for every stock and leaves the
  // market's count alone.
  make(5);
  show(1, "600036", false);
  EXPECT_EQ(kline->regionCount, 1);
  EXPECT_EQ(context->zbWinNum(0), 3);
}

TEST_F(KLineWindows, AFormulaGoesWhereItsKindAndTheCountSay) {
  const int macd = indexOf("MACD"), ma = indexOf("MA");
  // Two or more windows: a number beyond them means the selected one.
  kline->OnSelNum(2);
  kline->selectedRegion = 1;
  kline->selectedBar = 7;
  // Window numbers passed here start at 1, so 3 means index 2, which two windows do not have; MACD
  // therefore lands in the selected window 1. The bar selection set above must be dropped as well.
  kline->OnChangeZB(OBJECT_TYPE(0), macd, 3);
  EXPECT_EQ(kline->regionCount, 2);
  EXPECT_EQ(kcodes(1), QStringList{"MACD"});
  EXPECT_EQ(kline->selectedBar, -1);
  // One window: window 3 makes three first.
  kline->OnSelNum(1);
  kline->OnChangeZB(OBJECT_TYPE(0), macd, 3);
  EXPECT_EQ(kline->regionCount, 3);
  EXPECT_EQ(kcodes(2), QStringList{"MACD"});
  // One window and no number: two windows, the second selected.
  kline->OnSelNum(1);
  // Zero stands for no window number.
  kline->OnChangeZB(OBJECT_TYPE(0), indexOf("SUB"), 0);
  EXPECT_EQ(kline->regionCount, 2);
  EXPECT_EQ(kline->selectedRegion, 1);
  EXPECT_EQ(kcodes(1), QStringList{"SUB"});
  // A main-window formula asked for window 3 goes to the main window; a
  // second request takes it off.
  ASSERT_TRUE(kline->isMainZB(OBJECT_TYPE(0), ma));
  ASSERT_FALSE(kline->isMainZB(OBJECT_TYPE(0), macd));
  ASSERT_TRUE(kline->isMainZB(OBJECT_TYPE(2), expert));
  kline->OnChangeZB(OBJECT_TYPE(0), ma, 3);
  EXPECT_TRUE(kcodes(0).contains("MA"));
  EXPECT_FALSE(kcodes(0).contains("MA2"));
  kline->OnChangeZB(OBJECT_TYPE(0), ma, 3);
  EXPECT_FALSE(kcodes(0).contains("MA"));
  // The search covers what the windows show, not the formula set: MA exists as a formula but was
  // just taken off, so it is not found.
  EXPECT_TRUE(kline->OnFindZB(OBJECT_TYPE(0), "SUB"));
  EXPECT_FALSE(kline->OnFindZB(OBJECT_TYPE(0), "MA"));
  EXPECT_FALSE(kline->OnFindZB(OBJECT_TYPE(0), "NOSUCH"));
}

TEST_F(KLineWindows, DeletingTheSelectionResetsTheAxisAndTheHeights) {
  // The trading system is added as the last object of the main window; the second case below
  // relies on that when it picks objectCount - 1.
  kline->OnChangeZS(1, expert);
  ASSERT_EQ(objectsOf(0, OBJECT_TYPE(2)), 1);
  ASSERT_NE(kline->expertInfo.object, nullptr);
  struct Case {
    const char* what;
    // A function rather than a pointer, so the object is looked up when its case runs, after the
    // earlier deletion.
    std::function<IChartObject*()> choose;
  } cases[] = {
      {"a sub-window indicator", [&] { return select(2, 0); }},
      {"the trading system", [&] { return select(0, kline->regions[0].objectCount - 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kline->axisMode = 1;
    kline->ratios[0] = 0.9;
    IChartObject* chosen = c.choose();
    const int region = kline->selectedObjectRegion, before = kline->regions[region].objectCount;
    kline->OnCommandDelZb();
    EXPECT_EQ(kline->regions[region].objectCount, before - 1);
    EXPECT_EQ(kline->axisMode, 3);
    // The heights are still those of three windows: deleting an indicator empties its window but
    // does not remove it.
    EXPECT_EQ(ratios(3), std::vector<double>({0.5, 0.25, 0.25}));
    EXPECT_EQ(kline->selectedObject, nullptr);
    EXPECT_EQ(kline->selfLineIndex, -1);
    // The deleted object's pointer is only compared with the remaining ones and must not be
    // dereferenced.
    for (int j = 0; j < kline->regions[region].objectCount; ++j)
      EXPECT_NE(kline->regions[region].objects[j], chosen);
  }
  EXPECT_EQ(kline->expertInfo.object, nullptr);
  EXPECT_TRUE(kline->expertInfo.title.isEmpty());
  // A drawn line selected beside an indicator goes instead of it.
  QVector<DRAWLINE>& lines = context->config().getAllDrawLineData();
  lines.clear();
  lines.append(DRAWLINE{});
  select(1, 0);
  kline->selfLineIndex = 0;
  kline->axisMode = 1;
  kline->OnCommandDelZb();
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(kline->regions[1].objectCount, 1);
  EXPECT_EQ(kline->axisMode, 1);
  EXPECT_EQ(kline->selfLineIndex, -1);
  // Nothing selected: nothing happens.
  kline->selectedObject = nullptr;
  kline->axisMode = 1;
  kline->OnCommandDelZb();
  EXPECT_EQ(kline->axisMode, 1);
}

TEST_F(KLineWindows, TheAllFormulasDialogRefusesInvalidFormulasAndRenewsTheShownOne) {
  orvex::testing::DialogResponder responder;
  // Cancelled: nothing.
  responder.answer(QDialog::Rejected);
  kline->SelectMany(2);
  EXPECT_EQ(objectsOf(0, OBJECT_TYPE(2)), 0);

  SelfIndex* record = face().GetIndexInfo(2, expert);
  ASSERT_NE(record, nullptr);
  // With bit 0x40 set the dialog treats the formula as invalid. The record is shared, so the bit
  // is cleared again before the next pick.
  record->ndelstatus |= 0x40;
  pick(responder, "EXPA");
  responder.answer(QMessageBox::Ok);
  kline->SelectMany(2);
  // Three dialogs so far: the cancelled list, the list with EXPA picked and the message refusing
  // it.
  ASSERT_EQ(responder.seen().size(), 3);
  EXPECT_EQ(responder.seen().last().text, QStringLiteral("您的公式不合法，请换其他公式!"));
  EXPECT_EQ(objectsOf(0, OBJECT_TYPE(2)), 0);
  record->ndelstatus &= ~0x40;

  pick(responder, "EXPA");
  kline->SelectMany(2);
  ASSERT_EQ(objectsOf(0, OBJECT_TYPE(2)), 1);
  const IChartObject* first = kline->expertInfo.object;
  ASSERT_NE(first, nullptr);
  {
    // The new object may be given the freed one's address: watch the free.
    orvex::testing::FreeWatch watch(first);
    pick(responder, "EXPA");
    kline->SelectMany(2);
    EXPECT_EQ(objectsOf(0, OBJECT_TYPE(2)), 1);
    EXPECT_NE(kline->expertInfo.object, nullptr);
    if (orvex::testing::FreeWatch::available())
      EXPECT_TRUE(watch.freed()) << "a fresh object of the same formula";
    else
      EXPECT_NE(kline->expertInfo.object, first) << "a fresh object of the same formula";
  }

  // Set 0 lists the formulas drawn over the prices; one goes to the main
  // window.
  kline->selectedRegion = 2;
  // Window 2 is selected, yet MA has to go to the main window and leave MACD where it is.
  pick(responder, "MA");
  kline->SelectMany(0);
  EXPECT_TRUE(kcodes(0).contains("MA"));
  EXPECT_EQ(kcodes(2), QStringList{"MACD"});
}

TEST_F(KLineWindows, IndicationsComeAndGoTogether) {
  kline->OnChangeZS(1, expert);
  // The kind is not the set number: kind 1 takes a record of set 2, kind 2 one of set 3.
  kline->OnChangeZS(2, colourK);
  EXPECT_EQ(objectsOf(0, OBJECT_TYPE(2)), 1);
  EXPECT_EQ(objectsOf(0, OBJECT_TYPE(3)), 1);
  EXPECT_TRUE(kline->colourKOn);
  // An invalid trading system is refused silently; the colour K-line is
  // not checked.
  face().GetIndexInfo(2, expert)->ndelstatus |= 0x40;
  // Takes off both indications, which is why the colour K-line is gone below although only the
  // trading system is asked for again.
  kline->DelZs();
  kline->OnChangeZS(1, expert);
  EXPECT_EQ(objectsOf(0, OBJECT_TYPE(2)), 0);
  face().GetIndexInfo(2, expert)->ndelstatus &= ~0x40;
  EXPECT_EQ(objectsOf(0, OBJECT_TYPE(3)), 0);
  EXPECT_FALSE(kline->colourKOn);
  EXPECT_EQ(kline->colourKInfo.object, nullptr);
  // Unknown kinds and records change nothing.
  const QStringList before = kcodes(0);
  kline->OnChangeZS(7, expert);
  kline->OnChangeZS(2, 9999);
  EXPECT_EQ(kcodes(0), before);
}

TEST_F(KLineWindows, SpecialGroupsLayOutPickOrDoNothing) {
  TiXmlDocument doc;
  // One group for each path: several formulas to lay out, a single key to pick, a key without a
  // formula, a list with one formula, and a type that gets no label on the bar.
  doc.Parse(R"(<config><menu sel="1" title="m"/><web/><rights active="" notice=""/><special>
      <zh title="默认指标" type="zb"><zb name="MA"/><zb name="VOL"/><zb name="MACD"/></zh>
      <zh title="单个" type="zb" key="KDJ"/>
      <zh title="无此指标" type="zb" key="NOSUCH"/>
      <zh title="一组" type="zb"><zb name="DMI"/></zh>
      <zh title="隐藏" type="special" key="SUB"/>
    </special></config>)");
  ASSERT_TRUE(context->config().loadAddrConfig(doc.RootElement()));
  kline->InitSwitch();
  const QStringList bar = labels(kline->indicatorBar);
  EXPECT_TRUE(bar.contains("单个") && bar.contains("默认指标"));
  EXPECT_FALSE(bar.contains("隐藏"));

  kline->OnSelNum(2);
  // The group lists three formulas, so two windows become three; the first formula replaces MA2 in
  // the main window and the others fill the windows below in order.
  EXPECT_TRUE(kline->ChangeToSpecialZB("默认指标"));
  EXPECT_EQ(kline->regionCount, 3);
  EXPECT_TRUE(kcodes(0).contains("MA"));
  EXPECT_FALSE(kcodes(0).contains("MA2"));
  EXPECT_EQ(kcodes(1), QStringList{"VOL"});
  EXPECT_EQ(kcodes(2), QStringList{"MACD"});

  kline->selectedRegion = 1;
  // The result does not tell whether something changed: this call returns false although KDJ was
  // put into the selected window, while the unknown key further down returns true and changes
  // nothing.
  EXPECT_FALSE(kline->ChangeToSpecialZB("单个"));
  EXPECT_EQ(kcodes(1), QStringList{"KDJ"});

  const QStringList before[] = {kcodes(0), kcodes(1), kcodes(2)};
  EXPECT_FALSE(kline->ChangeToSpecialZB("一组"));
  EXPECT_TRUE(kline->ChangeToSpecialZB("无此指标"));
  EXPECT_FALSE(kline->ChangeToSpecialZB("没有的组"));
  EXPECT_TRUE(kline->ChangeToZBZH({}));
  EXPECT_EQ(kline->regionCount, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(kcodes(i), before[i]) << i;
}

TEST_F(KLineWindows, TheCountMenuSitsAboveTheBarAndChecksTheCount) {
  kline->host()->show();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->host()->isVisible(); }));
  orvex::testing::MenuResponder menus;
  QStringList shortcuts;
  QPoint at, expected;
  // Shortcuts and position are read while the menu exists and copied out, to be checked once the
  // command has returned.
  menus.inspect([&](QMenu* menu) {
    for (QAction* a : menu->actions())
      shortcuts << a->shortcut().toString();
    const QRectF item = kline->indicatorBar->GetCurItemRect();
    // The menu's lower edge ends two pixels above the current item: with the item's top at 300 and
    // a menu 200 high, it starts at 98 in the bar's coordinates.
    expected = kline->indicatorBar->mapToGlobal(QPoint(qRound(item.left()), qRound(item.top() - (menu->sizeHint().height() + 2))));
    at = menu->pos();
  });
  menus.choose({"五个窗口"});
  kline->OnMenuWindowZh();
  ASSERT_EQ(menus.seen().size(), 1);
  const auto& seen = menus.seen().first();
  EXPECT_EQ(seen.texts().mid(0, 3), QStringList({"新增窗口", "减少窗口", "一个窗口"}));
  EXPECT_EQ(seen.texts().last(), QStringLiteral("十二个窗口"));
  EXPECT_EQ(shortcuts.mid(0, 3), QStringList({"Alt+A", "Alt+D", "Alt+1"}));
  // Two commands precede the counts, so n windows stand at index n + 1: nine at 10, and three at 4
  // in the check below.
  EXPECT_EQ(shortcuts.at(10), QStringLiteral("Alt+9"));
  EXPECT_TRUE(seen.entries[4].checked) << "three windows";
  EXPECT_FALSE(seen.entries[3].checked);
  EXPECT_EQ(at, expected);
  // Lets the event loop run before the count is read, so that the chosen entry can take effect.
  orvex::testing::settle(50);
  EXPECT_EQ(kline->regionCount, 5);
}

TEST_F(KLineWindows, InsertingAWindowMovesTheOnesBelow) {
  kline->InsertZB(1, OBJECT_TYPE(0), indexOf("SUB"));
  EXPECT_EQ(kline->regionCount, 4);
  EXPECT_EQ(kcodes(1), QStringList{"SUB"});
  EXPECT_EQ(kcodes(2), QStringList{"VOL"});
  EXPECT_EQ(kcodes(3), QStringList{"MACD"});
  EXPECT_EQ(kline->selectedRegion, 1);
  EXPECT_EQ(context->zbWinNum(0), 4);
  // Refused: the main window's place, past the end, a formula that is not
  // made; nothing moves.
  kline->InsertZB(0, OBJECT_TYPE(0), indexOf("SUB"));
  // With four windows, 6 lies beyond the last one; -1 in the next call names no formula record.
  kline->InsertZB(6, OBJECT_TYPE(0), indexOf("SUB"));
  kline->InsertZB(2, OBJECT_TYPE(0), -1);
  EXPECT_EQ(kline->regionCount, 4);
  EXPECT_EQ(kcodes(2), QStringList{"VOL"});
}

TEST_F(KLineWindows, FormulaEditsRecalculateAndNamesFindTheirFormula) {
  kline->selectedRegion = 2;
  char name[] = "SUB";
  kline->ChangeZB(name);
  EXPECT_EQ(kcodes(2), QStringList{"SUB"});
  // Records flagged as hidden from the name search are passed over.
  face().GetIndexInfo(0, indexOf("DMI"))->ndelstatus |= 0x80;
  char dmi[] = "DMI";
  // No window is named, so the formula goes to the selected window 2; as DMI is passed over, SUB
  // stays there.
  kline->ChangeZB(dmi);
  face().GetIndexInfo(0, indexOf("DMI"))->ndelstatus &= ~0x80;
  EXPECT_EQ(kcodes(2), QStringList{"SUB"});

  editFormula(0, "SUB", "S:C-O+100;");
  auto* sub = static_cast<CChartSelfIndexObject*>(kline->regions[2].objects[0]);
  // The object is fetched before this call and read after it, so the edit must recalculate the
  // existing object and not replace it.
  kline->OnAfterFormula();
  const std::vector<double> v = values(*sub, 0, kline->itemCount);
  ASSERT_FALSE(v.empty());
  // For a last bar that opens at 10.00 and closes at 10.20 the edited formula gives 100.20.
  EXPECT_DOUBLE_EQ(v.back(), kline->bars[kline->itemCount - 1].close - kline->bars[kline->itemCount - 1].open + 100);
}

}  // namespace
