// The editor dialog's test and submit against the real catalogue and user
// store (checked with the sqlite3 tool), its announcements on the bus, the
// refusals, the import buttons and the window entry points.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "common/controls/caption_bar.h"
#include "common/dialogs/image_button.h"
#include "common/platform/apphome.h"
#include "common/platform/program_ending.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/txt_edit_dlg.h"
#include "formula/kernel/calc_kernel.h"
#include "testing/bus_observer.h"
#include "testing/damaged_store.h"
#include "testing/dialog_responder.h"
#include "testing/formula_catalogue.h"
#include "testing/full_disk.h"
#include "testing/log_capture.h"
#include "testing/sqlite_tool.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;

class Submit : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
    observer = std::make_unique<BusObserver>(orvex::platform::applicationDirPath());
    ASSERT_TRUE(observer->endpoint().subscribe("Global", "FormularNotify"));
  }
  void TearDown() override {
    observer.reset();
    EditorRoot::TearDown();
  }

  QByteArray rows(const QString& sql) { return orvex::testing::sqliteOutput(folders->homeFile("userlab.dat"), sql); }
  QByteArray storeBytes() const {
    QFile file(folders->homeFile("userlab.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The submit's box when the user store refuses to be written.
  QString readOnlyRefusal() const {
    return "公式保存失败!\n原因: 公式库文件只读,不能写入\n文件: " + folders->homeFile("userlab.dat");
  }

  static void fill(QDialog* d, const char* name, const QString& text) {
    d->findChild<QLineEdit*>(name)->setText(text);
  }
  static void press(QDialog* d, const char* name) { d->findChild<QPushButton*>(name)->click(); }
  static QsciScintilla* editor(QDialog* d) { return static_cast<CTxtEditDlg*>(d)->m_pEdit; }
  static QString result(QDialog* d) { return d->findChild<QTextEdit*>("textEdit_result")->toPlainText(); }
  // A record's source as the editor shows it.
  static QString sourceText(const SelfIndex* rec) {
    if (!rec || !rec->source) return "<none>";
    std::string plain;
    Base64Decode(rec->source, plain);
    RC5_decrypt(CFormularGlobal::Instance().guid(), plain);
    return fromGBK(plain.c_str());
  }

  // The notices after the test's start, as JSON objects.
  QList<QJsonObject> notices() const {
    QList<QJsonObject> out;
    for (const auto& m : observer->messages())
      if (m.topic == "FormularNotify") out << QJsonDocument::fromJson(m.msg).object();
    return out;
  }

  // A stored user formula of set 1 submitted through a new-formula editor.
  void storeNew(const QString& code, const QString& source, short set = 1) {
    const int before = observer->count();
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = set;
    responder.act([&](QDialog* d) {
      fill(d, "lineEdit_Key", code);
      fill(d, "lineEdit_Name", "名称" + code);
      editor(d)->setText(source);
      press(d, "pushButton_Submit");
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted) << qPrintable(code);
    // Its notice arrives before the test goes on.
    ASSERT_TRUE(observer->waitForCount(before + 1));
  }

  std::unique_ptr<BusObserver> observer;
};

TEST_F(Submit, ANewFormulaIsStoredUpperCasedAndAnnounced) {
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 1;
  QString afterTest;
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Key", "abc");
    fill(d, "lineEdit_Name", "新公式");
    fill(d, "lineEdit_Auth", "作者");
    editor(d)->setText("X:CLOSE>OPEN;");
    press(d, "pushButton_Test");
    afterTest = result(d);
    press(d, "pushButton_Submit");
  });
  ASSERT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(afterTest, QString("编译成功"));
  EXPECT_EQ(dlg.m_strKey, "ABC");
  EXPECT_EQ(rows("select code, name from Formular where code='ABC';"), QByteArray("ABC|") + toGBK("新公式") + "\n")
      << rows("select code from Formular;").constData();
  ASSERT_TRUE(observer->waitForCount(1));
  const QList<QJsonObject> sent = notices();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0]["type"].toString(), "new");
  EXPECT_EQ(sent[0]["set"].toInt(), 1);
  EXPECT_EQ(sent[0]["key"].toString(), "ABC");
  EXPECT_TRUE(observer->messages().first().msg.contains('\n')) << "indented JSON";
  EXPECT_NE(CFormularGlobal::Instance().selfFace()->GetIt(1, "abc"), nullptr);
}

TEST_F(Submit, ARenamedFormulaReplacesItsOldRow) {
  storeNew("EDOLD", "X:CLOSE;");
  observer->clear();
  SelfIndex* rec = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDOLD");
  ASSERT_NE(rec, nullptr);
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 1;
  dlg.m_nHash = rec->hash;
  dlg.m_strKey = "EDOLD";
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Key", "EDNEW");
    press(d, "pushButton_Submit");
  });
  ASSERT_EQ(dlg.exec(), QDialog::Accepted);
  ASSERT_TRUE(observer->waitForCount(1));
  const QJsonObject sent = notices().first();
  EXPECT_EQ(sent["type"].toString(), "modify");
  EXPECT_EQ(sent["key"].toString(), "EDNEW");
  EXPECT_EQ(sent["old_key"].toString(), "EDOLD");
  EXPECT_EQ(sent["old_set_idx"].toInt(), -1);
  EXPECT_EQ(rows("select code from Formular where code like 'ED%';"), "EDNEW\n");
}

