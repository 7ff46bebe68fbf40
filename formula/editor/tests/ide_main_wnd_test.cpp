// The formula manager over the shipped system store and a user store in the
// test's home folder: its four views, the current formula, "选中退出",
// opening formulas, groups, deletions and the activation password.
#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "common/dialogs/image_button.h"
#include "common/platform/apphome.h"
#include "common/platform/program_ending.h"
#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/txt_edit_dlg.h"
#include "formula/kernel/engine_c_api.h"
#include "testing/bus_observer.h"
#include "testing/damaged_store.h"
#include "testing/dialog_description.h"
#include "testing/dialog_responder.h"
#include "testing/formula_catalogue.h"
#include "testing/sqlite_tool.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;

// The key of the "其他" row. Formulas stored with it, or with a key that no group of their set has,
// are listed under that row.
constexpr unsigned kOther = CIDEMainWnd::kOtherGroupKey;

// Gives each test a set-up context, a user store in the test's home folder and an observer of the
// notices. Tests prepare formulas with stored(), drive the window through its rows and buttons,
// and then compare three places that must agree: the tree, the records in memory and the store
// file.
class Manager : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    // Copied before the set-up, so that TearDown() can undo whatever groups a test adds, renames
    // or deletes.
    for (int s = 0; s < kFormulaSetCount; ++s) groupsBefore[s] = g_aGroup[s];
    initialise();
    // Made after initialise(), so the hello has already gone by and the count starts at 0 for the
    // test's own notices.
    observer = std::make_unique<BusObserver>(orvex::platform::applicationDirPath());
    ASSERT_TRUE(observer->endpoint().subscribe("Global", "FormularNotify"));
  }
  void TearDown() override {
    // The switch is static and would stay on after a test that set it; the next test's window
    // would then ask for an activation password.
    CIDEMainWnd::m_bNeedAuth = false;
    observer.reset();
    EditorRoot::TearDown();
    // The groups live in the process: the next test starts from the same ones.
    for (int s = 0; s < kFormulaSetCount; ++s) g_aGroup[s] = groupsBefore[s];
  }

  static ISelfFace* face() { return CFormularGlobal::Instance().selfFace(); }
  // Asks the store file and not the engine's records, so a test can tell what was saved from what
  // is held in memory. Columns are joined by '|', each row ends in a line feed, and no row gives
  // an empty answer.
  QByteArray rows(const QString& sql) {
    return orvex::testing::sqliteOutput(folders->homeFile("userlab.dat"), sql);
  }
  // The whole file, for checks that nothing was written at all. A file that cannot be opened reads
  // as empty.
  QByteArray storeBytes() const {
    QFile file(folders->homeFile("userlab.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A user formula stored in the user store, in the group of that key; the
  // source is UTF-8 text.
  static SelfIndex* stored(short set, const char* code, const char* name, unsigned group,
                           const std::string& source = "X:CLOSE;") {
    // The engine holds its texts in GBK, so the source is converted before it is added. The fields
    // are filled in before SaveIt() writes the record. What a test changes afterwards in the
    // returned record, such as userlevel or passwd, is changed in memory alone.
    SelfIndex* rec = orvex::testing::addFormula(set, code, toGBK(QString::fromStdString(source)).toStdString());
    EXPECT_NE(rec, nullptr) << code;
    if (!rec) return nullptr;
    std::strncpy(rec->name, toGBK(QString::fromUtf8(name)).constData(), sizeof rec->name - 1);
    rec->ngrp = group;
    rec->hash = Code2Hash(set, code);  // as the store gives its records
    EXPECT_TRUE(face()->SaveIt(set, code, nullptr)) << code;
    return face()->GetIt(set, code);
  }
  // A group's key is the hash of the GBK bytes of its name; the UTF-8 bytes of a Chinese name
  // would give another key. The bytes are kept in a local array because String2Hash() takes a
  // pointer to writable characters.
  static unsigned keyOf(const QString& name) {
    QByteArray gbk = toGBK(name);
    return String2Hash(reinterpret_cast<unsigned char*>(gbk.data()));
  }

  // Every row below `row` (depth first) whose text starts with `prefix`.
  static QTreeWidgetItem* find(QTreeWidgetItem* row, const QString& prefix) {
    // The first match in tree order wins, and a row is tested before the rows below it. Callers
    // mostly put the colon into the prefix: "MA:" does not stop at a longer code that merely
    // begins with MA.
    for (int i = 0; i < row->childCount(); ++i) {
      QTreeWidgetItem* child = row->child(i);
      if (child->text(0).startsWith(prefix)) return child;
      if (QTreeWidgetItem* deeper = find(child, prefix)) return deeper;
    }
    return nullptr;
  }
  static QTreeWidgetItem* find(CIDEMainWnd& w, const QString& prefix) {
    // The set rows are children of the invisible root, so the same recursion covers the whole
    // tree.
    return find(w.ui.ZBtree->invisibleRootItem(), prefix);
  }
  // at() throws for a set that has no row, where operator[] would quietly add a null entry.
  static QTreeWidgetItem* setRow(CIDEMainWnd& w, short set) { return w.m_mapSetItem.at(set); }
  static QTreeWidgetItem* groupRow(CIDEMainWnd& w, short set, unsigned key) {
    // Just the direct children of the set row are looked at, and null is returned when none has
    // the key. The pointer is good until the tree is rebuilt, so tests look the row up again after
    // each change.
    QTreeWidgetItem* s = setRow(w, set);
    for (int i = 0; i < s->childCount(); ++i)
      if (s->child(i)->data(0, Qt::UserRole).toUInt() == key) return s->child(i);
    return nullptr;
  }
  // The assertion leaves this helper alone: with a missing row the failure is recorded, but the
  // calling test goes on with the old current row.
  static void makeCurrent(CIDEMainWnd& w, const QString& prefix) {
    QTreeWidgetItem* row = find(w, prefix);
    ASSERT_NE(row, nullptr) << qPrintable(prefix);
    w.ui.ZBtree->setCurrentItem(row);
  }

  QList<QByteArray> payloads() const {
    QList<QByteArray> out;
    for (const auto& m : observer->messages()) out << m.msg;
    return out;
  }

  std::unique_ptr<BusObserver> observer;
  std::vector<FGroupInfo> groupsBefore[kFormulaSetCount];
};

TEST_F(Manager, FormAsDesigned) {
  CIDEMainWnd w;
  EXPECT_EQ(w.windowTitle(), QString("公式管理器"));
  EXPECT_EQ(w.size(), QSize(390, 455));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(CIDEMainWnd::m_bNeedAuth);
  EXPECT_TRUE(w.ui.ZBtree->isHeaderHidden());
  // Hidden because the activation switch is off; the Activation tests show the button with the
  // switch on.
  EXPECT_TRUE(w.ui.pushButton_modifyActive->isHidden());
  EXPECT_TRUE(w.ui.progressBar->isHidden());
  EXPECT_EQ(w.ui.pushButton_SELCTOK->geometry(), QRect(285, 398, 100, 25));
  // -1 stands for no current formula.
  EXPECT_EQ(w.m_nCurIndex, -1);
  EXPECT_EQ(w.m_nShowMode, 0);
  // One top-level row for each of the sets 0, 1, 2, 3 and 10.
  EXPECT_EQ(w.ui.ZBtree->topLevelItemCount(), 5);
}

TEST_F(Manager, TheFourViews) {
  const unsigned lost = 0x12345678u;  // a group no set has
  stored(0, "EDLOST", "迷失", lost);
  SelfIndex* hidden = stored(0, "EDHIDDEN", "隐藏", kOther);
  // The bit is set in the record in memory, after it was stored. The window made below goes by
  // that record.
  hidden->ndelstatus |= 1 << 7;
  stored(1, "EDNINECHR", "九个", kOther);
  stored(1, "EDTENCHARS", "十个", kOther);
  ASSERT_NE(face()->GetIt(0, "MA"), nullptr);
  // The name is read from the shipped record, so the test does not depend on its wording.
  const QString maName = fromGBK(face()->GetIt(0, "MA")->name);

  CIDEMainWnd w;
  // View 0: every set has its "其他" row; a formula of an unknown group is there.
  for (short set : {0, 1, 2, 3, 10}) {
    int others = 0;
    for (int i = 0; i < setRow(w, set)->childCount(); ++i)
      others += setRow(w, set)->child(i)->text(0) == "其他";
    EXPECT_EQ(others, 1) << set;
  }
  QTreeWidgetItem* lostRow = find(w, "EDLOST:");
  ASSERT_NE(lostRow, nullptr);
  EXPECT_EQ(lostRow->parent()->text(0), QString("其他"));
  EXPECT_EQ(lostRow->parent()->data(0, Qt::UserRole).toUInt(), kOther);
  EXPECT_EQ(find(w, "EDHIDDEN"), nullptr) << "bit 7 hides a record";
  // Names start in one column up to codes of 9 characters.
  EXPECT_NE(find(w, "MA:       " + maName), nullptr);
  // The code and its colon are filled up to 10 characters. "MA:" gets 7 blanks and "EDNINECHR:" is
  // exactly 10 and gets none. "EDTENCHARS:" has 11, so its name starts one place further right.
  ASSERT_NE(find(w, "EDNINECHR:九个"), nullptr);
  EXPECT_NE(find(w, "EDTENCHARS:十个"), nullptr);
  // Set 0's row selected, not current.
  EXPECT_TRUE(setRow(w, 0)->isSelected());
  EXPECT_EQ(w.ui.ZBtree->currentItem(), nullptr);

  // One button's slot and what its view must list: system formulas, for which MA stands, and user
  // formulas, for which EDLOST stands.
  struct View {
    void (CIDEMainWnd::*press)();
    bool system, user;
  };
  for (const View& v : {View{&CIDEMainWnd::OnBall, true, true}, View{&CIDEMainWnd::OnSysFormular, true, false},
                        View{&CIDEMainWnd::OnUserFormular, false, true}, View{&CIDEMainWnd::OnBgsz, true, true}}) {
    (w.*v.press)();
    EXPECT_EQ(find(w, "MA:") != nullptr, v.system) << w.m_nShowMode;
    EXPECT_EQ(find(w, "EDLOST:") != nullptr, v.user) << w.m_nShowMode;
    EXPECT_EQ(find(w, "EDHIDDEN"), nullptr) << w.m_nShowMode;
    // Apart from view 0 the views have no group rows, and a formula hangs directly under its set.
    // The check of v.user also matters for the next line, which follows the row found: in the
    // system view EDLOST has none.
    if (w.m_nShowMode != 0 && v.user) {
      EXPECT_EQ(find(w, "EDLOST:")->parent(), setRow(w, 0)) << "no group rows";
      EXPECT_EQ(find(w, "其他"), nullptr);
    }
  }
}

TEST_F(Manager, AStoredOtherGroupServesAsTheOtherRow) {
  // The store may itself hold a group named "其他". The window must then use that row and not add
  // its own, or the set would show the name twice.
  ASSERT_TRUE(AddGroup(3, toGBK("其他").constData(), 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  stored(3, "EDINOTHER", "归入", kOther);
  CIDEMainWnd w;
  int others = 0;
  for (int i = 0; i < setRow(w, 3)->childCount(); ++i) others += setRow(w, 3)->child(i)->text(0) == "其他";
  EXPECT_EQ(others, 1);
  EXPECT_EQ(find(w, "EDINOTHER:")->parent()->text(0), QString("其他"));
}

TEST_F(Manager, TheCurrentFormulaAndItsSelection) {
  CIDEMainWnd w;
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  // No row has been made current yet, so the slot can only ask for a formula; it must neither
  // close the window nor send a notice.
  w.OnBnClickedSelectok();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, QString("请选择公式!\r\n"));
  EXPECT_EQ(w.result(), 0) << "still open";
  EXPECT_EQ(observer->count(), 0);

  makeCurrent(w, "MA:");
  EXPECT_EQ(w.m_nCurSet, 0);
  EXPECT_GE(w.m_nCurIndex, 0);
  const SelfIndex* ma = face()->GetIt(0, "MA");
  EXPECT_EQ(w.ui.label_staticInfo->text(),
            QString("公式:MA 中文名:%1 作者:%2 ").arg(fromGBK(ma->name), fromGBK(ma->author)));
  // A group row keeps the status line and the index.
  const QString status = w.ui.label_staticInfo->text();
  // Moving to a group row leaves m_nCurIndex on MA. A valid index therefore does not mean that a
  // formula row is current.
  w.ui.ZBtree->setCurrentItem(groupRow(w, 0, kOther));
  EXPECT_EQ(w.ui.label_staticInfo->text(), status);
  EXPECT_GE(w.m_nCurIndex, 0);
  makeCurrent(w, "MA:");
  w.ui.pushButton_SELCTOK->click();
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
  ASSERT_TRUE(observer->waitForCount(1));
  EXPECT_EQ(observer->messages()[0].msg, QByteArray(R"({"type":"select","set":0,"key":"MA"})"));
}

TEST_F(Manager, ASelectedGroupNameStaysOneJsonField) {
  ASSERT_TRUE(AddGroup(1, "a\"b", 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  stored(1, "EDQUOTE", "引号", keyOf("a\"b"));
  CIDEMainWnd w;
  // Making the formula current first brings the window to set 1 with a valid index. The group row
  // chosen next then supplies the key of the notice, its own text a"b, which has to be escaped.
  makeCurrent(w, "EDQUOTE:");
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, keyOf("a\"b")));
  w.OnBnClickedSelectok();
  ASSERT_TRUE(observer->waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(observer->messages()[0].msg).object();
  EXPECT_EQ(sent["type"].toString(), "select");
  EXPECT_EQ(sent["set"].toInt(), 1);
  EXPECT_EQ(sent["key"].toString(), "a\"b");
}

TEST_F(Manager, TheEntryPointReportsHowTheWindowClosed) {
  DialogResponder responder;
  // The window's OK button makes the entry point return true, closing by the caption bar false.
  responder.act([](QDialog* d) { static_cast<CIDEMainWnd*>(d)->ui.pushButton_OK->click(); });
  EXPECT_TRUE(IDE_ShowFormularTree());
  responder.act([](QDialog* d) {
    static_cast<CIDEMainWnd*>(d)->findChild<CCaptionBar*>("caption")->closeButton()->click();
  });
  EXPECT_FALSE(IDE_ShowFormularTree());
  EXPECT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[0].title, QString("公式管理器"));
  // After the release the entry point has no formula face to work with. It must return false
  // without showing a window, so the number of dialogs seen stays at 2.
  release();
  EXPECT_FALSE(IDE_ShowFormularTree());
  EXPECT_EQ(responder.seen().size(), 2) << "nothing before the set-up";
}

TEST_F(Manager, BrowsingChecksSourceLevelAndPassword) {
  stored(1, "EDNOSRC", "无源", kOther, "");
  SelfIndex* high = stored(1, "EDHIGH", "高级", kOther);
  // The user's level is 0 here, so a formula of level 3 lies above it.
  high->userlevel = 3;
  SelfIndex* locked = stored(1, "EDLOCKED", "加锁", kOther);
  // A record holds the protected form of its password, made with the context's guid, and not the
  // password itself.
  const QByteArray form = protectedForm("pw", CFormularGlobal::Instance().guid());
  std::strncpy(locked->passwd, form.constData(), sizeof locked->passwd - 1);
  CIDEMainWnd w;

  struct Case {
    const char* row;
    std::function<void(DialogResponder&)> answers;
    QString shown;  // the one dialog's text or title
  };
  const Case cases[] = {
      {"EDNOSRC:", [](DialogResponder& r) { r.answer(QMessageBox::Ok); }, "无此公式源码!"},
      {"EDHIGH:", [](DialogResponder& r) { r.answer(QMessageBox::Ok); }, CFormularGlobal::Instance().limitInfo()},
      {"EDLOCKED:", [](DialogResponder& r) { r.answer(QDialog::Rejected); }, "校验密码"},
  };
  for (const Case& c : cases) {
    DialogResponder responder;
    c.answers(responder);
    makeCurrent(w, c.row);
    w.ui.pushButton_BROWS->click();
    ASSERT_EQ(responder.seen().size(), 1) << c.row;
    const auto& seen = responder.seen()[0];
    // A message box is known by its text and the password dialog by its title, so either of the
    // two may match.
    EXPECT_TRUE(seen.text == c.shown || seen.title == c.shown) << c.row << " " << qPrintable(seen.text);
  }
  EXPECT_FALSE(CFormularGlobal::Instance().limitInfo().isEmpty());

  // A wrong password, by double click: the check refuses, no editor follows.
  DialogResponder responder;
  // The reject() ends the password dialog in case the refusal left it open; without it exec()
  // could wait for ever.
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>()->setText("wrong");
    d->findChild<QPushButton*>("pushButton_OK")->click();
    d->reject();
  });
  responder.answer(QMessageBox::Ok);
  QTreeWidgetItem* row = find(w, "EDLOCKED:");
  // The signal is emitted by hand, so the test needs neither a shown window nor a place to click.
  emit w.ui.ZBtree->itemDoubleClicked(row, 0);
  for (const auto& seen : responder.seen()) EXPECT_NE(seen.className, QString("CTxtEditDlg"));

  // The right one opens the editor on the formula.
  QString opened;
  // Answers are used up in the order in which they are queued: this one meets the password dialog,
  // the next one the editor that follows it.
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>()->setText("pw");
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  responder.act([&](QDialog* d) {
    opened = QString("%1:%2:%3").arg(d->metaObject()->className()).arg(static_cast<CTxtEditDlg*>(d)->m_nSet)
                 .arg(d->findChild<QLineEdit*>("lineEdit_Key")->text());
    d->reject();
  });
  emit w.ui.ZBtree->itemDoubleClicked(row, 0);
  EXPECT_EQ(opened, "CTxtEditDlg:1:EDLOCKED");
}

TEST_F(Manager, ANewFormulaTakesTheCurrentGroup) {
  ASSERT_TRUE(AddGroup(1, toGBK("测试组").constData(), 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  CIDEMainWnd w;
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, keyOf("测试组")));
  DialogResponder responder;
  responder.act([](QDialog* d) {
    auto* editor = static_cast<CTxtEditDlg*>(d);
    EXPECT_EQ(editor->m_nSet, 1);
    // A new formula comes with hash 0. Its set and group name are taken from the row that was
    // current, though no formula was ever chosen in this window.
    EXPECT_EQ(editor->m_nHash, 0u);
    EXPECT_EQ(editor->m_strType, QString("测试组"));
    d->findChild<QLineEdit*>("lineEdit_Key")->setText("EDNEWGRP");
    d->findChild<QLineEdit*>("lineEdit_Name")->setText("新的");
    editor->m_pEdit->setText("X:CLOSE;");
    d->findChild<QPushButton*>("pushButton_Submit")->click();
  });
  w.ui.pushButton_NEWGS->click();
  QTreeWidgetItem* row = find(w, "EDNEWGRP:");
  ASSERT_NE(row, nullptr) << "the tree rebuilt";
  EXPECT_EQ(row->parent()->text(0), QString("测试组"));
  // The store has the group by its key and not by its name, so the expected value is the hash of
  // the name.
  EXPECT_EQ(rows("select ngrp from Formular where code='EDNEWGRP';"),
            QByteArray::number(keyOf("测试组")) + "\n");
}

// "新建分组": OK or Return in the name field; a refused name keeps the
// dialog open with the name typed, over which the reason shows.
TEST_F(Manager, NewGroups) {
  CIDEMainWnd w;
  struct Case {
    const char* name;
    bool byReturn;
    const char* box;  // null: none, the group made
  };
  // The order matters: "mygroup" is refused only because the case before it made "MyGroup". Names
  // that differ just in letter case count as the same.
  const Case cases[] = {
      {"", false, "分组名不能为空!"},
      {"", true, "分组名不能为空!"},
      {"MyGroup", true, nullptr},
      {"mygroup", false, "数据库中已经有这个分组!"},
      {"Other", false, nullptr},
  };
  for (const Case& c : cases) {
    w.ui.ZBtree->setCurrentItem(setRow(w, 1));  // each change rebuilds the tree
    DialogResponder responder;
    bool open = false;
    QString kept;
    // Compared and never followed: the name dialog it points to may be gone by the time of the
    // check.
    QWidget* boxParent = nullptr;
    responder.act([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), QString("分组"));
      auto* field = d->findChild<QLineEdit*>("lineEdit_Name");
      field->setText(QString::fromUtf8(c.name));
      if (c.byReturn)
        QTest::keyClick(field, Qt::Key_Return);
      else
        d->findChild<QPushButton*>("pushButton_OK")->click();
      // The click returns after the slot has run to its end, including a refusal's message box and
      // its answer. What isVisible() says now is therefore the final state.
      open = d->isVisible();
      kept = field->text();
      if (open) d->done(QDialog::Rejected);
    });
    if (c.box) responder.act([&](QDialog* box) {
        boxParent = box->parentWidget();
        box->done(QMessageBox::Ok);
      });
    w.ui.pushButton_NEWGRP->click();
    // A refusal shows two dialogs, the name dialog and the message; a success shows the name
    // dialog alone.
    ASSERT_EQ(responder.seen().size(), c.box ? 2 : 1) << c.name;
    EXPECT_EQ(open, c.box != nullptr) << c.name << (c.byReturn ? " by Return" : "");
    if (c.box) {
      EXPECT_EQ(responder.seen()[1].text, QString::fromUtf8(c.box)) << c.name;
      EXPECT_EQ(kept, QString::fromUtf8(c.name)) << "the name typed stays";
      EXPECT_NE(boxParent, &w) << "over the name dialog";
    }
  }
  QTreeWidgetItem* row = groupRow(w, 1, keyOf("MyGroup"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(0), QString("MyGroup"));
  // Set 1 has its groups in GroupInfo1. Two rows mean that the three refused attempts left nothing
  // behind.
  EXPECT_EQ(rows("select szgrp from GroupInfo1 order by szgrp;"), "MyGroup\nOther\n");
}

