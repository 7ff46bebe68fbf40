// The branch-office file's section reader, the picker Chooseyyb and the
// search dialog ShowYYB with its pinyin initials.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "common/controls/caption_bar.h"
#include "testing/damaged_store.h"
#include "testing/dialog_responder.h"
#include "testing/iconv_reference.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/login/chooseyyb.h"
#include "trade/login/first_letter.h"
#include "trade/login/show_yyb.h"
#include "trade/login/yyb_file.h"

namespace {

using orvex::testing::DialogResponder;

// Each test gets a fresh fixture, so folders and recorded boxes do not carry over. The responder
// answers the message boxes, which would otherwise wait for a click and hang the test.
class YybFile : public ::testing::Test {
 protected:
  // Opening with WriteOnly empties an older list first, so a table of cases can call this again
  // and again. The text reaches the disk when `file` goes out of scope, before the caller starts a
  // reader. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
  void write(const QByteArray& text) {
    QDir().mkpath(folders.homeFile("wt"));
    QFile file(folders.homeFile("wt/mv_yyb.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  orvex::testing::TempFolders folders;
  DialogResponder responder;
};

// Entry c has its short name in lower case and entry d has no "hs_branch_no". The picker test
// depends on the first: "YYB" finds BJYYB and SHYYB but not szyyb.
const char kBranches[] =
    "[a]\nyyb_name=北京营业部\nyyb_shortname=BJYYB\nhs_branch_no=1100\n"
    "[b]\nyyb_name=上海营业部\nyyb_shortname=SHYYB\nhs_branch_no=1200\n"
    "[c]\nyyb_name=深圳营业部\nyyb_shortname=szyyb\nhs_branch_no=1300\n"
    "[d]\nyyb_name=Abc1营业部\nyyb_shortname=ABC\n";

// In the first case "[a]" stores nothing because no header came before it, so x, the name and the
// code all land in section 0, and "[b]" then closes that section. In the second case the name 甲 is
// still held when section 1 is stored, which moves its entry in nameToSection from "0" to "1".
TEST_F(YybFile, SectionReaderKeepsItsQuirks) {
  struct Case {
    const char* name;
    const char* file;
    QMap<QString, QString> nameToSection;
    int sections;
    QMap<QString, QString> firstSection;
  } cases[] = {
      {"keys before the first header join section 0", "x=1\n[a]\nyyb_name=甲\nhs_branch_no=7\n[b]\nyyb_name=乙\n",
       {{"甲", "0"}, {"乙", "1"}}, 2, {{"x", "1"}, {"yyb_name", "甲"}, {"hs_branch_no", "7"}}},
      {"a section without a name takes the one before", "[a]\nyyb_name=甲\n[b]\nhs_branch_no=9\n",
       {{"甲", "1"}}, 2, {{"yyb_name", "甲"}}},
      {"equal names: the later section", "[a]\nyyb_name=甲\n[b]\nyyb_name=甲\n", {{"甲", "1"}}, 2,
       {{"yyb_name", "甲"}}},
      {"no header: one section", "yyb_name=甲\nk=v\n\nk2=v2\n", {{"甲", "0"}}, 1,
       {{"yyb_name", "甲"}, {"k", "v"}, {"k2", "v2"}}},
      {"a second = cuts the value", "[a]\nyyb_name=甲=乙\n", {{"甲", "0"}}, 1, {{"yyb_name", "甲"}}},
  };
  for (const Case& c : cases) {
    write(c.file);
    // The reader has to be new for each case. readConfigFile replaces entries but never clears the
    // tables, so the one-section cases would still count the second section of an earlier case.
    zocore::YybSections reader;
    EXPECT_TRUE(reader.readConfigFile(QStringLiteral("mv_yyb.ini"), nullptr)) << c.name;
    EXPECT_EQ(reader.nameToSection, c.nameToSection) << c.name;
    EXPECT_EQ(reader.sections.size(), c.sections) << c.name;
    EXPECT_EQ(reader.sections.value("0"), c.firstSection) << c.name;
  }
}

// Both ways into the list are tried without a file: the reader called directly, then the picker.
// Each must show its own box and still return, with no sections and no rows.
TEST_F(YybFile, MissingFileTellsTheUserAndReadsNothing) {
  responder.answer(QMessageBox::Ok);
  zocore::YybSections reader;
  EXPECT_FALSE(reader.readConfigFile(QStringLiteral("mv_yyb.ini"), nullptr));
  EXPECT_TRUE(reader.sections.isEmpty());
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().at(0).title, "文件缺失");
  EXPECT_EQ(responder.seen().at(0).text, "缺少mv_yyb文件");
  // The folder appears even though nothing was read, because yybFileToRead calls yybFilePath for
  // its mkpath before it looks for the list.
  EXPECT_TRUE(QDir(folders.homeFile("wt")).exists()) << "the folder is made";

  // The picker reads the list while it is being constructed, so the answer to its box has to be
  // waiting before that.
  responder.answer(QMessageBox::Ok);
  Chooseyyb picker(nullptr);
  EXPECT_EQ(picker.findChild<QListWidget*>("listWidget")->count(), 0);
  EXPECT_EQ(responder.seen().size(), 2);
}

QStringList rows(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Which branch list both readers take: the user's copy while this user can
// read it, else the one shipped in the application folder's "wt" (a home
// "wt" that cannot be written gets no copy at start); the box only when
// neither can be read. Rows that restrict the folder or the file hold for
// root too: the guards drop root's file capabilities.
TEST_F(YybFile, UserCopyElseTheShippedList) {
  // InReadOnlyFolder means that no copy exists and none can be made. InClosedFolder and Unreadable
  // have a copy that a guard then puts out of reach, and Folder has a directory under the file's
  // name.
  enum class Own { File, Missing, InReadOnlyFolder, InClosedFolder, Unreadable, Folder };
  enum class Shipped { File, Missing, Folder };
  const QStringList own{"自有营业部"};
  const QStringList shipped{"北京营业部", "上海营业部", "深圳营业部", "Abc1营业部"};
  struct Case {
    const char* name;
    Own own;
    Shipped ship;
    QStringList names;  // empty: the box, on both readers
  } cases[] = {
      {"the user's copy over the shipped one", Own::File, Shipped::File, own},
      {"the user's copy, nothing shipped", Own::File, Shipped::Missing, own},
      {"no copy in a read-only wt: the shipped list", Own::InReadOnlyFolder, Shipped::File, shipped},
      {"no copy: the shipped list", Own::Missing, Shipped::File, shipped},
      {"a copy in a wt nothing in which can be reached: the shipped list", Own::InClosedFolder, Shipped::File,
       shipped},
      {"an unreadable copy: the shipped list", Own::Unreadable, Shipped::File, shipped},
      {"a folder in the copy's place: set aside, the shipped list", Own::Folder, Shipped::File, shipped},
      {"no copy, nothing shipped: the box", Own::Missing, Shipped::Missing, {}},
      {"no copy, a folder shipped: the box", Own::Missing, Shipped::Folder, {}},
      {"an unreadable copy, nothing shipped: the box", Own::Unreadable, Shipped::Missing, {}},
  };
  const QString home = folders.homeFile("wt"), app = folders.appFile("wt");
  const QString ownFile = home + "/mv_yyb.ini";
  const QByteArray ownText = "[x]\nyyb_name=自有营业部\nyyb_shortname=ZY\n";
  for (const Case& c : cases) {
    // Both folders start empty in each case. Otherwise a copy from the case before could be read
    // by mistake, or an item set aside earlier would be counted again.
    QDir(home).removeRecursively();
    QDir(app).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(app)) << c.name;
    if (c.own == Own::Folder) {
      ASSERT_TRUE(QDir().mkpath(ownFile + "/inside")) << c.name;
    }
    // The copy is written before the guards below exist, since a closed folder would refuse it.
    if (c.own == Own::File || c.own == Own::InClosedFolder || c.own == Own::Unreadable) write(ownText);
    if (c.ship == Shipped::File) {
      QFile file(app + "/mv_yyb.ini");
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
      file.write(kBranches);
    }
    if (c.ship == Shipped::Folder) {
      ASSERT_TRUE(QDir().mkpath(app + "/mv_yyb.ini")) << c.name;
    }

    // The responder keeps its record through the whole loop, so the boxes of one case are the
    // growth since this point.
    const int boxesBefore = responder.seen().size();
    // This must be in place before the two readers run, because a box opens inside their calls and
    // waits there for its answer.
    responder.actOnAll([](QDialog* box) { box->done(QMessageBox::Ok); });
    zocore::YybSections reader;
    QStringList picked;
    bool read = false;
    {
      // At most one guard is filled per case. They end with the inner block, so access is back
      // before the copy is read again below and before the next case removes the folders.
      std::optional<orvex::testing::ReadOnlyFolder> readOnly;
      std::optional<orvex::testing::ClosedFolder> closed;
      std::optional<orvex::testing::UnreadableFile> unreadable;
      if (c.own == Own::InReadOnlyFolder) readOnly.emplace(home);
      if (c.own == Own::InClosedFolder) closed.emplace(home);
      if (c.own == Own::Unreadable) unreadable.emplace(ownFile);
      read = reader.readConfigFile(QStringLiteral("mv_yyb.ini"), nullptr);
      // The picker is built while the guard still holds, because its constructor does the reading.
      // Outside the block it would find the copy readable again.
      Chooseyyb picker(nullptr);
      picked = rows(picker.findChild<QListWidget*>("listWidget"));
    }
    const int boxes = responder.seen().size() - boxesBefore;

    QStringList names = reader.nameToSection.keys();
    // A QMap gives its keys in key order while the table lists names in file order, so both sides
    // are sorted before they are compared. The picker's rows are compared unsorted, which also
    // checks that they keep file order.
    QStringList expected = c.names;
    names.sort();
    expected.sort();
    EXPECT_EQ(read, !c.names.isEmpty()) << c.name;
    EXPECT_EQ(names.join('|').toStdString(), expected.join('|').toStdString()) << c.name;
    EXPECT_EQ(picked.join('|').toStdString(), c.names.join('|').toStdString()) << c.name;
    // With neither list readable, the reader and the picker show one box each, which makes 2. A
    // fallback to the shipped list must stay silent.
    EXPECT_EQ(boxes, c.names.isEmpty() ? 2 : 0) << c.name;
    for (int i = boxesBefore; i < responder.seen().size(); ++i)
      EXPECT_EQ(responder.seen().at(i).text, "缺少mv_yyb文件") << c.name;
    if (c.own == Own::Folder) {
      // Two readers ran but only one item was set aside: the first moved the folder away and the
      // second found its place empty.
      EXPECT_EQ(orvex::testing::keptAside(home, "mv_yyb.ini").size(), 1) << c.name;
    } else if (c.own != Own::Missing && c.own != Own::InReadOnlyFolder) {
      QFile file(ownFile);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
      EXPECT_EQ(file.readAll(), ownText) << c.name << ": the user's copy stays as it was";
    }
  }
}

TEST_F(YybFile, PickerFiltersByShortNameLettersOrByName) {
  // This line holds two "=", so the name is cut to 重复 and the picker shows it twice, one row for
  // each "=".
  write(QByteArray(kBranches) + "[e]\nyyb_name=重复=营业部\n");
  Chooseyyb picker(nullptr);
  EXPECT_EQ(picker.size(), QSize(332, 260));
  EXPECT_EQ(picker.windowTitle(), "营业部");
  auto* field = picker.findChild<QLineEdit*>("lineEdit");
  auto* list = picker.findChild<QListWidget*>("listWidget");
  EXPECT_EQ(rows(list), (QStringList{"北京营业部", "上海营业部", "深圳营业部", "Abc1营业部", "重复", "重复"}));
  EXPECT_EQ(list->currentRow(), 0);
  struct Case {
    const char* typed;
    QStringList shown;
  } cases[] = {
      {"bj", {"北京营业部"}},
      {"YYB", {"北京营业部", "上海营业部"}},  // in short-name order
      {"sz", {}},                             // stored in lower case: never found
      {"上海", {"上海营业部"}},
      {"Abc1", {"Abc1营业部"}},
      {"abc1", {}},  // names compare case-sensitively
      {"", {"北京营业部", "上海营业部", "深圳营业部", "Abc1营业部", "重复", "重复"}},
  };
  for (const Case& c : cases) {
    field->setText(QString::fromUtf8(c.typed));
    // The rows are read only after an event of the test's own has reached the field. sendEvent
    // delivers it before returning, so no event loop has to run.
    QEvent poke(QEvent::User);
    QCoreApplication::sendEvent(field, &poke);
    EXPECT_EQ(rows(list), c.shown) << c.typed;
    // An empty list has no row to highlight, so the current row is checked only when something is
    // shown.
    if (!c.shown.isEmpty()) {
      EXPECT_EQ(list->currentRow(), 0) << c.typed;
    }
  }
}

TEST_F(YybFile, PickerKeysWrapAndConfirm) {
  write(kBranches);
  Chooseyyb picker(nullptr);
  auto* list = picker.findChild<QListWidget*>("listWidget");
  // The spy records only signals sent after it is made, so it is set up before the first key.
  QSignalSpy chosen(&picker, &Chooseyyb::sig_sendToParent);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->currentRow(), 3) << "Up on row 0 goes to the last row";
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 0) << "Down on the last row goes to row 0";
  // From row 0 this goes to row 1, which is why the name sent below is the second branch, 上海营业部.
  // Return then goes to the search field, not the list, and must still take the list's row.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(picker.findChild<QLineEdit*>("lineEdit"), Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0), "上海营业部");
  EXPECT_FALSE(picker.isVisible() && picker.result() == QDialog::Accepted);
}

TEST_F(YybFile, ConfirmingAnEmptyPickerTellsTheUser) {
  write(kBranches);
  Chooseyyb picker(nullptr);
  auto* field = picker.findChild<QLineEdit*>("lineEdit");
  // No branch has this text in its name, so the list is empty when the button is clicked. The
  // click must show the box, send no signal and clear the field for a new search.
  field->setText(QStringLiteral("无此营业部"));
  QEvent poke(QEvent::User);
  QCoreApplication::sendEvent(field, &poke);
  QSignalSpy chosen(&picker, &Chooseyyb::sig_sendToParent);
  responder.answer(QMessageBox::Ok);
  picker.findChild<QPushButton*>("pushButton")->click();
  EXPECT_EQ(chosen.count(), 0);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().at(0).title, "提示");
  EXPECT_EQ(responder.seen().at(0).text, "你没有选择营业部,\n请重新选择!");
  EXPECT_TRUE(field->text().isEmpty());
}