TEST_F(Submit, Refusals) {
  storeNew("EDTAKEN", "X:CLOSE;");
  observer->clear();
  struct Case {
    const char* code;
    const char* name;
    const char* source;
    const char* box;     // the submit's message, null: none
    const char* result;  // the result pane after the submit's test, null: not compared
  };
  const Case cases[] = {
      {"EDONE", "一", "X", "公式编译失败,请输入源码!", "公式编译失败,请输入源码!"},
      {"ED SP", "空格", "X:CLOSE;", "公式名不能含有空格!", nullptr},
      {"ED\tTAB", "制表", "X:CLOSE;", "公式名不能含有空格!", nullptr},
      {"EDNONAME", "", "X:CLOSE;", "公式编译没有中英文名称，不能提交!", nullptr},
      {"EDBAD", "坏", "X:=);", "公式编译没有通过，不能提交!", nullptr},
      {"edtaken", "重复", "X:OPEN;", "公式编译没有通过，不能提交!", "公式名重复，测试失败!"},
      // A line the referenced formula does not have.
      {"EDMISS", "缺线", "A:MACD.FOO;", "公式编译没有通过，不能提交!",
       "错误: macd.foo: 公式 macd 没有输出线 foo (在 \"foo\" 处)\n位置: 第1行, 第8列"},
  };
  for (const Case& c : cases) {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    QString pane;
    bool open = false;
    responder.act([&](QDialog* d) {
      fill(d, "lineEdit_Key", QString::fromUtf8(c.code));
      fill(d, "lineEdit_Name", QString::fromUtf8(c.name));
      editor(d)->setText(c.source);
      press(d, "pushButton_Submit");
      pane = result(d);
      open = d->isVisible();
      d->done(QDialog::Rejected);
    });
    responder.answer(QMessageBox::Ok);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected) << c.code;
    EXPECT_TRUE(open) << c.code;
    ASSERT_EQ(responder.seen().size(), 2) << c.code;
    EXPECT_EQ(responder.seen()[1].text, QString::fromUtf8(c.box)) << c.code;
    if (c.result) {
      EXPECT_EQ(pane, QString::fromUtf8(c.result)) << c.code;
    }
  }
  EXPECT_EQ(rows("select count(*) from Formular;"), "1\n") << "nothing else stored";
  EXPECT_EQ(observer->count(), 0);

  // A taken code typed into a loaded formula is refused at the test.
  SelfIndex* other = orvex::testing::addFormula(1, "EDOTHER", "X:1;");
  ASSERT_NE(other, nullptr);
  other->hash = 0xABCD1234u;
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 1;
  dlg.m_nHash = other->hash;
  dlg.m_strKey = "EDOTHER";
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Key", "edtaken");
    editor(d)->setText("X:2;");
    press(d, "pushButton_Test");
    EXPECT_EQ(result(d), QString("公式已存在!"));
    d->done(QDialog::Rejected);
  });
  dlg.exec();
  EXPECT_EQ(dlg.m_strKey, "EDOTHER");
}

// A submit stores what the editor shows under the code typed, or nothing:
// a code in use (another user formula in any case, a system formula) and
// an emptied source keep the editor open with the reason and the source as
// typed, and leave the store as it was, byte for byte.
TEST_F(Submit, ASubmitThatCannotStoreWhatIsShownStoresNothingAndStaysOpen) {
  storeNew("EDAAA", "X:CLOSE;", 0);
  storeNew("EDBBB", "X:OPEN;", 0);
  observer->clear();
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  ASSERT_NE(face->GetIt(0, "MACD"), nullptr);
  const unsigned hash = face->GetIt(0, "EDAAA")->hash;
  const QString typed = "X:CLOSE;\nY:OPEN;";
  const struct {
    const char* code;
    const char* source;
    const char* box;
  } cases[] = {
      {"EDBBB", "X:CLOSE;\nY:OPEN;", "公式已存在!"},
      {"edbbb", "X:CLOSE;\nY:OPEN;", "公式已存在!"},
      {"MACD", "X:CLOSE;\nY:OPEN;", "公式已存在!"},
      {"EDAAA", "X", "公式编译失败,请输入源码!"},
  };
  for (const auto& c : cases) {
    const QByteArray before = storeBytes();
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 0;
    dlg.m_nHash = hash;
    dlg.m_strKey = "EDAAA";
    bool open = false;
    QString kept, key;
    responder.act([&](QDialog* d) {
      fill(d, "lineEdit_Key", c.code);
      editor(d)->setText(c.source);
      press(d, "pushButton_Submit");
      open = d->isVisible();
      kept = editor(d)->text();
      key = d->findChild<QLineEdit*>("lineEdit_Key")->text();
      d->done(QDialog::Rejected);
    });
    responder.answer(QMessageBox::Ok);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected) << c.code;
    EXPECT_TRUE(open) << c.code;
    ASSERT_EQ(responder.seen().size(), 2) << c.code;
    EXPECT_EQ(responder.seen()[1].text, QString::fromUtf8(c.box)) << c.code;
    EXPECT_EQ(kept, QString::fromUtf8(c.source)) << c.code;
    EXPECT_EQ(key, QString::fromUtf8(c.code)) << c.code;
    EXPECT_TRUE(storeBytes() == before) << c.code << ": the store changed";
    EXPECT_EQ(sourceText(face->GetIt(0, "EDAAA")), QString("X:CLOSE;")) << c.code;
    EXPECT_EQ(sourceText(face->GetIt(0, "EDBBB")), QString("X:OPEN;")) << c.code;
  }
  EXPECT_EQ(observer->count(), 0) << "nothing announced";

  // Under a free code it is stored as shown, and the old code goes.
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 0;
  dlg.m_nHash = hash;
  dlg.m_strKey = "EDAAA";
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Key", "EDCCC");
    editor(d)->setText(typed);
    press(d, "pushButton_Submit");
  });
  ASSERT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(sourceText(face->GetIt(0, "EDCCC")), typed);
  EXPECT_EQ(face->GetIt(0, "EDAAA"), nullptr);
  EXPECT_EQ(rows("select code from Formular where code like 'ED%' order by code;"), "EDBBB\nEDCCC\n");
}