// A store that refuses the write says so, with its reason; never that the
// group exists.
TEST_F(Manager, ANewGroupTheStoreRefuses) {
  CIDEMainWnd w;
  const QByteArray before = storeBytes();
  w.ui.ZBtree->setCurrentItem(setRow(w, 1));
  DialogResponder responder;
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit_Name")->setText("Locked");
    d->findChild<QPushButton*>("pushButton_OK")->click();
    // A failed write keeps the name dialog open, so it has to be closed by hand.
    d->done(QDialog::Rejected);
  });
  responder.answer(QMessageBox::Ok);
  {
    // The lock lasts for this block alone, so that the store is refused just while the button's
    // slot runs.
    orvex::testing::ReadOnlyFolder locked(folders->home());
    w.ui.pushButton_NEWGRP->click();
  }
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, "新建分组失败!\n原因: 公式库文件只读,不能写入\n文件: " + folders->homeFile("userlab.dat"));
  EXPECT_TRUE(storeBytes() == before);
  // Neither the tree nor the context may hold the group in memory when the store did not take it.
  EXPECT_EQ(groupRow(w, 1, keyOf("Locked")), nullptr);
  EXPECT_FALSE(CFormularGlobal::Instance().groupExist(1, keyOf("Locked")));
}

TEST_F(Manager, RenamingAGroup) {
  ASSERT_TRUE(AddGroup(1, "EdOld", 0));
  ASSERT_TRUE(AddGroup(1, "EdTaken", 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  stored(1, "EDMOVE1", "甲", keyOf("EdOld"));
  stored(1, "EDMOVE2", "乙", keyOf("EdOld"));
  CIDEMainWnd w;

  // Refusals: what is current, the new name, the message (null: none), and
  // whether the dialog stays for another name.
  struct Case {
    unsigned group;  // 0: the set row
    const char* newName;
    const char* box;
    bool staysOpen;
  };
  // A group that may not be renamed ends the dialog, since no other name would help; a bad new
  // name keeps it open for another try. "edtaken" is refused because of "EdTaken", as letter case
  // is ignored.
  const Case cases[] = {
      {kOther, "X", "''其他'组，不能修改!", false},
      {3177120473u, "X", "系统公式分组，不能修改!", false},
      {keyOf("EdOld"), "EdOld", "分组名不能相同", true},
      {keyOf("EdOld"), "", "分组名不能为空", true},
      {keyOf("EdOld"), "edtaken", "数据库中已经有这个分组", true},
      {0, "X", "分组名不能为空", false},  // a set row has no group name
  };
  for (const Case& c : cases) {
    if (c.group == 3177120473u) {
      // A system group's key on a row of its own.
      auto* fake = new QTreeWidgetItem(setRow(w, 1), QStringList("系统组"));
      fake->setData(0, Qt::UserRole, c.group);
      w.ui.ZBtree->setCurrentItem(fake);
    } else {
      w.ui.ZBtree->setCurrentItem(c.group ? groupRow(w, 1, c.group) : setRow(w, 1));
    }
    DialogResponder responder;
    bool open = false;
    QString kept;
    responder.act([&](QDialog* d) {
      d->findChild<QLineEdit*>("lineEdit_NewName")->setText(QString::fromUtf8(c.newName));
      d->findChild<QPushButton*>("pushButton_OK")->click();
      open = d->isVisible();
      kept = d->findChild<QLineEdit*>("lineEdit_NewName")->text();
      // Closed here only if it is still open; in the other cases the dialog has already ended
      // itself.
      if (open) d->done(QDialog::Rejected);
    });
    if (c.box) responder.answer(QMessageBox::Ok);
    w.ui.pushButton_MODIFYGROUP->click();
    ASSERT_EQ(responder.seen().size(), c.box ? 2 : 1) << c.box;
    if (c.box) {
      EXPECT_EQ(responder.seen()[1].text, QString::fromUtf8(c.box));
    }
    EXPECT_EQ(open, c.staysOpen) << c.box;
    EXPECT_EQ(kept, QString::fromUtf8(c.newName));
  }
  // In the list of all formulas a formula row has no group key: silent.
  {
    w.OnBall();
    makeCurrent(w, "EDMOVE1:");
    DialogResponder responder;
    responder.act([](QDialog* d) {
      // The label shows the text of the current row as it is, here a formula row with its
      // filled-up code.
      EXPECT_EQ(d->findChild<QLabel*>("label_oldName")->text(), QString("EDMOVE1:  甲"));
      d->findChild<QLineEdit*>("lineEdit_NewName")->setText("X");
      d->findChild<QPushButton*>("pushButton_OK")->click();
    });
    w.ui.pushButton_MODIFYGROUP->click();
    EXPECT_EQ(responder.seen().size(), 1);
    // Back to the view with group rows, which groupRow() needs below.
    w.OnBgsz();
  }
  // Both formulas are still in the old group after all the refusals.
  EXPECT_EQ(rows("select count(*) from Formular where ngrp=" + QString::number(keyOf("EdOld")) + ";"), "2\n");

  // A store that cannot be written: nothing moves.
  {
    w.ui.ZBtree->setCurrentItem(groupRow(w, 1, keyOf("EdOld")));
    orvex::testing::ReadOnlyFolder locked(folders->home());
    DialogResponder responder;
    responder.act([](QDialog* d) {
      d->findChild<QLineEdit*>("lineEdit_NewName")->setText("EdNew");
      d->findChild<QPushButton*>("pushButton_OK")->click();
      d->done(QDialog::Rejected);
    });
    responder.answer(QMessageBox::Ok);
    // Read after the lock is in place, so the comparison covers just the attempt that follows.
    const QByteArray before = storeBytes();
    w.ui.pushButton_MODIFYGROUP->click();
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].text,
              "修改分组名失败!\n原因: 公式库文件只读,不能写入\n文件: " + folders->homeFile("userlab.dat"));
    EXPECT_TRUE(storeBytes() == before);
  }
  EXPECT_EQ(face()->GetIt(1, "EDMOVE1")->ngrp, keyOf("EdOld"));
  EXPECT_TRUE(CFormularGlobal::Instance().groupExist(1, keyOf("EdOld")));
  EXPECT_FALSE(CFormularGlobal::Instance().groupExist(1, keyOf("EdNew")));

  // The rename itself: the formulas follow, the old group goes.
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, keyOf("EdOld")));
  DialogResponder responder;
  responder.act([](QDialog* d) {
    EXPECT_EQ(d->findChild<QLabel*>("label_oldName")->text(), QString("EdOld"));
    d->findChild<QLineEdit*>("lineEdit_NewName")->setText("EdNew");
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  w.ui.pushButton_MODIFYGROUP->click();
  EXPECT_EQ(responder.seen().size(), 1);
  // Formulas are tied to a group by the hash of its name, and a new name has a new hash. The
  // rename must therefore rewrite ngrp in each formula of the group; otherwise EDMOVE1 and EDMOVE2
  // would end up under "其他".
  EXPECT_EQ(rows("select code from Formular where ngrp=" + QString::number(keyOf("EdNew")) + " order by code;"),
            "EDMOVE1\nEDMOVE2\n");
  EXPECT_EQ(rows("select szgrp from GroupInfo1 order by szgrp;"), "EdNew\nEdTaken\n");
  ASSERT_NE(groupRow(w, 1, keyOf("EdNew")), nullptr);
  EXPECT_EQ(groupRow(w, 1, keyOf("EdOld")), nullptr);
  EXPECT_EQ(find(w, "EDMOVE2:")->parent()->text(0), QString("EdNew"));
}

TEST_F(Manager, DeletingAGroupTakesEveryFormulaOfIt) {
  ASSERT_TRUE(AddGroup(2, "EdGone", 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  const unsigned key = keyOf("EdGone");
  // EDDEL1 and EDDEL2 are stored one after the other: a loop that steps on after removing a record
  // would pass over the second. The EDKEEP formulas around them show that nothing outside the
  // group goes.
  stored(2, "EDKEEP1", "留", kOther);
  stored(2, "EDDEL1", "一", key);
  stored(2, "EDDEL2", "二", key);  // next to the first
  stored(2, "EDKEEP2", "留", kOther);
  stored(2, "EDDEL3", "三", key);
  CIDEMainWnd w;
  makeCurrent(w, "EDKEEP1:");  // m_nCurSet becomes 2
  // "其他" is refused without a message on the bus.
  {
    w.ui.ZBtree->setCurrentItem(groupRow(w, 2, kOther));
    DialogResponder responder;
    responder.answer(QMessageBox::Ok);
    w.ui.pushButton_DELGROUP->click();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].text, QString("'其他'组，不能删除!"));
  }
  // Asked first, naming the group and how many formulas go with it; No
  // changes nothing.
  const QByteArray before = storeBytes();
  {
    w.ui.ZBtree->setCurrentItem(groupRow(w, 2, key));
    DialogResponder responder;
    responder.answer(QMessageBox::No);
    w.ui.pushButton_DELGROUP->click();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].text, QString("确定删除分组\"EdGone\"及其中的3个公式吗?"));
    EXPECT_TRUE(storeBytes() == before) << "the store changed";
    EXPECT_NE(face()->GetIt(2, "EDDEL2"), nullptr);
    EXPECT_NE(groupRow(w, 2, key), nullptr);
    // The window remembers what it deleted; a No must not leave an entry there.
    EXPECT_TRUE(w.m_vecDeleted.empty());
  }
  // A store that refuses: said with its reason, the formulas and the group kept.
  {
    w.ui.ZBtree->setCurrentItem(groupRow(w, 2, key));
    DialogResponder responder;
    // Yes to the question, then OK to the message about the failure.
    responder.answer(QMessageBox::Yes);
    responder.answer(QMessageBox::Ok);
    {
      orvex::testing::ReadOnlyFolder locked(folders->home());
      w.ui.pushButton_DELGROUP->click();
    }
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].text,
              "删除分组失败!\n原因: 公式库文件只读,不能写入\n文件: " + folders->homeFile("userlab.dat"));
    EXPECT_TRUE(storeBytes() == before) << "the store changed";
    EXPECT_NE(face()->GetIt(2, "EDDEL1"), nullptr);
    EXPECT_NE(groupRow(w, 2, key), nullptr);
  }
  // A "del" notice has gone out by now although nothing was deleted. It is awaited and dropped
  // here, so that the payloads read below are those of the real deletion.
  ASSERT_TRUE(observer->waitForCount(1));
  observer->clear();
  w.ui.ZBtree->setCurrentItem(groupRow(w, 2, key));
  {
    DialogResponder responder;
    responder.answer(QMessageBox::Yes);
    w.ui.pushButton_DELGROUP->click();
    EXPECT_EQ(responder.seen().size(), 1);
  }
  for (const char* code : {"EDDEL1", "EDDEL2", "EDDEL3"}) EXPECT_EQ(face()->GetIt(2, code), nullptr) << code;
  EXPECT_NE(face()->GetIt(2, "EDKEEP1"), nullptr);
  EXPECT_NE(face()->GetIt(2, "EDKEEP2"), nullptr);
  EXPECT_EQ(rows("select code from Formular where nset=2 order by code;"), "EDKEEP1\nEDKEEP2\n");
  EXPECT_EQ(rows("select count(*) from GroupInfo2;"), "0\n");
  EXPECT_EQ(groupRow(w, 2, key), nullptr);
  // One entry for each formula deleted with the group.
  EXPECT_EQ(w.m_vecDeleted.size(), 3u);
  ASSERT_TRUE(observer->waitForCount(1));
  // One notice for the whole group and not one for each of its three formulas; it names the set
  // alone.
  EXPECT_EQ(payloads(), QList<QByteArray>{R"({"type":"del","set":2})"});

  // A group without formulas is named alone.
  ASSERT_TRUE(AddGroup(2, "EdEmpty", 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  // ChangeSelfFace() renews the context but does not touch an open window. Its tree has to be
  // rebuilt before the new group's row can be found.
  w.UpdateTree();
  w.ui.ZBtree->setCurrentItem(groupRow(w, 2, keyOf("EdEmpty")));
  {
    DialogResponder responder;
    responder.answer(QMessageBox::Yes);
    w.ui.pushButton_DELGROUP->click();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].text, QString("确定删除分组\"EdEmpty\"吗?"));
  }
  EXPECT_EQ(groupRow(w, 2, keyOf("EdEmpty")), nullptr);
  ASSERT_TRUE(observer->waitForCount(2));

  // A set row has no group key: only the message, nothing asked.
  w.ui.ZBtree->setCurrentItem(setRow(w, 2));
  w.ui.pushButton_DELGROUP->click();
  ASSERT_TRUE(observer->waitForCount(3));
  EXPECT_EQ(payloads().last(), QByteArray(R"({"type":"del","set":2})"));
}

