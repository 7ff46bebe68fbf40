// Plan files: the file dialog's list and removal, saving a plan as exactly
// its plan stream, loading it back, refused names and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <thread>

#include <QTextEdit>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "common/platform/program_ending.h"
#include "quote/picking/condition_load_dlg.h"
#include "quote/picking/tests/sel_gp_fixture.h"
#include "quote/services/input_name.h"
#include "testing/damaged_store.h"
#include "testing/full_disk.h"
#include "testing/log_capture.h"
#include "testing/test_files.h"
#include "quote/strategy/my_strategy.h"

using Orvex::CConditionLoadDlg;
using Orvex::CMySelGpDlg;

namespace {

QStringList rows(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i)
    out << list.item(i)->text();
  return out;
}

class PlanFiles : public selgptest::SelGpFixture {
 protected:
  void touch(const QString& name, const QByteArray& bytes = "x") {
    ASSERT_TRUE(QDir().mkpath(planFolder()));
    QFile f(QDir(planFolder()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Two conditions on 总股本.
  void twoConditions(CMySelGpDlg& d) {
    for (const char* operand : {"100", "200"}) {
      QTreeWidgetItem* item = leaf(d, 1, QStringLiteral("总股本"));
      ASSERT_NE(item, nullptr);
      d.OnTreeItemClicked(item, 0);
      d.form().comboBox_proc->setCurrentIndex(1);
      d.form().comboBox_ortherline->setEditText(QString::fromLatin1(operand));
      d.form().addConditionBtn->click();
    }
    ASSERT_EQ(d.conditionCount(), 2);
  }
  // The next dialog is the save's name dialog: `name` in it, accepted.
  void nameInSaveDialog(const QString& name) {
    responder->act([name](QDialog* dialog) {
      auto* input = qobject_cast<Orvex::CInputName*>(dialog);
      ASSERT_NE(input, nullptr);
      EXPECT_EQ(input->windowTitle(), QStringLiteral("保存条件"));
      EXPECT_EQ(input->lineEdit->text(), QStringLiteral("自编方案"));
      input->lineEdit->setText(name);
      input->accept();
    });
  }
  // Saves through the name dialog with `name`; with `refused` a message
  // box follows and is answered.
  void save(CMySelGpDlg& d, const QString& name, bool refused = false) {
    nameInSaveDialog(name);
    if (refused)
      responder->answer(QMessageBox::Ok);
    d.form().saveConditionBtn->click();
  }
  // Loads the file through the file dialog; with `warned` a message box
  // follows and is answered.
  void load(CMySelGpDlg& d, const QString& file, bool warned = false) {
    responder->act([file](QDialog* dialog) {
      auto* chooser = qobject_cast<CConditionLoadDlg*>(dialog);
      ASSERT_NE(chooser, nullptr);
      const QList<QListWidgetItem*> found = chooser->form().conditionList->findItems(file, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << file.toStdString();
      chooser->form().conditionList->setCurrentItem(found.first());
      chooser->form().pushButton_ok->click();
    });
    if (warned)
      responder->answer(QMessageBox::Ok);
    d.form().loadConditionBtn->click();
  }
  QByteArray streamOf(Orvex::MyStrategy& plan) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    EXPECT_TRUE(plan.SLPlan(out));
    return buffer.data();
  }
};

}  // namespace

TEST_F(PlanFiles, TheFileDialogListsPlanFilesAndDeletesThem) {
  for (const char* name : {"c.txt", "b.SEL", "a.sel", "sel"})
    ASSERT_NO_FATAL_FAILURE(touch(QString::fromLatin1(name)));
  CConditionLoadDlg dialog(*context);
  EXPECT_EQ(dialog.size(), QSize(266, 253));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择条件存盘文件"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.form().conditionList->count(), 0) << "empty until filled";
  dialog.FillList(0);
  EXPECT_EQ(rows(*dialog.form().conditionList), (QStringList{"a.sel", "b.SEL"}));
  EXPECT_EQ(dialog.form().conditionList->currentRow(), 0);

  // OK without a row keeps the dialog open and the name empty.
  dialog.form().conditionList->setCurrentRow(-1);
  QSignalSpy finished(&dialog, &QDialog::finished);
  dialog.form().pushButton_ok->click();
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(dialog.m_strFileName.isEmpty());
  dialog.form().pushButton_cancel->click();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().first().toInt(), 0);
  EXPECT_TRUE(dialog.m_strFileName.isEmpty());

  // Deleting the third of five makes the second current.
  for (const char* name : {"d.sel", "e.sel"})
    ASSERT_NO_FATAL_FAILURE(touch(QString::fromLatin1(name)));
  dialog.FillList(2);
  ASSERT_EQ(dialog.form().conditionList->currentItem()->text(), QStringLiteral("d.sel"));
  dialog.form().pushButton_delfile->click();
  EXPECT_FALSE(QFile::exists(QDir(planFolder()).filePath("d.sel")));
  EXPECT_TRUE(QFile::exists(QDir(planFolder()).filePath("c.txt")));
  EXPECT_EQ(rows(*dialog.form().conditionList), (QStringList{"a.sel", "b.SEL", "e.sel"}));
  EXPECT_EQ(dialog.form().conditionList->currentRow(), 1);

  // OK hands back the chosen name.
  dialog.form().pushButton_ok->click();
  EXPECT_EQ(dialog.m_strFileName, QStringLiteral("b.SEL"));
  EXPECT_EQ(dialog.result(), 1);

  // Deleting the only file leaves an empty list with no current row.
  for (const char* name : {"a.sel", "b.SEL", "e.sel", "c.txt", "sel"})
    ASSERT_TRUE(QFile::remove(QDir(planFolder()).filePath(QString::fromLatin1(name))));
  ASSERT_NO_FATAL_FAILURE(touch(QStringLiteral("only.sel")));
  dialog.FillList(0);
  dialog.form().pushButton_delfile->click();
  EXPECT_EQ(dialog.form().conditionList->count(), 0);
  EXPECT_EQ(dialog.form().conditionList->currentRow(), -1);
  EXPECT_TRUE(QDir(planFolder()).isEmpty());
}

// A plan saved over an earlier one on a full disk: the user is told why,
// and the earlier file stays byte for byte.
TEST_F(PlanFiles, ASaveOnAFullDiskSaysSoAndKeepsTheEarlierFile) {
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
  ASSERT_NO_FATAL_FAILURE(save(*d, QStringLiteral("mine")));
  const QString path = QDir(planFolder()).filePath("mine.sel");
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(path, [&] {
    const int boxes = responder->seen().size();
    save(*d, QStringLiteral("mine"), true);
    return responder->seen().size() == boxes;  // no message: it counted as saved
  }));
  ASSERT_FALSE(responder->seen().isEmpty());
  EXPECT_TRUE(responder->seen().last().text.startsWith(QStringLiteral("方案保存失败：")))
      << qPrintable(responder->seen().last().text);
}