// Closed with changes by any road, the editor asks first: No closes and
// stores nothing, Cancel keeps it open as it was, Yes submits. Unchanged,
// it closes without asking.
TEST_F(Submit, ClosingWithChangesAsksFirst) {
  storeNew("EDASK", "X:CLOSE;");
  const struct {
    const char* name;
    std::function<void(QDialog*)> close;
  } roads[] = {
      {"取消", [](QDialog* d) { press(d, "pushButton_Cancel"); }},
      {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"the window's close", [](QDialog* d) { d->close(); }},
      {"the caption's close", [](QDialog* d) { d->findChild<CCaptionBar*>("caption")->closeButton()->click(); }},
  };
  const struct {
    bool edited;
    int answer;  // 0: no question
    int result;
    const char* stored;
  } cases[] = {
      {false, 0, QDialog::Rejected, "X:CLOSE;"},
      {true, QMessageBox::No, QDialog::Rejected, "X:CLOSE;"},
      {true, QMessageBox::Cancel, -1, "X:CLOSE;"},
      {true, QMessageBox::Yes, QDialog::Accepted, "Y:OPEN;"},
  };
  for (const auto& road : roads) {
    for (const auto& c : cases) {
      const std::string what = std::string(road.name) + " " + std::to_string(c.answer);
      {
        DialogResponder responder;
        CTxtEditDlg dlg;
        dlg.m_nSet = 1;
        dlg.m_nHash = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDASK")->hash;
        dlg.m_strKey = "EDASK";
        bool open = false;
        responder.act([&](QDialog* d) {
          if (c.edited) editor(d)->setText("Y:OPEN;");
          road.close(d);
          open = d->isVisible();
          if (open) d->done(-1);
        });
        if (c.answer) responder.answer(c.answer);
        EXPECT_EQ(dlg.exec(), c.result) << what;
        EXPECT_EQ(open, c.result == -1) << what;
        ASSERT_EQ(responder.seen().size(), c.answer ? 2 : 1) << what;
        if (c.answer) {
          EXPECT_EQ(responder.seen()[1].text, QString("文档已修改\n是否保存修改?")) << what;
        }
        EXPECT_EQ(sourceText(CFormularGlobal::Instance().selfFace()->GetIt(1, "EDASK")), QString(c.stored)) << what;
      }
      if (c.result == QDialog::Accepted) {  // as it was, for the next road
        ASSERT_TRUE(CFormularGlobal::Instance().selfFace()->DelOne(1, "EDASK"));
        storeNew("EDASK", "X:CLOSE;");
      }
    }
  }
}

// Declined at an end the user asked for (every loop ends right after), the
// editor still asks about its changes, but offers no 取消 that could not
// keep it open: 是 stores what it shows, 否 stores nothing.
TEST_F(Submit, AtTheProgramsEndTheQuestionOffersNoStaying) {
  storeNew("EDEND", "X:CLOSE;");
  const struct {
    int answer;
    const char* stored;
  } cases[] = {{QMessageBox::No, "X:CLOSE;"}, {QMessageBox::Yes, "Y:OPEN;"}};
  orvex::markProgramClosing();
  for (const auto& c : cases) {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    dlg.m_nHash = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDEND")->hash;
    dlg.m_strKey = "EDEND";
    responder.act([&](QDialog* d) {
      editor(d)->setText("Y:OPEN;");
      d->reject();
      if (d->isVisible()) d->done(-1);
    });
    responder.answer(c.answer);
    dlg.exec();
    ASSERT_EQ(responder.seen().size(), 2) << c.answer;
    EXPECT_EQ(responder.seen()[1].text, QString("文档已修改\n是否保存修改?"));
    EXPECT_FALSE(responder.seen()[1].buttons.isEmpty());
    EXPECT_FALSE(responder.seen()[1].buttons.contains(QStringLiteral("取消"))) << responder.seen()[1].buttons.join(' ').toStdString();
    EXPECT_EQ(sourceText(CFormularGlobal::Instance().selfFace()->GetIt(1, "EDEND")), QString(c.stored)) << c.answer;
  }
  qApp->setProperty(orvex::kProgramClosingProperty, QVariant());
}