TEST_F(Manager, DeletingAFormula) {
  stored(1, "EDUSER", "用户的", kOther);
  SelfIndex* high = stored(1, "EDHIGH", "高的", kOther);
  // Raised in memory after storing; with the user's level at 0 the formula lies above it.
  high->userlevel = 2;
  CIDEMainWnd w;
  const QString maName = fromGBK(face()->GetIt(0, "MA")->name);
  const QString refused =
      "删除公式失败!\n原因: 公式库文件只读,不能写入\n文件: " + folders->homeFile("userlab.dat");
  struct Case {
    const char* row;
    int answer;  // to the question; 0: none asked
    bool readOnly;
    QString box;  // after it; empty: none
    bool del;     // a "del" message follows
  };
  // EDUSER is tried three times: the user says No, the store refuses, and then it is really
  // deleted. The order matters, since the last case removes it. The two rows before it are refused
  // without a question.
  const Case cases[] = {
      {"MA:", 0, false, "MA:" + maName + " 是系统公式，不能删除!", false},
      {"EDHIGH:", 0, false, "EDHIGH:高的 高于用户级别，不能删除!", false},
      {"EDUSER:", QMessageBox::No, false, "", false},
      {"EDUSER:", QMessageBox::Yes, true, refused, true},
      {"EDUSER:", QMessageBox::Yes, false, "公式已经删除", true},
  };
  int sent = 0;
  for (const Case& c : cases) {
    makeCurrent(w, c.row);
    const QByteArray before = storeBytes();
    DialogResponder responder;
    if (c.answer) responder.answer(c.answer);
    if (!c.box.isEmpty()) responder.answer(QMessageBox::Ok);
    {
      std::unique_ptr<orvex::testing::ReadOnlyFolder> locked;
      // Held through a pointer, so one block serves both kinds of case: the folder is locked for
      // the flagged one alone and freed at the end of the block.
      if (c.readOnly) locked = std::make_unique<orvex::testing::ReadOnlyFolder>(folders->home());
      w.ui.pushButton_DELGS->click();
    }
    // One dialog for the question, if it is asked, and one for the message, if there is one.
    ASSERT_EQ(responder.seen().size(), (c.answer ? 1 : 0) + (c.box.isEmpty() ? 0 : 1)) << c.row << c.answer;
    if (c.answer) {
      EXPECT_EQ(responder.seen()[0].text, QString("确定删除公式EDUSER:用户的吗?"));
    }
    if (!c.box.isEmpty()) {
      EXPECT_EQ(responder.seen().last().text, c.box);
    }
    // In each case but the last the store must stay the same byte for byte.
    if (c.answer != QMessageBox::Yes || c.readOnly) {
      EXPECT_TRUE(storeBytes() == before) << c.row << c.answer << ": the store changed";
      EXPECT_NE(face()->GetIt(1, "EDHIGH"), nullptr);
    }
    if (c.del) {
      // The observer is not cleared between the cases, so the count runs on: 1 after the refused
      // write, 2 after the real deletion.
      ASSERT_TRUE(observer->waitForCount(++sent));
    }
  }
  EXPECT_NE(face()->GetIt(0, "MA"), nullptr);
  EXPECT_NE(face()->GetIt(1, "EDHIGH"), nullptr);
  EXPECT_EQ(face()->GetIt(1, "EDUSER"), nullptr);
  EXPECT_EQ(rows("select count(*) from Formular where code='EDUSER';"), "0\n");
  EXPECT_EQ(find(w, "EDUSER"), nullptr);
  // Two equal notices: the attempt that the store refused sent one as well, while No and the two
  // refusals sent none.
  EXPECT_EQ(payloads(), (QList<QByteArray>{R"({"type":"del","set":1})", R"({"type":"del","set":1})"}));

  // A group row names no formula: the message alone.
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  DialogResponder responder;
  w.ui.pushButton_DELGS->click();
  EXPECT_TRUE(responder.seen().isEmpty());
  ASSERT_TRUE(observer->waitForCount(3));

  // A formula made again under a deleted code is listed plainly.
  EXPECT_TRUE(w.IsDeleted(nullptr) == false);
  SelfIndex* again = stored(1, "EDUSER", "又来", kOther);
  // The window goes by the remembered deletion, so a new record under the same code still counts
  // as deleted although it is in the table.
  EXPECT_TRUE(w.IsDeleted(again));
  responder.act([](QDialog* d) { d->reject(); });
  // Brings the window back to set 1, for which OnNewgs() then opens the editor.
  makeCurrent(w, "EDHIGH:");
  w.OnNewgs();  // rejected: nothing forgotten
  EXPECT_TRUE(w.IsDeleted(again));
  // Submitting any new formula is enough: EDTHIRD is the one made here, and EDUSER is no longer
  // taken for deleted afterwards.
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit_Key")->setText("EDTHIRD");
    d->findChild<QLineEdit*>("lineEdit_Name")->setText("三");
    static_cast<CTxtEditDlg*>(d)->m_pEdit->setText("X:1;");
    d->findChild<QPushButton*>("pushButton_Submit")->click();
  });
  w.OnNewgs();
  EXPECT_FALSE(w.IsDeleted(face()->GetIt(1, "EDUSER")));
  EXPECT_NE(find(w, "EDUSER:   又来"), nullptr);
}