// A plan folder that cannot be written (a read-only user folder it is still
// to be made in, or the folder itself read-only): a save names the true
// reason, and conditions kept at an unattended end go to the temporary
// folder instead, as the formula editor's do.
TEST_F(PlanFiles, APlanFolderThatCannotBeWrittenSaysWhyAndKeptConditionsGoToTheTemporaryFolder) {
  const QString userdata = QFileInfo(QFileInfo(planFolder()).path()).path();
  ASSERT_EQ(QFileInfo(planFolder()).fileName(), QStringLiteral("storage"));
  const QString denied = qt_error_string(EACCES);
  const struct Case {
    const char* what;
    bool planFolderThere;
  } cases[] = {{"a read-only user folder", false}, {"a read-only plan folder", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(planFolder()).removeRecursively();
    QDir(QFileInfo(planFolder()).path()).removeRecursively();
    if (c.planFolderThere) {
      ASSERT_TRUE(QDir().mkpath(planFolder()));
    }
    QTemporaryDir temp;
    const QByteArray oldTemp = QFile::encodeName(QDir::tempPath());
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    auto d = makeDialog();
    d->show();
    ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
    orvex::testing::LogCapture log;
    {
      orvex::testing::ReadOnlyFolder readOnly(c.planFolderThere ? planFolder() : userdata);
      const int boxes = responder->seen().size();
      save(*d, QStringLiteral("mine"), true);
      ASSERT_EQ(responder->seen().size(), boxes + 2);  // the name, the box
      EXPECT_EQ(responder->seen().last().text, QStringLiteral("方案保存失败：") + denied);
      orvex::markProgramEnding();
      QTest::keyClick(d.get(), Qt::Key_Escape);
      qApp->setProperty(orvex::kProgramEndingProperty, QVariant());
      EXPECT_EQ(responder->seen().size(), boxes + 2) << "nobody asked";
    }
    qputenv("TMPDIR", oldTemp);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(log.contains(QtWarningMsg, "unsaved conditions not kept in " + planFolder() + "/")) << c.what;
    EXPECT_TRUE(log.contains(QtWarningMsg, ": " + denied)) << c.what;
    const QStringList kept = QDir(temp.path()).entryList({"*.sel"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << qPrintable(QDir(temp.path()).entryList().join(' '));
    EXPECT_TRUE(QRegularExpression("^未保存方案-\\d{8}-\\d{6}\\.sel$").match(kept[0]).hasMatch()) << qPrintable(kept[0]);
    EXPECT_TRUE(log.contains(QtInfoMsg, "unsaved conditions kept in " + QDir(temp.path()).filePath(kept[0])));
    EXPECT_EQ(orvex::testing::readFile(QDir(temp.path()).filePath(kept[0])), streamOf(d->plan()));
    // The temporary folder is everyone's: the kept plan is its owner's alone.
    const QFileDevice::Permissions rights = QFile(QDir(temp.path()).filePath(kept[0])).permissions();
    EXPECT_EQ(rights & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_TRUE(rights.testFlag(QFile::ReadOwner) && rights.testFlag(QFile::WriteOwner));
    EXPECT_TRUE(QDir(planFolder()).entryList(QDir::Files).isEmpty());
  }
}

// For an end the GUI thread takes no part in, the dialog keeps a copy of
// its unsaved conditions: set by each change, written whole from another
// thread (owner-only), dropped by a save and when the dialog goes.
TEST_F(PlanFiles, TheCopyForAnEndOnAnotherThreadFollowsTheConditions) {
  orvex::KeptCopies& copies = orvex::KeptCopies::shared();
  const void* gone = nullptr;
  {
    auto d = makeDialog();
    gone = d.get();
    EXPECT_FALSE(copies.holds(d.get())) << "no conditions";
    ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
    EXPECT_TRUE(copies.holds(d.get())) << "conditions added";
    orvex::testing::LogCapture log;
    std::thread([&] { copies.writeAll(); }).join();
    const QStringList kept = QDir(planFolder()).entryList({"*.sel"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString path = QDir(planFolder()).filePath(kept[0]);
    EXPECT_TRUE(log.contains(QtInfoMsg, "unsaved conditions kept in " + path));
    EXPECT_EQ(orvex::testing::readFile(path), streamOf(d->plan()));
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_FALSE(copies.holds(d.get())) << "written once";
    d->form().textEdit_explain->setPlainText(QStringLiteral("说明"));
    EXPECT_TRUE(copies.holds(d.get())) << "the explanation changed";
    ASSERT_NO_FATAL_FAILURE(save(*d, QStringLiteral("mine")));
    EXPECT_FALSE(copies.holds(d.get())) << "saved";
    d->form().textEdit_explain->setPlainText(QStringLiteral("说明二"));
    EXPECT_FALSE(copies.holds(d.get())) << "the conditions are saved";
    d->form().textEdit_explain->setPlainText(QString());
  }
  EXPECT_FALSE(copies.holds(gone)) << "gone with the dialog";
}

TEST_F(PlanFiles, SaveWritesThePlanStreamAndLoadRestoresTheRows) {
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
  ASSERT_NO_FATAL_FAILURE(save(*d, QStringLiteral("mine")));
  const QString path = QDir(planFolder()).filePath("mine.sel");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray saved = file.readAll();
  EXPECT_EQ(saved, streamOf(d->plan()));
  // Read apart from the dialog, the stream is the plan.
  Orvex::MyStrategy check(context.get());
  QDataStream in(saved);
  ASSERT_TRUE(check.SLPlan(in));
  QStringList texts;
  check.GetListStrings(texts);
  EXPECT_EQ(texts, (QStringList{"2024-03-01 总股本大于100万股", "2024-03-01 总股本大于200万股"}));

  // Saving again under the name replaces the file.
  d->form().list_conditon->setCurrentRow(0);
  d->form().delConditionBtn->click();
  ASSERT_NO_FATAL_FAILURE(save(*d, QStringLiteral("mine")));
  file.close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), streamOf(d->plan()));
  EXPECT_EQ(QDir(planFolder()).entryList(QDir::Files), QStringList{"mine.sel"});

  // A second dialog with a condition of its own loads the file: its rows
  // are replaced.
  auto other = makeDialog();
  ASSERT_NO_FATAL_FAILURE(twoConditions(*other));
  ASSERT_NO_FATAL_FAILURE(load(*other, QStringLiteral("mine.sel")));
  EXPECT_EQ(rows(*other->form().list_conditon), (QStringList{"2024-03-01 总股本大于200万股"}));
  EXPECT_EQ(other->conditionCount(), 1);
  EXPECT_EQ(other->plan().m_curPlans.myCons.size(), 1);
  EXPECT_EQ(other->form().list_conditon->currentRow(), 0);
  EXPECT_FALSE(other->form().radioButton_and->isEnabled());
}

// Escape over conditions added since the last save asks first: 取消 stays
// with them, 是 saves them through the name dialog, 否 drops them. A saved
// list, and any list while the program ends (also where no file can take
// it), closes without a question.
TEST_F(PlanFiles, EscapeOverUnsavedConditionsAsksFirst) {
  const auto answer = [this](QMessageBox::StandardButton button) {
    return [this, button](CMySelGpDlg&) { responder->answer(button); };
  };
  const auto saveBefore = [this](CMySelGpDlg& d) { save(d, QStringLiteral("before")); };
  std::optional<orvex::testing::FullDisk> full;
  struct Case {
    const char* what;
    std::function<void(CMySelGpDlg&)> before;   // after the two conditions
    std::function<void(CMySelGpDlg&)> respond;  // the answers queued for Escape
    bool asked;
    bool closed;
    int conditions;
    QStringList files;
  };
  const Case cases[] = {
      {"取消", nullptr, answer(QMessageBox::Cancel), true, false, 2, {}},
      {"否", nullptr, answer(QMessageBox::No), true, true, 2, {}},
      {"是",
       nullptr,
       [&](CMySelGpDlg& d) {
         answer(QMessageBox::Yes)(d);
         nameInSaveDialog(QStringLiteral("asked"));
       },
       true, true, 2, {"asked.sel"}},
      {"saved", saveBefore, nullptr, false, true, 2, {"before.sel"}},
      {"deleted after the save",
       [&](CMySelGpDlg& d) {
         saveBefore(d);
         d.form().list_conditon->setCurrentRow(0);
         d.form().delConditionBtn->click();
       },
       answer(QMessageBox::No), true, true, 1, {"before.sel"}},
      {"program ending", [](CMySelGpDlg&) { orvex::markProgramEnding(); }, nullptr, false, true, 2,
       {"未保存方案-\\d{8}-\\d{6}\\.sel"}},
      // Nowhere to keep them: still no question, the window closes.
      {"program ending, full disk",
       [&](CMySelGpDlg&) {
         orvex::markProgramEnding();
         full.emplace();
       },
       nullptr, false, true, 2, {}},
      // The close question answered 是: asked, but with no 取消 to stay.
      {"program closing, 否", [](CMySelGpDlg&) { orvex::markProgramClosing(); }, answer(QMessageBox::No), true,
       true, 2, {}},
      {"program closing, 是 and no name",
       [](CMySelGpDlg&) { orvex::markProgramClosing(); },
       [&](CMySelGpDlg& d) {
         answer(QMessageBox::Yes)(d);
         nameInSaveDialog(QString());
       },
       true, true, 2, {"未保存方案-\\d{8}-\\d{6}\\.sel"}},
  };
  for (const Case& c : cases) {
    QDir(planFolder()).removeRecursively();
    auto d = makeDialog();
    d->show();
    ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
    if (c.before)
      c.before(*d);
    const int boxes = responder->seen().size();
    if (c.respond)
      c.respond(*d);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    full.reset();
    qApp->setProperty(orvex::kProgramEndingProperty, QVariant());
    qApp->setProperty(orvex::kProgramClosingProperty, QVariant());
    EXPECT_EQ(responder->pending(), 0) << c.what;
    if (c.asked) {
      ASSERT_GT(responder->seen().size(), boxes) << c.what;
      EXPECT_EQ(responder->seen()[boxes].text, QStringLiteral("选股条件已修改\n是否保存修改?")) << c.what;
    } else {
      EXPECT_EQ(responder->seen().size(), boxes) << c.what;
    }
    EXPECT_EQ(d->isVisible(), !c.closed) << c.what;
    EXPECT_EQ(d->conditionCount(), c.conditions) << c.what;
    const QStringList files = QDir(planFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), c.files.size()) << c.what << ": " << qPrintable(files.join(' '));
    for (int i = 0; i < files.size(); ++i)
      EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(c.files[i])).match(files[i]).hasMatch())
          << c.what << ": " << qPrintable(files[i]);
  }
}

TEST_F(PlanFiles, NamesThatLeaveThePlanFolderWriteNothing) {
  const QString folder = planFolder();
  struct Name {
    QString name;
    bool accepted;
  };
  const Name names[] = {{"../x", false},         {"a/b", false},           {"a\\b", false},
                        {".hidden", false},      {"..", false},            {QString(), false},
                        {QStringLiteral("a\x01"), false}, {QString(101, 'n'), false},
                        {QStringLiteral("方案 1"), true},   {QString(100, 'n'), true}};
  for (const Name& n : names) {
    const QString path = CMySelGpDlg::PlanFilePath(folder, n.name);
    EXPECT_EQ(!path.isEmpty(), n.accepted) << n.name.toStdString();
    if (n.accepted) {
      EXPECT_EQ(path, QDir(folder).filePath(n.name + ".sel"));
    }
  }

  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
  const QString outside = QDir(folder).filePath("../x.sel");
  ASSERT_NO_FATAL_FAILURE(save(*d, QStringLiteral("../x"), true));
  ASSERT_EQ(responder->seen().size(), 2);
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("文件名不合法,请不要使用路径、\"..\"或以\".\"开头!"));
  EXPECT_FALSE(QFile::exists(outside));
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

  // An empty name does nothing.
  ASSERT_NO_FATAL_FAILURE(save(*d, QString()));
  EXPECT_EQ(responder->seen().size(), 3);
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(PlanFiles, ADamagedFileLeavesTheDialogEmptyWithAWarning) {
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(twoConditions(*d));
  ASSERT_NO_FATAL_FAILURE(save(*d, QStringLiteral("good")));
  QFile good(QDir(planFolder()).filePath("good.sel"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray whole = good.readAll();
  // Cut inside the second condition, and plain junk.
  ASSERT_NO_FATAL_FAILURE(touch(QStringLiteral("cut.sel"), whole.left(whole.size() * 2 / 3)));
  ASSERT_NO_FATAL_FAILURE(touch(QStringLiteral("junk.sel"), QByteArray("\xff\xff\xff\x7f junk", 9)));
  for (const char* name : {"cut.sel", "junk.sel"}) {
    auto fresh = makeDialog();
    ASSERT_NO_FATAL_FAILURE(twoConditions(*fresh));
    ASSERT_NO_FATAL_FAILURE(load(*fresh, QString::fromLatin1(name), true));
    EXPECT_EQ(responder->seen().last().text, QStringLiteral("条件文件已损坏或格式不对,不能导入!")) << name;
    EXPECT_EQ(fresh->form().list_conditon->count(), 0) << name;
    EXPECT_EQ(fresh->conditionCount(), 0) << name;
    EXPECT_TRUE(fresh->plan().m_curPlans.myCons.isEmpty()) << name;
    EXPECT_FALSE(fresh->hasRanking()) << name;
  }
  // The files themselves are left as they were.
  EXPECT_EQ(QFileInfo(QDir(planFolder()).filePath("junk.sel")).size(), 9);
}

TEST_F(PlanFiles, Screenshots) {
  for (const char* name : {"均线多头.sel", "放量突破.sel", "自编方案.sel"})
    ASSERT_NO_FATAL_FAILURE(touch(QString::fromUtf8(name)));
  CConditionLoadDlg dialog(*context);
  dialog.FillList(1);
  dialog.show();
  EXPECT_TRUE(screenshots(&dialog, QStringLiteral("condition_file_dialog")));
}