// At an end nobody may be asked about, closing asks nothing and stores
// nothing: the source goes whole to a file of its own beside the store
// (the temporary folder when the home refuses it), named by a log line; a
// second keep makes a second file. Unchanged, nothing is written. On a
// full disk nothing can be kept: the log says so for each folder, and the
// dialog still closes without a question.
TEST_F(Submit, AnEndNobodyMayBeAskedAboutKeepsTheSourceInAFileOfItsOwn) {
  storeNew("EDAWAY", "X:CLOSE;");
  const QByteArray storeBefore = storeBytes();
  const QString typed = "Y:OPEN;\n{多行}Z:HIGH;";
  const struct {
    const char* name;
    bool existing;
    bool edited;
    bool homeRefuses;
    bool diskFull;
    const char* code;  // in the file's name; empty: no file
  } cases[] = {
      {"new formula", false, true, false, false, "new"},
      {"existing formula", true, true, false, false, "EDAWAY"},
      {"home refuses", true, true, true, false, "EDAWAY"},
      {"nothing changed", true, false, false, false, ""},
      {"full disk", true, true, false, true, ""},
  };
  orvex::markProgramEnding();
  for (const auto& c : cases) {
    const QString folder = c.homeRefuses ? QDir::tempPath() : folders->home();
    const auto keptFiles = [&] {
      return QDir(folder).entryList({QStringLiteral("formula-%1-*.txt").arg(c.code)}, QDir::Files);
    };
    const QStringList before = keptFiles();
    orvex::testing::LogCapture log;
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    if (c.existing) {
      dlg.m_nHash = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDAWAY")->hash;
      dlg.m_strKey = "EDAWAY";
    }
    bool closed = false;
    responder.act([&](QDialog* d) {
      if (c.edited) editor(d)->setText(typed);
      std::optional<orvex::testing::ReadOnlyFolder> readOnly;
      if (c.homeRefuses) readOnly.emplace(folders->home());
      std::optional<orvex::testing::FullDisk> full;
      if (c.diskFull) full.emplace();
      d->reject();
      closed = !d->isVisible();
      if (!closed) d->done(-1);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected) << c.name;
    EXPECT_TRUE(closed) << c.name;
    EXPECT_EQ(responder.seen().size(), 1) << c.name << ": asked";
    EXPECT_EQ(storeBytes(), storeBefore) << c.name << ": the store was written";
    QStringList added = keptFiles();
    for (const QString& old : before) added.removeOne(old);
    if (c.diskFull) {
      EXPECT_TRUE(added.isEmpty()) << c.name;
      EXPECT_TRUE(log.contains(QtWarningMsg, "unsaved formula EDAWAY not kept in " + folders->home())) << c.name;
      EXPECT_TRUE(log.contains(QtWarningMsg, "unsaved formula EDAWAY not kept in " + QDir::tempPath())) << c.name;
      EXPECT_TRUE(log.contains(QtWarningMsg, "unsaved formula EDAWAY could not be kept")) << c.name;
      continue;
    }
    if (!*c.code) {
      EXPECT_FALSE(log.contains("unsaved formula")) << c.name;
      continue;
    }
    ASSERT_EQ(added.size(), 1) << c.name;
    const QString path = QDir(folder).filePath(added[0]);
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("unsaved formula %1 kept in %2").arg(c.code, path)))
        << c.name;
    EXPECT_EQ(c.homeRefuses, log.contains(QtWarningMsg, "not kept in " + folders->home())) << c.name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    // A formula file: the fields in front of the header, then the source whole.
    const QString kept = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(kept.endsWith("\n//}}AFX\n" + typed)) << c.name << qPrintable(kept);
    EXPECT_TRUE(kept.contains(QString("\n//{{AFX\n//公式名称:%1\n").arg(c.existing ? "EDAWAY" : ""))) << c.name;
    EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0) << c.name;
    // Kept once: the dialog holds nothing unsaved any more.
    dlg.keepUnsavedWork();
    EXPECT_EQ(keptFiles().size(), before.size() + 1) << c.name;
    if (c.homeRefuses) QFile::remove(path);
  }
  qApp->setProperty(orvex::kProgramEndingProperty, QVariant());
}

// For an end the GUI thread takes no part in, the editor keeps a copy of
// its unsaved work that follows every change of the form: none while the
// form is as shown, one after typing (written whole from another thread,
// owner-only), none once kept or back as shown, none once the editor is
// gone.
TEST_F(Submit, TheCopyForAnEndOnAnotherThreadFollowsEveryChange) {
  storeNew("EDCOPY", "X:CLOSE;");
  orvex::KeptCopies& copies = orvex::KeptCopies::shared();
  const auto keptFiles = [&] {
    return QDir(folders->home()).entryList({QStringLiteral("formula-EDCOPY-*.txt")}, QDir::Files);
  };
  const QString typed = QStringLiteral("Y:OPEN;\n{多行}Z:HIGH;");
  const void* shown = nullptr;
  {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    dlg.m_nHash = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDCOPY")->hash;
    dlg.m_strKey = "EDCOPY";
    shown = &dlg;
    responder.act([&](QDialog* d) {
      EXPECT_FALSE(copies.holds(d)) << "as shown";
      editor(d)->setText(typed);
      EXPECT_TRUE(copies.holds(d)) << "typed";
      orvex::testing::LogCapture log;
      std::thread([&] { copies.writeAll(); }).join();
      EXPECT_FALSE(copies.holds(d)) << "written once";
      const QStringList files = keptFiles();
      ASSERT_EQ(files.size(), 1);
      QFile file(QDir(folders->home()).filePath(files[0]));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_TRUE(QString::fromUtf8(file.readAll()).endsWith("\n//}}AFX\n" + typed));
      EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
      EXPECT_TRUE(log.contains(QtInfoMsg, "unsaved formula EDCOPY kept in " + file.fileName()));

      editor(d)->setText(typed + QStringLiteral("W:LOW;"));
      EXPECT_TRUE(copies.holds(d)) << "typed again";
      dlg.keepUnsavedWork();
      EXPECT_FALSE(copies.holds(d)) << "kept by the window";
      EXPECT_EQ(keptFiles().size(), 2);

      auto* name = d->findChild<QLineEdit*>(QStringLiteral("lineEdit_Name"));
      ASSERT_TRUE(name);
      const QString before = name->text();
      name->setText(before + QStringLiteral("改"));
      EXPECT_TRUE(copies.holds(d)) << "a field changed";
      name->setText(before);
      EXPECT_FALSE(copies.holds(d)) << "the field back as kept";
      name->setText(before + QStringLiteral("再改"));
      d->done(-1);
    });
    dlg.exec();
    EXPECT_TRUE(copies.holds(&dlg)) << "closed, not gone";
  }
  EXPECT_FALSE(copies.holds(shown)) << "gone with the editor";
  EXPECT_EQ(keptFiles().size(), 2);
}