TEST_F(Manager, DeletingTheUserStore) {
  stored(1, "EDWIPED", "擦", kOther);
  CIDEMainWnd w;
  {
    DialogResponder responder;
    responder.answer(QMessageBox::No);
    w.OnDeldb();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].title, QString("Pravelto"));
    EXPECT_EQ(responder.seen()[0].text, QString("您确信删除现有全部公式吗!"));
    EXPECT_EQ(rows("select count(*) from Formular;"), "1\n");
  }
  DialogResponder responder;
  responder.answer(QMessageBox::Yes);
  responder.answer(QMessageBox::Ok);
  w.OnDeldb();
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, QString("删除公式库成功!"));
  // The answer "0" also shows that the table itself is still there and just its rows are gone.
  EXPECT_EQ(rows("select count(*) from Formular;"), "0\n");
}

class Activation : public Manager {
 protected:
  // Reads as company, protected password and flag joined by '|'; empty as long as nothing has been
  // stored.
  QByteArray storedRow() { return rows("select Company, AuthorizeCode, Activate from AuthorizeCode;"); }
  // The activation dialog with a password typed twice.
  static void setPassword(QDialog* d, const QString& password) {
    // The password has to be typed twice; going through all the line edits fills both fields
    // without naming them.
    for (QLineEdit* edit : d->findChildren<QLineEdit*>()) edit->setText(password);
    d->findChild<QPushButton*>("pushButton_OK")->click();
  }
};

TEST_F(Activation, OffByDefault) {
  CIDEMainWnd w;
  DialogResponder responder;
  // Called directly, since the button is hidden; with the switch off the slot must do nothing.
  w.OnBnClickedBtnModifyactive();
  EXPECT_TRUE(responder.seen().isEmpty());
  EXPECT_TRUE(w.ui.pushButton_modifyActive->isHidden());
}