// 北京营业部 stands at positions 0 and 4 on purpose: the confirm test picks the later one and expects
// the earlier position back.
const QStringList kNames = {"北京营业部", "北京中关村营业部", "上海营业部", "深圳营业部", "北京营业部"};

TEST(SearchDialog, FormAndPlaceholder) {
  ShowYYB dialog(kNames, nullptr);
  EXPECT_EQ(dialog.size(), QSize(400, 300));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.findChild<CCaptionBar*>("topbar")->height(), 30);
  EXPECT_EQ(dialog.windowTitle(), "选择营业部");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("lineEdit")->placeholderText(), "搜索营业部(中文、首拼搜索)");
  EXPECT_EQ(rows(dialog.findChild<QListWidget*>("listWidget")), kNames);
}

// The order of the cases matters, as each starts from the rows the last one left. After "北中" has
// emptied the list, "北" finds nothing until an empty field brings back all rows. Letters search
// the full list instead: "BJ" finds three rows while only one is showing.
TEST(SearchDialog, ChineseFiltersTheRowsShownAndLettersMatchInitials) {
  ShowYYB dialog(kNames, nullptr);
  auto* field = dialog.findChild<QLineEdit*>("lineEdit");
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  struct Case {
    const char* typed;
    QStringList shown;
  } cases[] = {
      {"北", {"北京营业部", "北京中关村营业部", "北京营业部"}},
      {"北中", {}},
      {"北", {}},  // works on the rows shown
      {"", kNames},
      {"中关", {"北京中关村营业部"}},
      {"中", {"北京中关村营业部"}},
      {"123", {"北京中关村营业部"}},  // digits change nothing
      {"BJ", {"北京营业部", "北京中关村营业部", "北京营业部"}},
      {"szyyb", {"深圳营业部"}},
      {"x", {}},
      {"", kNames},
      {"上a", {}},  // Chinese and letters: searched as Chinese text
  };
  for (const Case& c : cases) {
    // Setting the text must filter by itself here; no extra event is sent as in the Chooseyyb
    // test.
    field->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(rows(list), c.shown) << c.typed;
    if (!c.shown.isEmpty()) {
      EXPECT_EQ(list->currentRow(), 0) << c.typed;
    }
  }
}