// A compile error is shown in Chinese with its place in the editor's own
// text: a character column where the compiler counts GBK bytes, and an
// unknown name where it is first used, not at the end where the compiler
// noticed it; new and existing formulas alike.
TEST_F(Submit, ACompileErrorIsShownInChineseAtItsPlace) {
  const struct {
    const char* source;
    const char* shown;
  } cases[] = {
      {"x:=1;\ny:=);", "错误: 语法错误 (在 \")\" 处)\r\n位置: 第2行, 第4列"},
      {"x:=1;{注释}y:=);", "错误: 语法错误 (在 \")\" 处)\r\n位置: 第1行, 第13列"},
      {"x:=1;\nz:=abcd+1;\nw:=z*2;", "错误: 未知的名称: abcd\r\n位置: 第2行, 第4列"},
      {"{abcd}x:=1;\n  y:=ABCD;", "错误: 未知的名称: abcd\r\n位置: 第2行, 第6列"},
      {"x:=1;\ny:=HHV.X+1;", "错误: hhv.x: hhv 是函数, 没有输出线 x (在 \"x\" 处)\r\n位置: 第2行, 第8列"},
      {"A:MACD.FOO;", "错误: macd.foo: 公式 macd 没有输出线 foo (在 \"foo\" 处)\r\n位置: 第1行, 第8列"},
      {"x:=1;\ny:=MA(3,6).MA9+1;", "错误: ma.ma9: 公式 ma 没有输出线 ma9 (在 \"ma9\" 处)\r\n位置: 第2行, 第12列"},
      {"y:=KDJ(1,2,3,4).K;", "错误: 公式 kdj 最多有 3 个参数 (在 \"k\" 处)\r\n位置: 第1行, 第17列"},
  };
  storeNew("EDEXIST", "X:CLOSE;");
  const SelfIndex* rec = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDEXIST");
  for (const auto& c : cases) {
    // The compiler's own text names a place too.
    ICalcKernel* kernel = NewCalcKernel();
    ASSERT_FALSE(kernel->ComplileFormular(
        1, "EDREF", protectedForm(toGBK(QString::fromUtf8(c.source)), CFormularGlobal::Instance().guid()).constData()));
    const QString raw = QString::fromUtf8(kernel->GetLastErr());
    DelCalcKernel(kernel);
    ASSERT_TRUE(raw.contains("Location")) << qPrintable(raw);
    for (bool existing : {false, true}) {
      DialogResponder responder;
      CTxtEditDlg dlg;
      dlg.m_nSet = 1;
      if (existing) {
        dlg.m_nHash = rec->hash;
        dlg.m_strKey = "EDEXIST";
      }
      QString pane, held;
      responder.act([&](QDialog* d) {
        if (!existing) fill(d, "lineEdit_Key", "EDERR");
        editor(d)->setText(QString::fromUtf8(c.source));
        press(d, "pushButton_Test");
        pane = result(d);
        held = static_cast<CTxtEditDlg*>(d)->m_strResult;
        d->done(QDialog::Rejected);
      });
      dlg.exec();
      EXPECT_EQ(held.toStdString(), std::string(c.shown))
          << c.source << (existing ? " existing" : " new") << "; raw " << qPrintable(QString(raw).replace("\r\n", " / "));
      // The text box shows CR LF as one line break.
      EXPECT_EQ(pane.toStdString(), QString::fromUtf8(c.shown).replace("\r\n", "\n").toStdString()) << c.source;
    }
  }
}

// The test writes the form into the dialog's record only: the catalogue's
// formula keeps every field and its source while the editor is open, after
// "取消", in a later write of the whole set and after a reload.
TEST_F(Submit, TheTestWritesTheFormIntoTheEditedRecordOnly) {
  storeNew("EDFORM", "X:CLOSE;");
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  SelfIndex* rec = face->GetIt(1, "EDFORM");
  ASSERT_NE(rec, nullptr);
  rec->expiredate = 20991231;
  ASSERT_TRUE(face->SaveIt(1, "EDFORM", nullptr));
  const SelfIndex loaded = *rec;
  const std::string loadedSource = rec->source;
  const QByteArray storedRow = rows("select author, ndrawmode, hex(source) from Formular where code='EDFORM';");
  auto unchanged = [&](const char* when) {
    const SelfIndex* now = face->GetIt(1, "EDFORM");
    ASSERT_NE(now, nullptr) << when;
    EXPECT_EQ(int32_t(now->ndrawmode), int32_t(loaded.ndrawmode)) << when;
    EXPECT_EQ(uint32_t(now->date), uint32_t(loaded.date)) << when;
    EXPECT_EQ(int(now->userlevel), int(loaded.userlevel)) << when;
    EXPECT_STREQ(now->author, loaded.author) << when;
    EXPECT_STREQ(now->source, loadedSource.c_str()) << when;
  };
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 1;
  dlg.m_nHash = rec->hash;
  dlg.m_strKey = "EDFORM";
  responder.act([&](QDialog* d) {
    d->findChild<QRadioButton*>("radioButton_main")->setChecked(true);
    fill(d, "lineEdit_Time", "");
    fill(d, "lineEdit_GSLevel", "");
    fill(d, "lineEdit_Auth", "新作者");
    editor(d)->setText("Y:OPEN;");
    press(d, "pushButton_Test");
    const SelfIndex* edited = static_cast<CTxtEditDlg*>(d)->m_pSelf;
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, face->GetIt(1, "EDFORM")) << "a copy, not the catalogue's record";
    EXPECT_EQ(int32_t(edited->ndrawmode), 1) << "overlay; the hidden output box carries the loaded bit";
    EXPECT_EQ(uint32_t(edited->expiredate), 20991231u) << "an empty limit keeps it";
    EXPECT_EQ(int(edited->userlevel), 0);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(uint32_t(edited->date), uint32_t(today.year() * 10000 + today.month() * 100 + today.day()));
    // With the output box clear, bit 13 is set.
    d->findChild<QCheckBox*>("checkBox_Output")->setChecked(false);
    d->findChild<QRadioButton*>("radioButton_assis")->setChecked(true);
    press(d, "pushButton_Test");
    EXPECT_EQ(int32_t(edited->ndrawmode), 1 << 13);
    EXPECT_EQ(fromGBK(edited->author), QString("新作者"));
    EXPECT_EQ(result(d), QString("编译成功!"));
    unchanged("after the tests");
    press(d, "pushButton_Cancel");
  });
  responder.answer(QMessageBox::No);  // "是否保存修改?"
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  unchanged("after 取消");
  // A later save of the whole set stores what was loaded.
  EXPECT_TRUE(face->SaveIt(1, nullptr, nullptr));
  EXPECT_EQ(rows("select author, ndrawmode, hex(source) from Formular where code='EDFORM';"), storedRow);
  ASSERT_TRUE(face->ReLoad(1, nullptr));
  unchanged("after a reload");
}