TEST_F(Activation, TheFirstPasswordIsAskedUntilSet) {
  CIDEMainWnd::m_bNeedAuth = true;
  {
    DialogResponder responder;
    // OK to the first-start message, then the password dialog is cancelled. That ends the entry
    // point before the manager is shown, and nothing is stored.
    responder.answer(QMessageBox::Ok);
    responder.answer(QDialog::Rejected);
    EXPECT_FALSE(IDE_ShowFormularTree());
    ASSERT_EQ(responder.seen().size(), 2) << "the manager itself is not shown";
    EXPECT_EQ(responder.seen()[0].text, QString("初次启动，请设置导入导出激活密码!"));
    EXPECT_EQ(storedRow(), QByteArray());
  }
  {
  DialogResponder responder;
  // Four dialogs come in this order: the first-start message, the password dialog, the
  // confirmation and the manager itself.
  responder.answer(QMessageBox::Ok);
  responder.act([](QDialog* d) { setPassword(d, "secret9"); });
  responder.answer(QMessageBox::Ok);
  bool buttonShown = false;
  responder.act([&](QDialog* d) {
    buttonShown = !static_cast<CIDEMainWnd*>(d)->ui.pushButton_modifyActive->isHidden();
    d->reject();
  });
  // False because the manager was rejected at the end; the password was stored all the same.
  EXPECT_FALSE(IDE_ShowFormularTree());
  ASSERT_EQ(responder.seen().size(), 4);
  EXPECT_EQ(responder.seen()[2].text, QString("加密公式导入导出功能已激活"));
  EXPECT_TRUE(buttonShown);
  const QByteArray row = storedRow();
  EXPECT_TRUE(row.startsWith("Tavrin|")) << row.constData();
  EXPECT_TRUE(row.endsWith("|1\n")) << row.constData();
  EXPECT_FALSE(row.contains("secret9")) << "no plain text";
  }

  // Next time nothing is asked.
  DialogResponder again;
  again.act([](QDialog* d) { d->reject(); });
  IDE_ShowFormularTree();
  ASSERT_EQ(again.seen().size(), 1);
  EXPECT_EQ(again.seen()[0].title, QString("公式管理器"));
}

TEST_F(Activation, ChangingThePassword) {
  CIDEMainWnd::m_bNeedAuth = true;
  AuthorizeInfo first{};
  std::strcpy(first.Company, "Tavrin");
  const QByteArray form = protectedForm("old1", CFormularGlobal::Instance().guid());
  std::strncpy(first.AuthorizeCode, form.constData(), sizeof first.AuthorizeCode - 1);
  first.Activate = 1;
  // Stored before the window is made, because the window has the record in m_authCode as soon as
  // it is constructed.
  ASSERT_TRUE(SetAuthorizeCode(&first));
  const QByteArray before = storedRow();
  CIDEMainWnd w;
  EXPECT_EQ(w.m_authCode.Activate, 1);
  EXPECT_FALSE(w.ui.pushButton_modifyActive->isHidden());

  // The right old password, then the second dialog closed: nothing stored.
  DialogResponder responder;
  // The change goes message, old password, message, new password. Closing the fourth dialog must
  // undo the whole, so neither the stored row nor the copy in the window may differ afterwards.
  responder.answer(QMessageBox::Ok);
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>()->setText("old1");
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  responder.answer(QMessageBox::Ok);
  responder.answer(QDialog::Rejected);
  w.ui.pushButton_modifyActive->click();
  ASSERT_EQ(responder.seen().size(), 4);
  EXPECT_EQ(responder.seen()[0].text, QString("请输入原激活密码!\r\n"));
  EXPECT_EQ(responder.seen()[2].text, QString("请输入新的激活密码!\r\n"));
  EXPECT_EQ(storedRow(), before);
  EXPECT_EQ(QByteArray(w.m_authCode.AuthorizeCode), form);

  // Both given: the new protected form is stored.
  responder.answer(QMessageBox::Ok);
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>()->setText("old1");
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  responder.answer(QMessageBox::Ok);
  responder.act([](QDialog* d) { setPassword(d, "new22"); });
  w.ui.pushButton_modifyActive->click();
  EXPECT_NE(storedRow(), before);
  // The company is filled in before the call, as the record is asked for under that name; the
  // password and the flag come back in the same structure.
  AuthorizeInfo read{};
  std::strcpy(read.Company, "Tavrin");
  ASSERT_TRUE(GetAuthorizeCode(&read));
  // The form depends on the password and the guid alone, so making it again gives bytes that can
  // be compared.
  EXPECT_EQ(QByteArray(read.AuthorizeCode), protectedForm("new22", CFormularGlobal::Instance().guid()));
  EXPECT_EQ(read.Activate, 1);
}

// Export: one formula through the save dialog, a group into a folder.
class Export : public Manager {
 protected:
  // The next file dialog chooses `path` (a file, or a folder).
  static void choose(DialogResponder& responder, const QString& path, QStringList* filters = nullptr) {
    // The action runs later, inside exec(), when choose() has long returned. The path is therefore
    // captured by value, and the list behind `filters` must live until the dialog has been shown.
    responder.act([path, filters](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(dialog, nullptr) << qPrintable(d->metaObject()->className());
      if (filters) *filters = dialog->nameFilters();
      dialog->selectFile(path);
      d->accept();  // QFileDialog's own, through the base
    });
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    // The marker tells a file that was not written from one that was written empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  static void withInfo(const char* code, const char* info) {
    SelfIndex* rec = face()->GetIt(1, code);
    face()->SetInfo(rec, toGBK(QString::fromUtf8(info)).constData());
  }
  static void withPassword(short set, const char* code, const char* password) {
    // Changes the record in memory after it was stored; the row in the store keeps its old
    // password field.
    SelfIndex* rec = face()->GetIt(set, code);
    const QByteArray form = protectedForm(password, CFormularGlobal::Instance().guid());
    std::strncpy(rec->passwd, form.constData(), sizeof rec->passwd - 1);
  }
  static void givePassword(DialogResponder& responder, const char* password) {
    responder.act([password](QDialog* d) {
      d->findChild<QLineEdit*>("lineEdit_Pass")->setText(password);
      d->findChild<QPushButton*>("pushButton_OK")->click();
    });
  }
  QString out(const QString& name) const { return folders->home() + "/" + name; }
};

TEST_F(Export, OneFormulaIsWrittenWithItsHeader) {
  stored(1, "ABC", "名字", kOther, "X:CLOSE;\r\nY:OPEN;");
  withInfo("ABC", "第一行\n第二行");
  stored(1, "EDNAMED", "自述", kOther, "{公式名称:EDNAMED}\nX:1;");
  stored(1, "EDEMPTY", "空", kOther, "");
  CIDEMainWnd w;

  DialogResponder responder;
  QStringList filters;
  choose(responder, out("abc.FNC"), &filters);
  makeCurrent(w, "ABC:");
  w.ui.pushButton_EXPORTGS->click();
  EXPECT_EQ(filters, QStringList{"公式文件(*.FNC)"});
  // The single export ends the header with a carriage return and a line feed. Of an information
  // text of several lines just the first has "//" before it; the others follow as they are.
  EXPECT_EQ(read(out("abc.FNC")),
            QString("//{{AFX\n//公式名称:ABC\n//中文名称:名字\n//指标介绍:第一行\n第二行\n//}}AFX\r\nX:CLOSE;\r\nY:OPEN;")
                .toUtf8());

  // A source that names itself gets no header.
  choose(responder, out("named.FNC"));
  // ExportFormula() is given the code alone and takes the set from the window's current row, here
  // still that of ABC.
  EXPECT_TRUE(w.ExportFormula("EDNAMED"));
  EXPECT_EQ(read(out("named.FNC")), QString("{公式名称:EDNAMED}\nX:1;").toUtf8());

  // Cancelled: nothing written, true all the same.
  responder.answer(QDialog::Rejected);
  EXPECT_TRUE(w.ExportFormula("ABC"));
  // The files of the two exports before; the cancelled one added none.
  EXPECT_EQ(QDir(folders->home()).entryList({"*.FNC"}).size(), 2);

  // Missing and without source: the messages, no dialog.
  responder.answer(QMessageBox::Ok);
  responder.answer(QMessageBox::Ok);
  makeCurrent(w, "ABC:");  // set 1
  EXPECT_FALSE(w.ExportFormula("EDNOSUCH"));
  EXPECT_FALSE(w.ExportFormula("EDEMPTY"));
  // Three file dialogs and two messages, which is why the messages are at places 3 and 4.
  ASSERT_EQ(responder.seen().size(), 5);
  EXPECT_EQ(responder.seen()[3].text, QString("找不到要导出的公式"));
  EXPECT_EQ(responder.seen()[4].text, QString("无此公式源码"));

  // Nothing current: asked to choose.
  w.UpdateTree();
  responder.answer(QMessageBox::Ok);
  w.OnExport();
  EXPECT_EQ(responder.seen().last().text, QString("请选择需导出的公式或组"));
}

TEST_F(Export, APasswordFormulaIsEncipheredWithItsPassword) {
  stored(1, "EDP", "", kOther, "ABCDEFGHIJKLMNO");
  withPassword(1, "EDP", "pw");
  CIDEMainWnd w;
  makeCurrent(w, "EDP:");

  DialogResponder responder;
  givePassword(responder, "pw");
  QStringList filters;
  choose(responder, out("p.PFNC"), &filters);
  w.ui.pushButton_EXPORTGS->click();
  EXPECT_EQ(filters, QStringList{"公式文件(*.PFNC)"});
  const QByteArray file = read(out("p.PFNC"));
  const QByteArray expected =
      QString("//{{AFX\n//公式名称:EDP\n//中文名称:\n//指标介绍:\n//}}AFX\r\nABCDEFGHIJKLMNO").toUtf8();
  ASSERT_EQ(file.size() % 8, 0);
  // The enciphered length is the next multiple of 8 above the plain one. The header takes 68 bytes
  // and the source 15, so 83 bytes become (83 / 8 + 1) * 8 = 88.
  EXPECT_EQ(file.size(), (expected.size() / 8 + 1) * 8);
  // libcalvex's RC5 under the password's bytes gives the plain form back.
  std::string back(file.constData(), size_t(file.size()));
  RC5_decrypt("pw", back);
  EXPECT_EQ(QByteArray::fromStdString(back), expected);

  // A wrong password writes nothing.
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit_Pass")->setText("nope");
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  responder.answer(QMessageBox::Ok);
  EXPECT_FALSE(w.ExportFormula("EDP"));
  // The file of the first export is still the only one.
  EXPECT_EQ(QDir(folders->home()).entryList({"*.PFNC"}), QStringList{"p.PFNC"});
}

TEST_F(Export, SixteenBytesOfPlainFormBecomeTwentyFour) {
  const QString plain = "公式名称X:1;";  // names itself: no header
  // Four Chinese characters of 3 bytes each in UTF-8 and four ASCII characters: 12 + 4 = 16, a
  // length that already fits the 8-byte blocks.
  ASSERT_EQ(plain.toUtf8().size(), 16);
  stored(1, "ED16", "", kOther, plain.toStdString());
  withPassword(1, "ED16", "k");
  CIDEMainWnd w;
  makeCurrent(w, "ED16:");
  DialogResponder responder;
  givePassword(responder, "k");
  choose(responder, out("16.PFNC"));
  EXPECT_TRUE(w.ExportFormula("ED16"));
  const QByteArray file = read(out("16.PFNC"));
  // A length that fits the blocks still grows by a whole one: (16 / 8 + 1) * 8 = 24.
  EXPECT_EQ(file.size(), 24);
  std::string back(file.constData(), size_t(file.size()));
  RC5_decrypt("k", back);
  EXPECT_EQ(QByteArray::fromStdString(back), plain.toUtf8());
}

