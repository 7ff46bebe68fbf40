// "filter.xml": reading, saving with the overwrite question, loading a
// saved filter into the panel, and a file that cannot be written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "formula/compiler/formula_records.h"
#include "quote/picking/tests/filter_fixture.h"
#include "testing/recording_dialog.h"

using Orvex::CFilterPanel;
using Orvex::FilterElemEx;
using orvex::testing::RecordingDialog;

namespace {

// The panel reads "filter.xml" while it is being built, so a test puts the text in place first and
// makes the panel afterwards. Changing the file under a living panel would show nothing in
// filters().
class FilterFile : public filtertest::FilterFixture {
 protected:
  // A failed ASSERT here returns from this helper alone and the calling test goes on. The data is
  // flushed and the file closed when f goes out of scope, so a reader may open it right after the
  // call.
  void writeFile(const QByteArray& text) {
    QFile f(filterFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
  }
  // An unopenable file gives the same empty array as an empty one.
  QByteArray readFile() const {
    QFile f(filterFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The file read by a fresh panel.
  void reload(const QByteArray& text) {
    // makePanel() destroys the old host, so widget pointers taken before a reload must be fetched
    // again.
    writeFile(text);
    ASSERT_NE(makePanel(), nullptr);
  }
  // The preset has to be in place before OnAddZBCondition(), which gets its choice from the
  // chooser. The output counts from 0: output 1 goes with the name "MA.MA2".
  void addIndicator(const char* name, int period = 4, int output = 0) {
    RecordingDialog::preset("Orvex::CSelectZbDlg", QDialog::Accepted,
                            {{"formula", QVariant::fromValue(movingAverage())},
                             {"period", period},
                             {"output", output},
                             {"name", name}});
    panel->OnAddZBCondition();
  }
  // The stored bounds are fixed char arrays holding UTF-8; decoding them lets them be compared
  // with Chinese text. For a checkbox condition the first byte is a flag instead, so those tests
  // look at left[0] directly.
  static QString left(const FilterElemEx& e) { return QString::fromUtf8(e.left); }
  static QString right(const FilterElemEx& e) { return QString::fromUtf8(e.right); }
};

TEST_F(FilterFile, SavedFiltersAreWrittenInNameOrderAndParseWithXmllint) {
  panel->AddFilterElem(2001, "代码");
  panel->AddFilterElem(2045, "涨幅");
  panel->AddFilterElem(2057, "涨停");
  addIndicator("MA.MA2", 5, 1);
  setText(2001, "600000");
  setRange(2045, "1", "9.5");
  setRange(4001, "", "12");
  // A checkbox condition has no separate edit field: its box sits in the label slot of the
  // control.
  qobject_cast<QCheckBox*>(control(2057).label)->setChecked(false);
  // "b" is saved before "a" so that the order in the file cannot come from the order of saving.
  // The second save must also write the first filter again, as both are expected in one file.
  EXPECT_TRUE(panel->SaveFilter("b"));
  EXPECT_TRUE(panel->SaveFilter("a"));
  const QByteArray text = readFile();
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>")) << text.left(80).constData();
  EXPECT_LT(text.indexOf("<Filter name=\"a\""), text.indexOf("<Filter name=\"b\""));
  EXPECT_TRUE(text.contains("<elem id=\"2001\" name=\"代码\" value=\"600000\" />")) << text.constData();
  EXPECT_TRUE(text.contains("<elem id=\"2045\" name=\"涨幅\" leftvalue=\"1\" rightvalue=\"9.5\" />"));
  EXPECT_TRUE(text.contains("<elem id=\"2057\" name=\"涨停\" checked=\"false\" />"));
  EXPECT_TRUE(text.contains(
      "<elem id=\"4001\" name=\"MA.MA2\" leftvalue=\"\" rightvalue=\"12\" nset=\"0\" key=\"MA\" period=\"5\" nout=\"1\" />"));

  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
  QProcess lint;
  // With --noout the tool prints no document, just errors, and its exit code is 0 when the file
  // parses.
  lint.start(xmllint, {"--noout", filterFile()});
  ASSERT_TRUE(lint.waitForFinished(10000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();

  // Read back by a new panel: both filters with their values.
  ASSERT_NE(makePanel(), nullptr);
  ASSERT_EQ(panel->filters().keys(), QStringList({"a", "b"}));
  const std::vector<FilterElemEx> a = panel->filters().value("a");
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(left(a[0]), "600000");
  EXPECT_EQ(left(a[1]), "1");
  EXPECT_EQ(right(a[1]), "9.5");
  // The unchecked box comes back as the byte 0, not as the character "0".
  EXPECT_EQ(a[2].left[0], 0);
  EXPECT_EQ(right(a[3]), "12");
  EXPECT_EQ(panel->indicators().value(4001).period, 5);
  EXPECT_EQ(panel->indicators().value(4001).nout, 1);
  // Compares pointers: set 0 and key "MA" from the file must lead back to the very formula object
  // held by the store.
  EXPECT_EQ(panel->formulaOf(panel->indicators().value(4001)), movingAverage());
}

TEST_F(FilterFile, ReadingTakesAnyRootMergesNamesAndSkipsWhatItCannotUse) {
  reload(R"(<?xml version="1.0"?>
<settings>
  <Filter name="one">
    <elem id="2057" name="涨停" checked="TRUE"/>
    <elem id="2058" name="跌停" checked="yes"/>
    <elem id="x" name="bad id"/>
    <elem name="no id"/>
    <elem id="4001" name="MA.MA1" nset="0" key="MA"/>
    <elem id="4002" name="unknown" nset="0" key="NOSUCHFORMULA"/>
    <elem id="4003" name="no set" key="MA"/>
  </Filter>
  <Filter><elem id="2001" name="代码" value="1"/></Filter>
  <Filter name="one">
    <elem id="2007" name="最新" leftvalue="5" rightvalue="6"/>
  </Filter>
</settings>)");
  ASSERT_EQ(panel->filters().keys(), QStringList({"one"}));
  const std::vector<FilterElemEx> one = panel->filters().value("one");
  // Of the eight elements under the name "one", four stay: 2057, 2058, 4001 and 2007. Dropped are
  // the id "x", the missing id, the unknown formula and the indicator without nset. The Filter
  // without a name yields no entry at all.
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one[0].id, 2057);
  EXPECT_EQ(one[0].left[0], 1) << "\"TRUE\" counts as checked";
  EXPECT_EQ(one[1].left[0], 0) << "only \"true\" in any case counts";
  EXPECT_EQ(one[2].id, 4001);
  EXPECT_EQ(one[3].id, 2007) << "the second Filter of the name adds to the first";
  EXPECT_EQ(panel->indicators().keys(), QList<int>({4001}));
  EXPECT_EQ(panel->indicators().value(4001).period, 4) << "day bars by default";
  EXPECT_EQ(panel->indicators().value(4001).nout, 0);

  // The next save writes the root "configure" and leaves the skipped out.
  panel->AddFilterElem(2001, "代码");
  ASSERT_TRUE(panel->SaveFilter("two"));
  const QByteArray text = readFile();
  EXPECT_TRUE(text.contains("<configure>"));
  EXPECT_FALSE(text.contains("settings"));
  EXPECT_FALSE(text.contains("NOSUCHFORMULA"));
  // The trailing space makes the count match opening tags and not "</Filter>": one for "one",
  // which was read, and one for "two".
  EXPECT_EQ(text.count("<Filter "), 2);
}

TEST_F(FilterFile, MissingOrBrokenFilesGiveNoFilters) {
  // An empty file, a tag cut off before its end, and text without markup.
  for (const QByteArray& text : {QByteArray(), QByteArray("<configure"), QByteArray("just text")}) {
    SCOPED_TRACE(text.constData());
    reload(text);
    EXPECT_TRUE(panel->filters().isEmpty());
  }
  // The absent file needs its own step, because reload() always creates one.
  QFile::remove(filterFile());
  ASSERT_NE(makePanel(), nullptr);
  EXPECT_TRUE(panel->filters().isEmpty());
}

TEST_F(FilterFile, DecliningTheOverwriteChangesNothing) {
  panel->AddFilterElem(2007, "最新");
  setRange(2007, "1", "2");
  ASSERT_TRUE(panel->SaveFilter("mine"));
  const QByteArray before = readFile();
  setRange(2007, "3", "4");
  responder->answer(QMessageBox::No);
  EXPECT_FALSE(panel->SaveFilter("mine"));
  // One dialog in total: the first save under the new name "mine" asked nothing.
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen().first().text, "已经存在名为 mine 的过滤器,是否覆盖?");
  EXPECT_EQ(readFile(), before);
  // The refusal must protect the copy in memory as well as the file; otherwise a later save under
  // another name would write the refused values 3 and 4.
  EXPECT_EQ(left(panel->filters().value("mine")[0]), "1");
  responder->answer(QMessageBox::Yes);
  EXPECT_TRUE(panel->SaveFilter("mine"));
  EXPECT_EQ(left(panel->filters().value("mine")[0]), "3");
  EXPECT_TRUE(readFile().contains("leftvalue=\"3\""));
}

TEST_F(FilterFile, ANewIndicatorTakesTheIdAfterThoseOfSavedFilters) {
  reload(R"(<configure>
  <Filter name="f1"><elem id="4001" name="MA.MA1" nset="0" key="MA" period="4" nout="0"/></Filter>
  <Filter name="f2"><elem id="4002" name="MA.MA2" nset="0" key="MA" period="4" nout="1"/></Filter>
</configure>)");
  addIndicator("MA.MA3", 4, 2);
  // Reading the file adds no conditions to the current row, so the new indicator stands alone. Its
  // id still avoids 4001 and 4002, which belong to filters that were never loaded into the row;
  // sharing an id would mix up their indicator entries.
  ASSERT_EQ(panel->conditionList().size(), 1u);
  EXPECT_EQ(panel->conditionList()[0].id, 4003);
}

TEST_F(FilterFile, LoadingAFilterRestoresItsWidgetsAndValues) {
  reload(R"(<configure><Filter name="f">
  <elem id="2057" name="涨停" checked="false"/>
  <elem id="2002" name="名称" value="浦发银行"/>
  <elem id="2045" name="涨幅" leftvalue="1" rightvalue="5"/>
  <elem id="4001" name="MA.MA1" nset="0" key="MA" leftvalue="2" rightvalue=""/>
</Filter></configure>)");
  // 2007 does not occur in the saved filter, so it shows whether loading replaces the row or adds
  // to it.
  panel->AddFilterElem(2007, "最新");
  std::vector<FilterElemEx> f = panel->filters().value("f");
  panel->onLoadFilter(f);
  ASSERT_EQ(panel->conditionList().size(), 4u);
  EXPECT_FALSE(panel->controls().contains(2007)) << "the current filter is replaced";
  EXPECT_FALSE(qobject_cast<QCheckBox*>(control(2057).label)->isChecked());
  EXPECT_EQ(control(2002).left->text(), "浦发银行");
  EXPECT_EQ(control(2045).left->text(), "1");
  EXPECT_EQ(control(2045).right->text(), "5");
  EXPECT_EQ(control(4001).left->text(), "2");
  // A new 涨停 starts checked again.
  panel->DelFilterElem(2057);
  panel->AddFilterElem(2057, "涨停");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(control(2057).label)->isChecked());
}

// A field has 16 bytes: at most 15 of text and the closing zero. A character of several bytes that
// does not fit whole is left out, so the stored text remains valid UTF-8.
TEST_F(FilterFile, LongValuesAreCutAtACharacterBoundary) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"123456789012345", "123456789012345"},
      {"1234567890123456", "123456789012345"},
      {"浦发银行浦发银行", "浦发银行浦"},        // 5 × 3 bytes
      {"a浦发银行浦发银行", "a浦发银行"},        // 1 + 4 × 3 bytes; the fifth would end at 16
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    char field[16];
    // Filled with "x" so that a missing closing zero would show up in the string comparison, also
    // for the empty text.
    std::memset(field, 'x', sizeof field);
    CFilterPanel::copyText(field, QByteArray(c.typed));
    EXPECT_STREQ(field, c.stored);
  }
  // The same cut on the way from the edit field to the file: 24 bytes typed, 15 written.
  panel->AddFilterElem(2002, "名称");
  setText(2002, "浦发银行浦发银行");
  ASSERT_TRUE(panel->SaveFilter("long"));
  EXPECT_TRUE(readFile().contains("value=\"浦发银行浦\""));
}