// A new formula tested under the code of a stored one (in another case)
// is refused and leaves that formula as it was; so does the test of an
// existing formula whose source does not compile.
TEST_F(Submit, ATestUnderATakenCodeLeavesThatFormulaAlone) {
  storeNew("EDTAKEN", "X:CLOSE;");
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const std::string source = face->GetIt(1, "EDTAKEN")->source;
  const QByteArray storedRow = rows("select name, hex(source) from Formular where code='EDTAKEN';");
  const SelfIndex* ma = face->GetIt(0, "MA");
  const std::string maSource = ma->source;
  const struct {
    short set;
    const char* code;
    const char* text;
  } tries[] = {{1, "edtaken", "W:LOW;"}, {0, "ma", "Y:CLOSE;"}};
  for (const auto& t : tries) {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = t.set;
    QString shown;
    responder.act([&](QDialog* d) {
      fill(d, "lineEdit_Key", t.code);
      fill(d, "lineEdit_Name", "重复");
      editor(d)->setText(t.text);
      press(d, "pushButton_Test");
      shown = result(d);
      press(d, "pushButton_Cancel");
    });
    responder.answer(QMessageBox::No);
    dlg.exec();
    EXPECT_EQ(shown, QString("公式名重复，测试失败!")) << t.code;
  }
  EXPECT_EQ(std::string(face->GetIt(1, "EDTAKEN")->source), source);
  EXPECT_EQ(std::string(face->GetIt(0, "MA")->source), maSource) << "the system formula's source";
  EXPECT_TRUE(face->SaveIt(1, nullptr, nullptr));
  EXPECT_EQ(rows("select name, hex(source) from Formular where code='EDTAKEN';"), storedRow);
}

// "注释" keeps its text for the submit: cancelled, nothing is stored and
// the catalogue keeps the old text; submitted, the text is stored with the
// formula and read back after a reload.
TEST_F(Submit, TheInformationTextIsWrittenOnlyBySubmit) {
  storeNew("EDNOTE", "X:CLOSE;");
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const SelfIndex* rec = face->GetIt(1, "EDNOTE");
  const QByteArray before = rows("select hex(info) from Formular where code='EDNOTE';");
  for (const bool submit : {false, true}) {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    dlg.m_nHash = rec->hash;
    dlg.m_strKey = "EDNOTE";
    responder.act([&](QDialog* d) {
      editor(d)->setText("Y:OPEN;");
      press(d, "pushButton_Test");
      // The information dialog is the next one the responder sees.
      press(d, "pushButton_Coment");
      EXPECT_EQ(rows("select hex(info) from Formular where code='EDNOTE';"), before) << "nothing stored yet";
      EXPECT_EQ(fromGBK(face->GetIt(1, "EDNOTE")->introdue), QString()) << "nor held";
      press(d, submit ? "pushButton_Submit" : "pushButton_Cancel");
    });
    responder.act([](QDialog* info) {
      info->findChild<QTextEdit*>("textEdit")->setPlainText("新的说明");
      info->findChild<QPushButton*>("pushButton_ok")->click();
    });
    if (!submit) responder.answer(QMessageBox::No);
    EXPECT_EQ(dlg.exec(), submit ? QDialog::Accepted : QDialog::Rejected);
    rec = face->GetIt(1, "EDNOTE");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(fromGBK(rec->introdue), submit ? QString("新的说明") : QString()) << submit;
  }
  ASSERT_TRUE(face->ReLoad(1, nullptr));
  EXPECT_EQ(fromGBK(face->GetIt(1, "EDNOTE")->introdue), QString("新的说明"));
  EXPECT_EQ(sourceText(face->GetIt(1, "EDNOTE")), QString("Y:OPEN;"));
}

TEST_F(Submit, AFailedStoreWriteKeepsTheFormulaAndSaysSo) {
  storeNew("EDKEEP", "X:CLOSE;");
  observer->clear();
  SelfIndex* rec = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDKEEP");
  ASSERT_NE(rec, nullptr);
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 1;
  dlg.m_nHash = rec->hash;
  dlg.m_strKey = "EDKEEP";
  bool open = false;
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Key", "EDMOVED");
    orvex::testing::ReadOnlyFolder readOnly(QFileInfo(QString(folders->homeFile("userlab.dat"))).path());
    press(d, "pushButton_Submit");
    open = d->isVisible();
    d->done(QDialog::Rejected);
  });
  responder.answer(QMessageBox::Ok);
  dlg.exec();
  EXPECT_TRUE(open);
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, readOnlyRefusal());
  EXPECT_EQ(rows("select code from Formular;"), "EDKEEP\n") << "the old code kept";
  EXPECT_EQ(observer->count(), 0) << "nothing announced";
  EXPECT_EQ(CFormularGlobal::Instance().selfFace()->GetIt(1, "EDMOVED"), nullptr) << "not held either";
}