TEST_F(Export, AGroupGoesIntoAFolderOfItsName) {
  ASSERT_TRUE(AddGroup(1, toGBK("导出组").constData(), 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  const unsigned key = keyOf("导出组");
  stored(1, "EDG1", "一", key, "X:1;");
  stored(1, "EDG2", "二", key, "X:2;");
  withPassword(1, "EDG2", "pw2");
  stored(1, "EDNOSRC", "无", key, "");
  SelfIndex* hidden = stored(1, "EDHID", "隐", key, "X:3;");
  // The same bit 7 that hides a formula in the tree; it keeps it out of the export as well.
  hidden->ndelstatus |= 0x80;
  stored(1, "EDELSE", "别", kOther, "X:4;");
  CIDEMainWnd w;
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, key));

  DialogResponder responder;
  choose(responder, folders->home());
  responder.answer(QMessageBox::Ok);  // "请输入EDG2公式密码！"
  givePassword(responder, "pw2");
  w.ui.pushButton_EXPORTGS->click();
  // The folder chooser, the message and the password dialog. In a group export the formula without
  // source and the hidden one are passed over in silence, whereas a single export without source
  // says so.
  ASSERT_EQ(responder.seen().size(), 3);
  EXPECT_EQ(responder.seen()[1].text, QString("请输入EDG2公式密码！"));
  QDir group(folders->home() + "/导出组");
  EXPECT_EQ(group.entryList(QDir::Files, QDir::Name), (QStringList{"EDG1.FNC", "EDG2.PFNC"}));
  // The group export ends the header with a line feed alone, unlike the single export.
  EXPECT_EQ(read(group.filePath("EDG1.FNC")),
            QString("//{{AFX\n//公式名称:EDG1\n//中文名称:一\n//指标介绍:\n//}}AFX\nX:1;").toUtf8());

  // A cancelled folder chooser writes nothing.
  ASSERT_TRUE(group.removeRecursively());
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, key));
  responder.answer(QDialog::Rejected);
  w.ui.pushButton_EXPORTGS->click();
  EXPECT_FALSE(QFileInfo::exists(folders->home() + "/导出组"));
}

TEST_F(Export, NamesNeverLeaveTheChosenFolder) {
  const QString chosen = folders->home() + "/chosen";
  ASSERT_TRUE(QDir().mkpath(chosen + "/safe"));
  // A link inside the chosen folder that leads back out to the home folder; used below as the
  // folder of a group.
  ASSERT_TRUE(QFile::link(folders->home(), chosen + "/linked"));
  stored(1, "../../x", "坏", kOther, "X:1;");
  // The literal is split because a hex escape takes in all hex digits after it: written in one
  // piece, the C of CTRL would become part of the character's number.
  stored(1, "ED\x01" "CTRL", "控", kOther, "X:1;");
  stored(1, "EDLINK", "链", kOther, "X:1;");
  // The link has the name the export would give its file and points to a file that does not exist.
  // Writing through it would create outside.FNC in the home folder.
  ASSERT_TRUE(QFile::link(folders->home() + "/outside.FNC", chosen + "/safe/EDLINK.FNC"));
  CIDEMainWnd w;
  makeCurrent(w, "EDLINK:");  // set 1

  struct Case {
    const char* code;  // null: the group folder's name alone
    QString folder;
    QString box;
  };
  // The names are refused for different reasons: a path that climbs out of the folder, a control
  // character, and a file name already taken by a link. For a group it is the last part of the
  // folder path that is judged, ".." and "linked".
  const Case cases[] = {
      {"../../x", chosen + "/safe", "公式名 ../../x 不能用作文件名，未导出!"},
      {"ED\x01" "CTRL", chosen + "/safe", QString("公式名 ED\x01" "CTRL 不能用作文件名，未导出!")},
      {"EDLINK", chosen + "/safe", "公式名 EDLINK 不能用作文件名，未导出!"},
      {nullptr, chosen + "/..", "分组名 .. 不能用作文件夹名，未导出!"},
      {nullptr, chosen + "/linked", "分组名 linked 不能用作文件夹名，未导出!"},
  };
  for (const Case& c : cases) {
    DialogResponder responder;
    responder.answer(QMessageBox::Ok);
    if (c.code)
      w.ExportFormultoDirect(1, QString::fromUtf8(c.code), c.folder);
    else
      w.ExportGroup(1, kOther, c.folder);
    ASSERT_EQ(responder.seen().size(), 1) << qPrintable(c.folder);
    EXPECT_EQ(responder.seen()[0].text, c.box);
  }
  // QDir::System is needed here, as a link whose target does not exist is not listed without it.
  EXPECT_EQ(QDir(chosen + "/safe").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot), QStringList{"EDLINK.FNC"})
      << "only the link placed by the test";
  EXPECT_FALSE(QFileInfo::exists(folders->home() + "/outside.FNC"));
  EXPECT_FALSE(QFileInfo::exists(folders->home() + "/x.FNC"));
  EXPECT_TRUE(QDir(folders->home()).entryList({"*.FNC"}).isEmpty());
}

// Import: formula files into the current set and the selected group.
class Import : public Export {
 protected:
  QString file(const QString& name, const QByteArray& bytes) const {
    // The file lies in the test's home folder, next to the user store. It is closed when this
    // function ends, so its bytes are written before an import reads it.
    const QString path = out(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  static QByteArray fnc(const QString& code, const QString& name, const QString& end, const QString& source) {
    // `end` is the line end after the header's last line. It is a parameter because the import
    // leaves it at the start of the stored source, where the tests find it again.
    return ("//{{AFX\n//公式名称:" + code + "\n//中文名称:" + name + "\n//指标介绍:\n//}}AFX" + end + source).toUtf8();
  }
  static QString sourceOf(short set, const char* code) {
    const SelfIndex* rec = face()->GetIt(set, code);
    if (!rec || !rec->source) return "<none>";
    std::string plain;
    Base64Decode(rec->source, plain);
    RC5_decrypt(CFormularGlobal::Instance().guid(), plain);
    return fromGBK(plain.c_str());
  }
  // "导入公式" on the current row with one file; the result message's text
  // (empty: none). `after` answers what follows the file dialog.
  QString import(CIDEMainWnd& w, const QString& path, std::function<void(DialogResponder&)> after = nullptr) {
    // The answers are queued in the order of the dialogs: the file dialog, whatever `after`
    // expects, and last the result message.
    DialogResponder responder;
    choose(responder, path);
    if (after) after(responder);
    QString text;
    responder.act([&](QDialog* d) {
      text = describeDialogText(d);
      d->done(QMessageBox::Ok);
    });
    w.ui.pushButton_IMPORTGS->click();
    // One answer left over means that the import ended without a result message. That answer
    // writes into the local `text`, so it has to be used up before the function returns.
    if (responder.pending() == 1) {  // no result message came: one to end the wait
      CMessageBox::message(nullptr, QMessageBox::Information, "end", QMessageBox::Ok);
      return QString();
    }
    return text;
  }
  static QString describeDialogText(QDialog* d) { return orvex::testing::describeDialog(d).text; }
};

TEST_F(Import, ANewFormulaGoesIntoTheSelectedGroup) {
  ASSERT_TRUE(AddGroup(1, toGBK("导入组").constData(), 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  const unsigned key = keyOf("导入组");
  CIDEMainWnd w;
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, key));
  EXPECT_EQ(import(w, file("abc.FNC", fnc("ABC", "新的", "\r\n", "X:CLOSE;"))), QString("公式 ABC 导入成功! "));
  ASSERT_NE(face()->GetIt(1, "ABC"), nullptr);
  EXPECT_EQ(face()->GetIt(1, "ABC")->ngrp, key);
  EXPECT_EQ(fromGBK(face()->GetIt(1, "ABC")->name), QString("新的"));
  EXPECT_EQ(sourceOf(1, "ABC"), QString("\r\nX:CLOSE;")) << "the line end stays at the start";
  EXPECT_EQ(rows("select code, ngrp from Formular where code='ABC';"), "ABC|" + QByteArray::number(key) + "\n");
  ASSERT_NE(find(w, "ABC:"), nullptr);
  EXPECT_EQ(find(w, "ABC:")->parent()->text(0), QString("导入组"));

  // A file without "}}AFX": its whole text is the source.
  const QByteArray bare = QString("{公式名称:EDBARE//中文名称:裸}\nX:1;").toUtf8();
  // Looked up anew: the import before has rebuilt the tree, and the old row is gone.
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, key));
  EXPECT_EQ(import(w, file("bare.FNC", bare)), QString("公式 EDBARE 导入成功! "));
  EXPECT_EQ(sourceOf(1, "EDBARE"), QString::fromUtf8(bare));
}