TEST(SearchDialog, ConfirmGivesTheFirstPositionAndNeedsARow) {
  DialogResponder responder;
  ShowYYB dialog(kNames, nullptr);
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  auto* ok = dialog.findChild<QPushButton*>("pushButton");
  // exec() blocks until the dialog closes, so the steps are registered first and run while it is
  // open.
  responder.act([&](QDialog*) {
    dialog.findChild<QLineEdit*>("lineEdit")->setText(QStringLiteral("无"));
    ok->click();  // no row: nothing happens
    EXPECT_TRUE(dialog.isVisible());
    // Clearing the field brings back all five rows. Without that, row 4 would not exist and the
    // second click would again do nothing.
    dialog.findChild<QLineEdit*>("lineEdit")->clear();
    list->setCurrentRow(4);
    ok->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.selected(), 0) << "equal names: the first";
}

// Return takes the highlighted row wherever the keys are: the search field
// or the list (the caption bar's close button is no default).
TEST(SearchDialog, ReturnConfirmsTheHighlightedRow) {
  for (const char* field : {"lineEdit", "listWidget"}) {
    // A new dialog for each widget keeps the Accepted result of the first round from passing the
    // second one.
    ShowYYB dialog(kNames, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, orvex::testing::kEventMs));
    QWidget* keys = dialog.findChild<QWidget*>(field);
    keys->setFocus();
    // Row 1 holds a name that occurs once, so selected() must be exactly 1. Row 0, where a
    // filtered list starts, would not show that the highlighted row counts.
    dialog.findChild<QListWidget*>("listWidget")->setCurrentRow(1);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << field;
    EXPECT_EQ(dialog.selected(), 1) << field;
  }
}