// An existing formula the store refuses keeps, in memory, what it had.
TEST_F(Submit, ARefusedChangeLeavesTheFormulaAsItWas) {
  storeNew("EDSAME", "X:CLOSE;");
  observer->clear();
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  SelfIndex* rec = face->GetIt(1, "EDSAME");
  const SelfIndex before = *rec;
  const std::string source = rec->source;
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 1;
  dlg.m_nHash = rec->hash;
  dlg.m_strKey = "EDSAME";
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Auth", "改过");
    editor(d)->setText("Y:OPEN;");
    orvex::testing::ReadOnlyFolder readOnly(QFileInfo(QString(folders->homeFile("userlab.dat"))).path());
    press(d, "pushButton_Submit");
    d->done(QDialog::Rejected);
  });
  responder.answer(QMessageBox::Ok);
  dlg.exec();
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, readOnlyRefusal());
  rec = face->GetIt(1, "EDSAME");
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(rec->author, before.author);
  EXPECT_EQ(uint32_t(rec->date), uint32_t(before.date));
  EXPECT_STREQ(rec->source, source.c_str());
  EXPECT_EQ(observer->count(), 0);
}

TEST_F(Submit, ASystemFormulaCannotBeSaved) {
  const SelfIndex* ma = CFormularGlobal::Instance().selfFace()->GetIt(0, "MA");
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nHash = ma->hash;
  dlg.m_strKey = "MA";
  responder.act([&](QDialog* d) {
    press(d, "pushButton_Submit");
    d->done(QDialog::Rejected);
  });
  responder.answer(QMessageBox::Ok);
  dlg.exec();
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, QString("系统公式，不能保存!"));
  EXPECT_EQ(observer->count(), 0);
}

TEST_F(Submit, FunctionsAndFormulasBroughtIn) {
  struct Case {
    const char* function;
    const char* inserted;
  };
  for (const Case c : {Case{"MA", "MA(  )"}, Case{"OPEN", "OPEN"}}) {
    DialogResponder responder;
    CTxtEditDlg dlg;
    QString text;
    responder.act([&](QDialog* d) {
      press(d, "pushButton_Func");
      text = editor(d)->text();
      d->done(QDialog::Rejected);
    });
    responder.act([&](QDialog* f) {
      f->findChild<QLineEdit*>("lineEdit_value")->setText(c.function);
      auto* names = f->findChild<QTreeWidget*>("treeName");
      for (int i = 0; i < names->topLevelItemCount(); ++i)
        if (names->topLevelItem(i)->text(0).section(':', 0, 0).trimmed() == c.function)
          names->setCurrentItem(names->topLevelItem(i));
      press(f, "pushButton_OK");
    });
    dlg.exec();
    EXPECT_EQ(text, QString(c.inserted)) << c.function;
  }

  // A picked formula without source is reported; one with source pasted.
  orvex::testing::addFormula(2, "EDNOSRC", "");
  CFormularGlobal::Instance().ChangeSelfFace();
  DialogResponder responder;
  CTxtEditDlg dlg;
  responder.act([&](QDialog* d) {
    press(d, "pushButton_New");
    EXPECT_TRUE(editor(d)->text().isEmpty());
    d->done(QDialog::Rejected);
  });
  responder.act([&](QDialog* p) {
    auto* tree = p->findChild<QTreeWidget*>("ZBTree");
    QTreeWidgetItem* set2 = tree->topLevelItem(2);
    for (int i = 0; i < set2->childCount(); ++i)
      if (set2->child(i)->text(0).startsWith("EDNOSRC:")) tree->setCurrentItem(set2->child(i));
    press(p, "pushButton_OK");
  });
  responder.answer(QMessageBox::Ok);
  dlg.exec();
  ASSERT_EQ(responder.seen().size(), 3);
  EXPECT_EQ(responder.seen()[2].text, QString("引用公式源码无源码，引用失败!"));
}

TEST_F(Submit, APasswordThatCannotBeStoredIsRefusedAtTheTest) {
  for (int bytes : {144, 143}) {
    DialogResponder responder;
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    QString pane;
    QByteArray stored;
    responder.act([&](QDialog* d) {
      fill(d, "lineEdit_Key", "EDPASS");
      fill(d, "lineEdit_Name", "密码");
      editor(d)->setText("X:CLOSE;");
      d->findChild<QCheckBox*>("checkBox_pass")->setChecked(true);
      fill(d, "lineEdit_Password", QString(bytes, 'p'));
      press(d, "pushButton_Test");
      pane = result(d);
      stored = static_cast<CTxtEditDlg*>(d)->m_pSelf->passwd;
      d->done(QDialog::Rejected);
    });
    dlg.exec();
    if (bytes == 144) {
      EXPECT_EQ(pane, QString("密码不能超过143个字节!"));
      EXPECT_TRUE(stored.isEmpty()) << "nothing written";
    } else {
      EXPECT_EQ(pane, QString("编译成功"));
      EXPECT_EQ(stored, protectedForm(QByteArray(143, 'p'), CFormularGlobal::Instance().guid()));
      EXPECT_EQ(fromMemoryForm(stored.toStdString()), std::string(143, 'p')) << "read back whole";
    }
  }
}