TEST_F(Import, RefusalsAndOverwrites) {
  stored(1, "EDMINE", "我的", kOther, "X:1;");
  withPassword(1, "EDMINE", "keep");
  SelfIndex* high = stored(1, "EDHIGH", "高", kOther, "X:1;");
  high->userlevel = 4;
  CIDEMainWnd w;
  const QString maName = fromGBK(face()->GetIt(0, "MA")->name);
  // Enciphered once and used for three files, so they differ just in the extension and in the
  // password typed.
  QByteArray pfnc = fnc("EDP", "密", "\r\n", "X:2;");
  RC5_encrypt(std::string("right"), pfnc);
  // Makes the answers for an enciphered file: OK to the message, then the given password. The
  // pointer is captured by value, because the inner action runs after this function has returned.
  const auto password = [](const char* typed) {
    return [typed](DialogResponder& r) {
      r.answer(QMessageBox::Ok);  // "导入加密公式  "
      r.act([typed](QDialog* d) {
        d->findChild<QLineEdit*>("lineEdit_Pass")->setText(typed);
        d->findChild<QPushButton*>("pushButton_OK")->click();
      });
    };
  };
  const auto yes = [](DialogResponder& r) { r.answer(QMessageBox::Yes); };

  struct Case {
    short set;
    const char* file;
    QByteArray bytes;
    std::function<void(DialogResponder&)> after;
    QString line;
  };
  const Case cases[] = {
      {1, "wrong.PFNC", pfnc, password("wrong"), "公式  导入失败! "},
      // Read as plain: its enciphered bytes are no UTF-8 text.
      {1, "small.pfnc", pfnc, nullptr, "公式  导入失败! \n文件 " + out("small.pfnc") + " 不是UTF-8编码的文本\n"},
      // Formula files are UTF-8: a GBK one is refused, naming the file.
      {1, "gbk.FNC", toGBK(QString::fromUtf8(fnc("EDGBK", "国标", "\n", "X:1;"))), nullptr,
       "公式  导入失败! \n文件 " + out("gbk.FNC") + " 不是UTF-8编码的文本\n"},
      {1, "bad.FNC", fnc("EDBAD", "坏", "\n", "X:=);"), nullptr,
       "公式 EDBAD 导入失败! \n错误: 语法错误 (在 \")\" 处)\n位置: 第2行, 第4列\n"},
      {0, "ma.FNC", fnc("ma", "均", "\n", "X:1;"), yes, "ma:" + maName + " 是系统公式，不能覆盖!"},
      {1, "high.FNC", fnc("EDHIGH", "高", "\n", "X:2;"), yes, "EDHIGH:高 高于用户级别，不能覆盖!"},
      // Overwritten only by a source that compiles.
      {1, "broken.FNC", fnc("EDMINE", "坏", "\n", "X1:FOO(;"), yes,
       "公式 EDMINE 导入失败! \n错误: 语法错误 (在 \";\" 处)\n位置: 第2行, 第8列\n"},
      {1, "mine.FNC", fnc("edmine", "别名", "\n", "X:3;"), yes, "公式edmine覆盖成功  "},
      {1, "right.PFNC", pfnc, password("right"), "公式 EDP 导入成功! "},
  };
  for (const Case& c : cases) {
    w.ui.ZBtree->setCurrentItem(groupRow(w, c.set, kOther));
    const QByteArray before = storeBytes();
    const QString line = import(w, file(c.file, c.bytes), c.after);
    EXPECT_EQ(line, c.line) << c.file;
    // `file` is a plain pointer; making one side a std::string compares the texts and not the
    // addresses.
    if (c.file == std::string("broken.FNC")) {
      EXPECT_EQ(sourceOf(1, "EDMINE"), QString("X:1;")) << "the old source kept";
      EXPECT_TRUE(storeBytes() == before) << "the store changed";
    }
  }
  EXPECT_EQ(face()->GetIt(1, "EDGBK"), nullptr);
  // The overwrite took the source only.
  EXPECT_EQ(sourceOf(1, "EDMINE"), QString("\nX:3;"));
  EXPECT_EQ(fromGBK(face()->GetIt(1, "EDMINE")->name), QString("我的"));
  // The password set before the import is still there: an overwrite must not take the protection
  // off.
  EXPECT_EQ(QByteArray(face()->GetIt(1, "EDMINE")->passwd), protectedForm("keep", CFormularGlobal::Instance().guid()));
  // The enciphered file's password protects the new formula.
  EXPECT_EQ(QByteArray(face()->GetIt(1, "EDP")->passwd), protectedForm("right", CFormularGlobal::Instance().guid()));
  EXPECT_EQ(sourceOf(1, "EDP"), QString("\r\nX:2;"));

  // No: no line and no message; no group row: asked to choose one.
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  // The empty answer means that no result message was shown.
  EXPECT_EQ(import(w, file("no.FNC", fnc("EDMINE", "x", "\n", "X:9;")),
                   [](DialogResponder& r) { r.answer(QMessageBox::No); }),
            QString());
  EXPECT_EQ(sourceOf(1, "EDMINE"), QString("\nX:3;"));
  w.ui.ZBtree->setCurrentItem(setRow(w, 1));
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  // A set row is current, which names no group to import into; the message comes before any file
  // dialog.
  w.ui.pushButton_IMPORTGS->click();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, QString("请选择需导入的公式组!"));
}

// A code is stored as the editor would store it typed: without the blanks
// around it and in capitals (the editor finds a stored "spc1" in use by
// itself). One with a blank inside is refused with the editor's reason.
TEST_F(Import, CodesAreStoredAsTheEditorStoresThem) {
  stored(1, "EDSAME", "甲", kOther, "X:1;");
  CIDEMainWnd w;
  const auto yes = [](DialogResponder& r) { r.answer(QMessageBox::Yes); };
  struct Case {
    const char* file;
    QByteArray bytes;
    std::function<void(DialogResponder&)> after;
    QString line;
    QByteArray codes;  // the store's codes like EDS% afterwards
  };
  // The lists of codes add up from case to case, so the order matters. The result line for edspc2
  // keeps the letter case of the file while the store gets capitals; blanks around a code are gone
  // from both.
  const Case cases[] = {
      {"same.FNC", fnc(" EDSAME ", "空格", "\n", "X:2;"), yes, "公式EDSAME覆盖成功  ", "EDSAME\n"},
      {"spc1.FNC", fnc("  EDSPC1 \t", "新", "\n", "X:3;"), nullptr, "公式 EDSPC1 导入成功! ", "EDSAME\nEDSPC1\n"},
      {"low.FNC", fnc("edspc2", "小", "\n", "X:4;"), nullptr, "公式 edspc2 导入成功! ", "EDSAME\nEDSPC1\nEDSPC2\n"},
      {"inner.FNC", fnc("EDS X", "内", "\n", "X:5;"), nullptr, "公式 EDS X 导入失败! \n公式名不能含有空格!\n",
       "EDSAME\nEDSPC1\nEDSPC2\n"},
  };
  for (const Case& c : cases) {
    w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
    EXPECT_EQ(import(w, file(c.file, c.bytes), c.after), c.line) << c.file;
    EXPECT_EQ(rows("select code from Formular where code like 'EDS%' order by code;"), c.codes) << c.file;
  }
  EXPECT_EQ(sourceOf(1, "EDSAME"), QString("\nX:2;"));
  EXPECT_EQ(fromGBK(face()->GetIt(1, "EDSAME")->name), QString("甲")) << "an overwrite takes the source only";

  // The question names the stored code, not the one with blanks.
  DialogResponder responder;
  // The question must find the stored EDSAME although the file has a tab and blanks around the
  // code.
  choose(responder, file("again.FNC", fnc("\tEDSAME  ", "x", "\n", "X:6;")));
  responder.answer(QMessageBox::No);
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  w.ui.pushButton_IMPORTGS->click();
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, QString("EDSAME发现相同公式，是否覆盖？"));
}

// A file of several formulas imports each on its own: its own source, its
// own compile error placed in its own text, and a code the file held before
// refused, naming both; the program is told of each formula stored.
TEST_F(Import, EachFormulaOfAFileIsAnImportOfItsOwn) {
  stored(1, "EDTWO", "旧", kOther, "X:1;");
  CIDEMainWnd w;
  const QByteArray bytes = fnc("EDONE", "一", "\n", "X:CLOSE;\n") + fnc("EDBROKEN", "坏", "\n", "Y:1;\nX:=);\n") +
                           fnc("EDTWO", "二", "\n", "X:2;\n") + fnc("edone", "重", "\n", "X:3;\n");
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  observer->clear();
  // The single Yes is for EDTWO, which the set already holds. The second EDONE is refused without
  // a question, although the first one is stored by then.
  EXPECT_EQ(import(w, file("four.FNC", bytes), [](DialogResponder& r) { r.answer(QMessageBox::Yes); }),
            QString("公式 EDONE 导入成功! "
                    "公式 EDBROKEN 导入失败! \n错误: 语法错误 (在 \")\" 处)\n位置: 第3行, 第4列\n"
                    "公式EDTWO覆盖成功  "
                    "公式 edone 导入失败! \nedone:重 与同一文件中的 EDONE:一 代码相同\n"));
  EXPECT_EQ(sourceOf(1, "EDONE"), QString("\nX:CLOSE;\n")) << "no other header in it";
  EXPECT_EQ(sourceOf(1, "EDTWO"), QString("\nX:2;\n"));
  EXPECT_EQ(face()->GetIt(1, "EDBROKEN"), nullptr);
  EXPECT_EQ(rows("select code from Formular where code like 'ED%' order by code;"), "EDONE\nEDTWO\n");
  ASSERT_TRUE(observer->waitForCount(2));
  // Collected in a set, so the order in which the notices arrive does not matter.
  std::set<std::pair<QString, QString>> told;
  for (const QByteArray& payload : payloads()) {
    const QJsonObject notice = QJsonDocument::fromJson(payload).object();
    told.insert({notice.value("type").toString(), notice.value("key").toString()});
  }
  EXPECT_EQ(told, (std::set<std::pair<QString, QString>>{{"new", "EDONE"}, {"modify", "EDTWO"}}));
}

// Code and name are cut to 99 and 49 bytes at a whole GBK character; a
// cut-off enciphered file is a failure that stores nothing.
TEST_F(Import, LongTextsAreCutAtWholeCharactersAndACutOffFileFails) {
  CIDEMainWnd w;
  // In GBK the code has 2 + 60 * 2 = 122 bytes and the name 30 * 2 = 60. Both limits fall into the
  // middle of a two-byte character, so the cut has to step back by one byte, to 98 and 48.
  const QString code = "ED" + QString(60, QChar(0x7801));  // 码: 2 GBK bytes each
  const QString name(30, QChar(0x540D));                    // 名
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  // The result line shows the code as the file has it, not the shortened one that is stored.
  EXPECT_EQ(import(w, file("long.FNC", fnc(code, name, "\n", "X:1;"))), "公式 " + code + " 导入成功! ");
  const QByteArray cutCode = toGBK(code.left(2 + 48));  // 98 bytes: one more character is 100
  ASSERT_EQ(cutCode.size(), 98);
  const SelfIndex* rec = face()->GetIt(1, cutCode.constData());
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(fromGBK(rec->name), name.left(24)) << "48 bytes: one more character is 50";
  // Compared as hex digits, because the stored code is GBK bytes and cannot stand in the query as
  // text. SQLite's hex() gives capitals, hence toUpper().
  EXPECT_EQ(rows("select count(*) from Formular where hex(code)='" + QString::fromLatin1(cutCode.toHex().toUpper()) + "';"),
            "1\n");

  const QByteArray dump = rows("select code, hex(source) from Formular order by code;");
  // The right password is typed below, so the cut alone causes the failure: 20 bytes are two
  // blocks of 8 and half of a third.
  QByteArray pfnc = fnc("EDCUT", "断", "\r\n", "X:2;");
  RC5_encrypt(std::string("right"), pfnc);
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  EXPECT_EQ(import(w, file("cut.PFNC", pfnc.left(20)),
                   [](DialogResponder& r) {
                     r.answer(QMessageBox::Ok);
                     r.act([](QDialog* d) {
                       d->findChild<QLineEdit*>("lineEdit_Pass")->setText("right");
                       d->findChild<QPushButton*>("pushButton_OK")->click();
                     });
                   }),
            QString("公式  导入失败! "));
  EXPECT_EQ(face()->GetIt(1, "EDCUT"), nullptr);
  EXPECT_EQ(rows("select code, hex(source) from Formular order by code;"), dump);
}