// The initial each GB2312 level-1 code range implies (the level is in
// pinyin order).
char rangeInitial(int code) {
  static const struct {
    int from;
    char letter;
  } kRanges[] = {{0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
                 {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
                 {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
                 {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'}};
  char letter = 0;
  // The starts rise, so the last one not above the code wins: 0xB0C4 passes only the first and
  // gives 'a', while 0xB0C5 also passes the second and gives 'b'. A code below 0xB0A1 gives 0.
  for (const auto& r : kRanges)
    if (code >= r.from) letter = r.letter;
  return letter;
}

TEST(PinyinInitials, LevelOneCharactersMatchTheirCodeRanges) {
  QByteArray gb;
  QVector<int> codes;
  for (int hi = 0xB0; hi <= 0xD7; ++hi)
    for (int lo = 0xA1; lo <= 0xFE; ++lo) {
      // The last row stops at 0xF9, which leaves 40 * 94 - 5 = 3755 characters. The break leaves
      // only the inner loop, but 0xD7 is the last lead byte anyway.
      if (hi == 0xD7 && lo > 0xF9) break;
      gb.append(static_cast<char>(hi)).append(static_cast<char>(lo));
      codes << (hi << 8 | lo);
    }
  const QString text = QString::fromUtf8(orvex::testing::iconvBytes(gb, "GB2312", "UTF-8"));
  // Each character must become exactly one QChar, or text.at(i) and codes[i] would no longer mean
  // the same character in the loop below.
  ASSERT_EQ(text.size(), codes.size());
  QStringList misses;
  for (int i = 0; i < codes.size(); ++i) {
    const auto spells = ZoUtils::GetFirstLetterSpell(QString(text.at(i)).toStdWString());
    bool found = false;
    // A character may have several readings, so it is enough that one of its spellings is the
    // single expected letter.
    for (const std::string& s : spells) found = found || (s.size() == 1 && s[0] == rangeInitial(codes[i]));
    if (!found) misses << QStringLiteral("%1 %2").arg(text.at(i)).arg(codes[i], 0, 16);
  }
  // Misses are collected instead of stopping at the first, and the message gives their number with
  // at most 40 of them.
  EXPECT_TRUE(misses.isEmpty()) << misses.size() << ": " << misses.mid(0, 40).join(' ').toStdString();
  EXPECT_EQ(ZoUtils::GetFirstLetterSpell(L"北京"), std::vector<std::string>{"bj"});
}

}  // namespace

// The branch chooser opens over the middle of the dialog that asks.
TEST(ShowYybPlace, OpensCentredOnItsParent) {
  QWidget parent;
  parent.setGeometry(420, 260, 700, 425);
  parent.show();
  ShowYYB chooser({QStringLiteral("北京营业部"), QStringLiteral("上海营业部")}, &parent);
  chooser.show();
  // Without frames the chooser belongs at x 420 + (700 - 400) / 2 = 570 and y 260 + (425 - 300) /
  // 2 = 322.5. The half pixel cannot be met, so a distance of 2 over both axes is allowed.
  EXPECT_LE((chooser.frameGeometry().center() - parent.frameGeometry().center()).manhattanLength(), 2)
      << chooser.frameGeometry().x() << "," << chooser.frameGeometry().y();
  chooser.close();
}