TEST_F(Submit, AFullSetRefusesANewFormula) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  for (int i = face->GetSelfNum(3); i < 1000; ++i)
    ASSERT_NE(orvex::testing::addFormula(3, ("EDFULL" + std::to_string(i)).c_str(), ""), nullptr);
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 3;
  bool open = false;
  responder.act([&](QDialog* d) {
    fill(d, "lineEdit_Key", "EDONEMORE");
    fill(d, "lineEdit_Name", "多一个");
    editor(d)->setText("X:CLOSE>OPEN;");
    press(d, "pushButton_Submit");
    open = d->isVisible();
    d->done(QDialog::Rejected);
  });
  responder.answer(QMessageBox::Ok);
  dlg.exec();
  EXPECT_TRUE(open);
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, QString("公式保存失败!"));
  EXPECT_EQ(face->GetSelfNum(3), 1000);
  EXPECT_EQ(observer->count(), 0);
}

TEST_F(Submit, NothingIsBroughtIntoASystemFormula) {
  const SelfIndex* ma = CFormularGlobal::Instance().selfFace()->GetIt(0, "MA");
  orvex::testing::addFormula(2, "EDPASTE", "P:HIGH;");
  CFormularGlobal::Instance().ChangeSelfFace();
  QGuiApplication::clipboard()->setText("held before");
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nHash = ma->hash;
  dlg.m_strKey = "MA";
  QString before, after;
  responder.act([&](QDialog* d) {
    before = editor(d)->text();
    press(d, "pushButton_Func");
    press(d, "pushButton_New");
    after = editor(d)->text();
    d->done(QDialog::Rejected);
  });
  responder.act([](QDialog* f) {
    auto* types = f->findChild<QTreeWidget*>("treeType");
    types->setCurrentItem(types->topLevelItem(0));
    auto* names = f->findChild<QTreeWidget*>("treeName");
    names->setCurrentItem(names->topLevelItem(0));
    f->findChild<QPushButton*>("pushButton_OK")->click();
  });
  responder.act([](QDialog* p) {
    auto* tree = p->findChild<QTreeWidget*>("ZBTree");
    QTreeWidgetItem* set2 = tree->topLevelItem(2);
    for (int i = 0; i < set2->childCount(); ++i)
      if (set2->child(i)->text(0).startsWith("EDPASTE:")) tree->setCurrentItem(set2->child(i));
    p->findChild<QPushButton*>("pushButton_OK")->click();
  });
  dlg.exec();
  EXPECT_EQ(responder.seen().size(), 3) << "both choosers ran";
  EXPECT_EQ(after, before);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "held before") << "the clipboard is left alone";
}

TEST_F(Submit, EntryPoints) {
  storeNew("EDINFO", "X:CLOSE;");
  DialogResponder responder;
  // A new formula for an empty code; the stored one for its code in any case.
  QString opened;
  responder.act([&](QDialog* d) {
    opened = QString("%1:%2").arg(d->windowTitle()).arg(static_cast<CTxtEditDlg*>(d)->m_nHash);
    d->done(QDialog::Rejected);
  });
  EXPECT_FALSE(IDE_PopFormularInfo(0, ""));
  EXPECT_EQ(opened, QString("公式编辑器:0"));
  responder.act([&](QDialog* d) {
    opened = static_cast<CTxtEditDlg*>(d)->m_strKey;
    d->done(QDialog::Rejected);
  });
  EXPECT_FALSE(IDE_PopFormularInfo(0, "ma"));
  EXPECT_EQ(opened, "MA");
  EXPECT_FALSE(IDE_PopFormularInfo(0, "EDNOSUCH"));
  EXPECT_FALSE(IDE_PopFormularInfo(11, "MA"));
  EXPECT_EQ(responder.seen().size(), 2) << "no window for those";

  // A password formula: a cancelled password opens nothing.
  SelfIndex* locked = orvex::testing::addFormula(1, "EDLOCKED", "X:1;");
  const QByteArray form = protectedForm("pw", CFormularGlobal::Instance().guid());
  std::strncpy(locked->passwd, form.constData(), sizeof locked->passwd - 1);
  responder.act([](QDialog* d) { d->done(QDialog::Rejected); });
  EXPECT_FALSE(IDE_PopFormularInfo(1, "EDLOCKED"));
  EXPECT_EQ(responder.seen().last().title, QString("校验密码"));
  EXPECT_EQ(responder.seen().size(), 3);

  // The information text is stored and read back after a reload.
  responder.act([](QDialog* d) {
    d->findChild<QTextEdit*>("textEdit")->setPlainText("说明\n第二行");
    d->findChild<QPushButton*>("pushButton_ok")->click();
  });
  EXPECT_TRUE(IDE_FormularComment(1, "EDINFO"));
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  ASSERT_TRUE(face->ReLoad(1, nullptr));
  EXPECT_EQ(fromGBK(face->GetIt(1, "EDINFO")->introdue), QString("说明\n第二行"));
  EXPECT_FALSE(IDE_FormularComment(1, "EDNOSUCH"));
  // A store that refuses it: said, and the text kept as it was.
  {
    responder.act([](QDialog* d) {
      d->findChild<QTextEdit*>("textEdit")->setPlainText("不会保存");
      d->findChild<QPushButton*>("pushButton_ok")->click();
    });
    responder.answer(QMessageBox::Ok);
    orvex::testing::ReadOnlyFolder locked(folders->home());
    EXPECT_FALSE(IDE_FormularComment(1, "EDINFO"));
  }
  EXPECT_EQ(responder.seen().last().text, QString(readOnlyRefusal()).replace("公式保存失败!", "公式注释保存失败!"));
  EXPECT_EQ(fromGBK(face->GetIt(1, "EDINFO")->introdue), QString("说明\n第二行"));

  release();
  EXPECT_FALSE(IDE_CreateNewFormular(0));
  EXPECT_FALSE(IDE_PopFormularInfo(0, "MA"));
  EXPECT_FALSE(IDE_PopFormularInfo(0, ""));
  EXPECT_FALSE(IDE_FormularComment(0, "MA"));
}

}  // namespace