// A set already holding its most formulas takes no new one.
TEST_F(Import, AFullSetIsAFailure) {
  // Starts from the number of formulas the set already has and fills it up in memory. The added
  // formulas are not saved, so the store's dump stays short.
  for (int i = g_nGSIndex[1]; i < kMaxSelfPerSet; ++i)
    ASSERT_NE(orvex::testing::addFormula(1, QByteArray("EDF" + QByteArray::number(i)).constData(), "X:1;"), nullptr);
  CIDEMainWnd w;
  const QByteArray dump = rows("select code, hex(source) from Formular order by code;");
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  EXPECT_EQ(import(w, file("more.FNC", fnc("EDMORE", "多", "\n", "X:1;"))), QString("公式 EDMORE 导入失败! "));
  EXPECT_EQ(face()->GetIt(1, "EDMORE"), nullptr);
  EXPECT_EQ(rows("select code, hex(source) from Formular order by code;"), dump);
}

TEST_F(Import, ExportedThenImportedKeepsSourceAndPassword) {
  stored(1, "EDTRIP", "往返", kOther, "X:CLOSE;\nY:OPEN;");
  withPassword(1, "EDTRIP", "pw");
  CIDEMainWnd w;
  makeCurrent(w, "EDTRIP:");
  {
    DialogResponder responder;
    givePassword(responder, "pw");
    choose(responder, out("trip.PFNC"));
    ASSERT_TRUE(w.ExportFormula("EDTRIP"));
  }
  // The original has to go first. Otherwise the import would be an overwrite, which takes the
  // source alone and would not show that name and password come back.
  ASSERT_TRUE(face()->DelOne(1, "EDTRIP"));
  CFormularGlobal::Instance().ChangeSelfFace();
  w.UpdateTree();
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  EXPECT_EQ(import(w, out("trip.PFNC"),
                   [](DialogResponder& r) {
                     r.answer(QMessageBox::Ok);
                     r.act([](QDialog* d) {
                       d->findChild<QLineEdit*>("lineEdit_Pass")->setText("pw");
                       d->findChild<QPushButton*>("pushButton_OK")->click();
                     });
                   }),
            QString("公式 EDTRIP 导入成功! "));
  // The line end at the start is the one the export put behind its header; the rest is the source
  // as it was.
  EXPECT_EQ(sourceOf(1, "EDTRIP"), QString("\r\nX:CLOSE;\nY:OPEN;"));
  EXPECT_EQ(QByteArray(face()->GetIt(1, "EDTRIP")->passwd), protectedForm("pw", CFormularGlobal::Instance().guid()));
  EXPECT_EQ(fromGBK(face()->GetIt(1, "EDTRIP")->name), QString("往返"));
}

// A formula the editor kept aside at an end nobody could be asked about
// comes back through the import with what a submit needs: code, Chinese
// name, author, validity, level, chart placement, output, password,
// information text and the source as typed.
TEST_F(Import, AFormulaTheEditorKeptAsideComesBackWhole) {
  const QString source = "X:CLOSE;\n{说明}Y:OPEN;";
  {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    responder.act([&](QDialog* d) {
      auto* e = static_cast<CTxtEditDlg*>(d);
      e->ui.lineEdit_Key->setText("edkept");
      e->ui.lineEdit_Name->setText("留下");
      e->ui.lineEdit_Auth->setText("作者甲");
      e->ui.lineEdit_Time->setText("20301231");
      e->ui.lineEdit_GSLevel->setText("3");
      e->ui.radioButton_main->setChecked(true);
      e->ui.checkBox_Output->setChecked(false);
      e->ui.checkBox_pass->setChecked(true);
      e->ui.lineEdit_Password->setText("pw");
      e->m_strInfo = "两行\n介绍";
      e->m_pEdit->setText(source);
      // With the program marked as ending, the editor must not ask what to do with the text;
      // reject() puts it into a file in the home folder instead.
      orvex::markProgramEnding();
      d->reject();
      // Ends exec() if reject() left the editor open, so a failure shows in the checks below and
      // not as a test that hangs.
      if (d->isVisible()) d->done(-1);
    });
    dlg.exec();
    // The mark is a property of the application object, and an invalid QVariant removes it. Left
    // in place, it would make later dialogs of this process behave as at the program's end.
    qApp->setProperty(orvex::kProgramEndingProperty, QVariant());
    // The editor is the one dialog seen; a question would have been a second.
    EXPECT_EQ(responder.seen().size(), 1) << "asked";
  }
  // The file name has the code as it was typed, in small letters; the import stores it in
  // capitals.
  const QStringList kept = QDir(folders->home()).entryList({"formula-edkept-*.txt"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(face()->GetIt(1, "EDKEPT"), nullptr) << "stored at the end";

  CIDEMainWnd w;
  w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
  EXPECT_EQ(import(w, QDir(folders->home()).filePath(kept[0])), QString("公式 edkept 导入成功! "));
  const SelfIndex* rec = face()->GetIt(1, "EDKEPT");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(fromGBK(rec->name, sizeof rec->name), QString("留下"));
  EXPECT_EQ(fromGBK(rec->author, sizeof rec->author), QString("作者甲"));
  EXPECT_EQ(rec->expiredate, 20301231u);
  EXPECT_EQ(rec->userlevel, 3);
  // Bits 0 and 13 and no others: 1 + 8192 = 8193.
  EXPECT_EQ(uint32_t(rec->ndrawmode), (1u << 0) | (1u << 13)) << "over the main chart, no output";
  EXPECT_EQ(QByteArray(rec->passwd), protectedForm("pw", CFormularGlobal::Instance().guid()));
  EXPECT_EQ(fromGBK(rec->introdue), QString("两行\n介绍"));
  // No line end comes before the source here, unlike after the import of an ordinary formula file:
  // the text must be exactly what was typed.
  EXPECT_EQ(sourceOf(1, "EDKEPT"), source);
  EXPECT_EQ(rec->ngrp, kOther);
  EXPECT_EQ(rows("select userlevel, expiredate from Formular where code='EDKEPT';"), QByteArray("3|20301231\n"));
}

TEST_F(Import, AStoreThatCannotBeWrittenIsAFailure) {
  stored(1, "EDOLDSRC", "旧", kOther, "X:1;");
  CIDEMainWnd w;
  const QByteArray dump = rows("select code, hex(source) from Formular order by code;");
  // Both files are written before the lock below, because they lie in the same home folder that it
  // makes read-only.
  const QString fresh = file("fresh.FNC", fnc("EDFRESH", "新", "\n", "X:1;"));
  const QString again = file("again.FNC", fnc("EDOLDSRC", "旧", "\n", "X:2;"));
  const QString why = "\n原因: 公式库文件只读,不能写入\n文件: " + folders->homeFile("userlab.dat") + "\n";
  {
    orvex::testing::ReadOnlyFolder locked(folders->home());
    w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
    EXPECT_EQ(import(w, fresh), "公式 EDFRESH 导入失败! " + why);
    w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
    EXPECT_EQ(import(w, again, [](DialogResponder& r) { r.answer(QMessageBox::Yes); }),
              "公式 EDOLDSRC 导入失败! " + why);
  }
  EXPECT_EQ(rows("select code, hex(source) from Formular order by code;"), dump);
  // The overwrite is undone in memory too; otherwise the program would go on with a source that
  // the store does not have.
  EXPECT_EQ(sourceOf(1, "EDOLDSRC"), QString("X:1;")) << "the source it had";
  EXPECT_EQ(face()->GetIt(1, "EDFRESH"), nullptr) << "the refused formula is not held either";
  // Nor does it come back with the next write of the whole set.
  EXPECT_TRUE(face()->SaveIt(1, nullptr, nullptr));
  EXPECT_EQ(rows("select count(*) from Formular where code='EDFRESH';"), "0\n");
}

// With the activation switch on, import and export ask the activation
// password first; a password formula then asks its own.
TEST_F(Import, TheActivationPasswordGuardsImportAndExport) {
  CIDEMainWnd::m_bNeedAuth = true;
  AuthorizeInfo record{};
  std::strcpy(record.Company, "Tavrin");
  const QByteArray form = protectedForm("act1", CFormularGlobal::Instance().guid());
  std::strncpy(record.AuthorizeCode, form.constData(), sizeof record.AuthorizeCode - 1);
  record.Activate = 1;
  ASSERT_TRUE(SetAuthorizeCode(&record));
  stored(1, "EDGUARD", "守", kOther, "X:1;");
  withPassword(1, "EDGUARD", "own");
  CIDEMainWnd w;
  // The answers for a wrong activation password: OK to the request, the wrong text, OK to the
  // refusal.
  const auto wrong = [](DialogResponder& r) {
    r.answer(QMessageBox::Ok);
    r.act([](QDialog* d) {
      d->findChild<QLineEdit*>("lineEdit_Pass")->setText("nope");
      d->findChild<QPushButton*>("pushButton_OK")->click();
    });
    r.answer(QMessageBox::Ok);  // "校验密码错误!"
  };
  // Import and a group export stop at a wrong activation password: no file dialog.
  for (auto* button : {w.ui.pushButton_IMPORTGS, w.ui.pushButton_EXPORTGS}) {
    w.ui.ZBtree->setCurrentItem(groupRow(w, 1, kOther));
    DialogResponder responder;
    wrong(responder);
    button->click();
    ASSERT_EQ(responder.seen().size(), 3) << qPrintable(button->text());
    // The two requests differ just in the exclamation mark at the end.
    EXPECT_EQ(responder.seen()[0].text, button == w.ui.pushButton_IMPORTGS ? QString("请输入导入导出激活密码!")
                                                                           : QString("请输入导入导出激活密码"));
  }
  // A single export: the activation password, then the formula's own.
  makeCurrent(w, "EDGUARD:");
  DialogResponder responder;
  // Five dialogs in this order: a request and the activation password, a request and the formula's
  // own password, then the file dialog.
  responder.answer(QMessageBox::Ok);
  givePassword(responder, "act1");
  responder.answer(QMessageBox::Ok);
  givePassword(responder, "own");
  choose(responder, out("guard.PFNC"));
  w.ui.pushButton_EXPORTGS->click();
  ASSERT_EQ(responder.seen().size(), 5);
  EXPECT_EQ(responder.seen()[2].text, QString("请输入加密公式密码"));
  EXPECT_TRUE(QFileInfo::exists(out("guard.PFNC")));
}

}  // namespace