// Writes fail through a read-only folder (not for root, whom permissions
// do not stop) and through a file-size limit (for everyone).
TEST_F(FilterFile, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  panel->AddFilterElem(2007, "最新");
  setRange(2007, "1", "2");
  ASSERT_TRUE(panel->SaveFilter("kept"));
  const QByteArray before = readFile();
  // The file-size limit below is 64 bytes. A file that is already longer than 100 with one filter
  // is sure to exceed it with two.
  ASSERT_GT(before.size(), 100);
  const QString folder = context->config().userConfigPath().absolutePath();
  // block() returns false when the obstacle cannot be set up here; that case is then skipped
  // without calling unblock().
  struct Blocker {
    const char* name;
    std::function<bool()> block;
    std::function<void()> unblock;
  };
  const QFileDevice::Permissions mode = QFile::permissions(folder);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const std::vector<Blocker> blockers = {
      {"read-only folder",
       [&] {
         // For root the check stops before setPermissions(), so the mode is left untouched. For
         // others, a folder without the write bit refuses new files and renames.
         return geteuid() != 0 && QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
       },
       [&] { QFile::setPermissions(folder, mode); }},
      {"file-size limit",
       [&] {
         // By default this signal ends the process. Ignored, it lets the write return an error
         // that the panel can report.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small = saved;
         // Lowering the soft limit alone keeps the hard one, so an ordinary process may raise it
         // again in unblock().
         small.rlim_cur = 64;
         return setrlimit(RLIMIT_FSIZE, &small) == 0;
       },
       [&] { setrlimit(RLIMIT_FSIZE, &saved); }},
  };
  int tried = 0;
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.name);
    // A name of its own for each try, "new 0" then "new 1": the failed filter stays in memory, and
    // using its name again would bring up the overwrite question.
    const QString name = QStringLiteral("new %1").arg(tried);
    if (!b.block())
      continue;
    responder->answer(QMessageBox::Ok);
    const bool written = panel->SaveFilter(name);
    // Lifted before the first check, because a failing ASSERT leaves the test at once and the
    // obstacle would remain for the teardown and the tests after it.
    b.unblock();
    ++tried;
    EXPECT_FALSE(written);
    ASSERT_FALSE(responder->seen().isEmpty());
    EXPECT_EQ(responder->seen().last().text, "过滤器保存失败!");
    EXPECT_EQ(readFile(), before);
    EXPECT_TRUE(panel->filters().contains(name)) << "kept in memory until the panel goes";
    // The trailing star also finds temporary files whose names begin with "filter.xml".
    EXPECT_EQ(QDir(folder).entryList({"filter.xml*"}, QDir::Files), QStringList({"filter.xml"}))
        << "no temporary file is left";
  }
  // Root skips the folder case but still has the size limit, so at least one obstacle must have
  // been tried.
  EXPECT_GE(tried, 1);
}

}  // namespace
