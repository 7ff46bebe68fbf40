// The template store: both lists from their files, the user file written
// whole and in place, label changes, deletes and exports with the user's
// answers.
#include "app/views/pages/template_manager.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/views/pages/tests/pages_fixture.h"
#include "testing/damaged_store.h"
#include "testing/dialog_responder.h"
#include "testing/full_disk.h"
#include "testing/log_capture.h"

using orvex::testing::DialogResponder;

namespace pagestest {
namespace {

// The marker tells apart templates that share a label, so a test can see which of them was
// replaced or deleted.
QJsonObject page(const QString& label, const QString& marker = {}) {
  return {{"icon", label + ".png"}, {"label", label}, {"items", QJsonArray{}}, {"marker", marker}};
}

// An entry without a label adds an empty string, so the result keeps the array's length and order
// and its positions can be compared directly.
QStringList labels(const QJsonArray& list) {
  QStringList out;
  for (const QJsonValue v : list) out << v.toObject().value("label").toString();
  return out;
}

// The next modal dialog is the name dialog: type `text` and accept.
void typeName(DialogResponder& responder, const QString& text) {
  // The text is captured by value because the handler runs later, when the dialog opens, after
  // typeName() has returned.
  responder.act([text](QDialog* d) {
    d->findChild<QLineEdit*>()->setText(text);
    d->accept();
  });
}

// Tests put their files in place before the first store() call and use loadSystem() or
// loadCustom() to reread a file they change afterwards. What the store holds in memory and what is
// on disk are checked separately, since the two may differ after a failed write.
class TemplateStore : public PagesFixture {
 protected:
  CTemplateManager* store() { return CTemplateManager::getInstance(); }
  // Writes past the store, so a list already in memory stays as it was until loadCustom(). The
  // file is closed on return, which puts the bytes on disk before the store reads them. A failed
  // ASSERT leaves only this helper, not the calling test.
  void writeUser(const QJsonArray& list) {
    QFile f(userFile("custom_view.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json(list));
  }
  // Reads the disk, where getCustomTemplate() gives the list in memory.
  QJsonArray userList() { return readArray(userFile("custom_view.json")); }
};

TEST_F(TemplateStore, LoadsBothListsAndEmptiesOnBadFiles) {
  writeConfig("default_view.json", json({page("sys1"), page("sys2")}));
  writeUser({page("mine")});
  EXPECT_EQ(labels(store()->getSystemTemplate()), QStringList({"sys1", "sys2"}));
  EXPECT_EQ(labels(store()->getCustomTemplate()), QStringList({"mine"}));
  EXPECT_TRUE(store()->existLabel("mine"));
  EXPECT_FALSE(store()->existLabel("sys1"));  // lookups see user templates only
  EXPECT_TRUE(store()->getConfigByLabel("sys1").isEmpty());

  // A JSON object, broken JSON and an empty file all give an empty list. The first round starts
  // with sys1 and sys2 loaded, so it also shows that a refused file drops the old list.
  for (const QByteArray& bad : {QByteArray("{\"label\":\"x\"}"), QByteArray("[ not json"),
                               QByteArray()}) {
    writeConfig("default_view.json", bad);
    store()->loadSystem();
    EXPECT_TRUE(store()->getSystemTemplate().isEmpty()) << bad.constData();
  }
  QFile::remove(userFile("custom_view.json"));
  store()->loadCustom();  // e.g. another user signed in
  EXPECT_TRUE(store()->getCustomTemplate().isEmpty());
}

TEST_F(TemplateStore, AddReplacesInPlaceAndWritesTheWholeFile) {
  // Two templates share the label "a" to show that a replacement takes the first match only.
  // Adding "c" appends it, giving a, b, a, c; adding "a" again then changes index 0 and leaves
  // index 2 with its marker.
  writeUser({page("a"), page("b"), page("a", "second a")});
  ASSERT_TRUE(store()->addTemplate(page("c")));
  ASSERT_TRUE(store()->addTemplate(page("a", "new")));
  const QJsonArray written = userList();
  EXPECT_EQ(labels(written), QStringList({"a", "b", "a", "c"}));
  EXPECT_EQ(written.at(0).toObject().value("marker").toString(), "new");
  EXPECT_EQ(written.at(2).toObject().value("marker").toString(), "second a");
  EXPECT_EQ(store()->getConfigByLabel("a").value("marker").toString(), "new");
  // Indented form, and nothing left beside the file.
  QFile f(userFile("custom_view.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("[\n    {"));
  // The pattern also matches temporary files or copies whose names start like the user file's.
  EXPECT_EQ(userDir().entryList({"custom_view*"}, QDir::Files), QStringList({"custom_view.json"}));
}

TEST_F(TemplateStore, AFailedWriteKeepsTheChangeForTheNextWrite) {
  writeUser({page("a")});
  // Loads the list while the folder still exists; loaded after the rename it would lack "a", which
  // is expected in memory below.
  store();
  // The user folder is gone (the store does not create it): writes fail.
  const QString folder = userDir().absolutePath();
  ASSERT_TRUE(QDir().rename(folder, folder + ".away"));
  EXPECT_FALSE(store()->addTemplate(page("b")));
  // The failed write must not have created a new folder, which would also block the rename back.
  EXPECT_FALSE(QFile::exists(folder));
  ASSERT_TRUE(QDir().rename(folder + ".away", folder));
  EXPECT_EQ(labels(userList()), QStringList({"a"}));
  EXPECT_EQ(labels(store()->getCustomTemplate()), QStringList({"a", "b"}));
  // Memory holds a and b while the file holds only a. Deleting a writes what is left, so b reaches
  // the disk although its own write failed. The true skips the question to the user.
  EXPECT_TRUE(store()->deleteByLabel("a", true));  // the next write carries both changes
  EXPECT_EQ(labels(userList()), QStringList({"b"}));
}

// Every change of the user list on a full disk: false, the file as it was,
// and, where the store asks the user anyway, a message saying so.
TEST_F(TemplateStore, AFullDiskKeepsTheFileAndSaysSo) {
  // `told` marks the changes that open dialogs, and for those the last dialog must be the failure
  // message.
  struct Change {
    const char* name;
    std::function<bool(CTemplateManager*, DialogResponder&)> run;
    bool told;
  };
  const Change changes[] = {
      {"add", [](CTemplateManager* s, DialogResponder&) { return s->addTemplate(page("new")); }, false},
      {"replace", [](CTemplateManager* s, DialogResponder&) { return s->addTemplate(page("a", "changed")); }, false},
      {"delete",
       [](CTemplateManager* s, DialogResponder& responder) {
         // The answer is queued before the call, because deleteByLabel() does not return until its
         // modal message is closed.
         responder.answer(QMessageBox::Ok);  // the failure message
         return s->deleteByLabel("a", true);
       },
       true},
      {"rename",
       [](CTemplateManager* s, DialogResponder& responder) {
         // Answers are used in the order they are queued: first the name dialog, then the failure
         // message.
         typeName(responder, "renamed");
         responder.answer(QMessageBox::Ok);
         QString out;
         return s->changeLabel("a", out);
       },
       true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // A failed write keeps its change in memory, so each round resets both the file and the loaded
    // list. Without the reload, "new" from the first round would still be there in the next.
    writeUser({page("a"), page("b")});
    store()->loadCustom();
    // A new responder for each round keeps seen() to the dialogs of this change.
    DialogResponder responder;
    EXPECT_TRUE(orvex::testing::refusedOnFullDisk(userFile("custom_view.json"),
                                                  [&] { return c.run(store(), responder); }));
    EXPECT_FALSE(store()->lastError().isEmpty());
    if (c.told) {
      ASSERT_FALSE(responder.seen().isEmpty());
      // Only the start is compared, which leaves the rest of the message free to vary.
      EXPECT_TRUE(responder.seen().last().text.startsWith(QStringLiteral("模板保存失败：")))
          << qPrintable(responder.seen().last().text);
    }
  }
}

// A user file that cannot be the list is kept for the user, named in the
// log, and the list starts empty; the next save writes a sound file.
TEST_F(TemplateStore, UserFilesThatCannotBeTheListAreSetAside) {
  QJsonArray many;
  // The loop includes the limit itself, so the list has kMaxTemplates + 1 entries, one too many.
  for (int i = 0; i <= CTemplateManager::kMaxTemplates; ++i) many.append(QJsonObject{{"label", QString::number(i)}});
  // The last two JSON cases are well formed and break only a limit. The large one is an empty
  // array padded with kMaxFileBytes spaces, so its brackets take it two bytes over the size limit.
  const struct {
    const char* name;
    QByteArray bytes;  // "<folder>": a folder in the file's place
  } cases[] = {
      {"not JSON", "[{\"label\": \"a\""},
      {"not an array", "{\"label\": \"a\"}"},
      {"too many templates", json(many)},
      {"too large", "[" + QByteArray(int(CTemplateManager::kMaxFileBytes), ' ') + "]"},
      {"a folder", "<folder>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = userFile("custom_view.json");
    // The previous round saved a file here, and a folder cannot be made where a file stands.
    QFile::remove(path);
    if (c.bytes == "<folder>") {
      // The inner folder makes the one in the file's place non-empty, so it cannot simply be
      // removed as an empty folder could.
      ASSERT_TRUE(QDir().mkpath(path + "/inner"));
    } else {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    // Capturing has to start before the load that writes the warning.
    orvex::testing::LogCapture log;
    store()->loadCustom();
    EXPECT_TRUE(store()->getCustomTemplate().isEmpty());
    const QStringList kept = orvex::testing::keptAside(userDir().absolutePath(), "custom_view.json");
    // Stops the test here when nothing was kept, since first() needs an element.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(log.contains(QtWarningMsg, kept.first()));
    ASSERT_TRUE(store()->addTemplate(page("fresh")));
    EXPECT_EQ(labels(userList()), QStringList{"fresh"});
    const QString aside = userDir().absoluteFilePath(kept.first());
    // The kept item has to go before the next round, which again expects exactly one. A folder
    // needs a recursive removal.
    if (c.bytes == "<folder>")
      EXPECT_TRUE(QDir(aside).removeRecursively());
    else
      EXPECT_TRUE(QFile::remove(aside));
  }
  // An empty file holds nothing to keep.
  writeUser({});
  // The file first holds an empty array and is then cut to zero bytes, which is not valid JSON and
  // still must not be set aside.
  QFile(userFile("custom_view.json")).resize(0);
  store()->loadCustom();
  EXPECT_TRUE(orvex::testing::keptAside(userDir().absolutePath(), "custom_view.json").isEmpty());
}

TEST_F(TemplateStore, EmptyListIsWrittenAsAnEmptyArray) {
  writeUser({page("a")});
  EXPECT_TRUE(store()->deleteByLabel("a", true));
  QFile f(userFile("custom_view.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Comparing documents ignores whitespace. An empty or broken file parses to a null document,
  // which does not equal an empty array.
  EXPECT_EQ(QJsonDocument::fromJson(f.readAll()), QJsonDocument(QJsonArray()));
}

TEST_F(TemplateStore, LabelOfTenIsTakenElevenAsksAgain) {
  writeUser({page("old"), page("other")});
  DialogResponder responder;
  // The first name has eleven characters and is refused with a warning. The second has a space,
  // eight digits and a space, which makes exactly ten; trimming it would give eight and fail the
  // comparison below.
  typeName(responder, "12345678901");
  responder.answer(QMessageBox::Ok);  // the length warning
  typeName(responder, " 23456789 ");   // spaces count and stay
  QString out;
  ASSERT_TRUE(store()->changeLabel("old", out));
  EXPECT_EQ(out, " 23456789 ");
  EXPECT_EQ(labels(userList()), QStringList({" 23456789 ", "other"}));
  // The name dialog, the warning, and the name dialog again.
  ASSERT_EQ(responder.seen().size(), 3);
  EXPECT_EQ(responder.seen().at(0).title, "编辑");
  EXPECT_EQ(responder.seen().at(1).title, "模板");
  EXPECT_EQ(responder.seen().at(1).className, "CMessageBox");
  EXPECT_EQ(responder.seen().at(1).text, "模板名长度不正确，请限制在1-10个字符！");
}

TEST_F(TemplateStore, EmptyLabelIsRefused) {
  writeUser({page("old")});
  DialogResponder responder;
  typeName(responder, "");
  // Only one name and one message are queued: unlike a label that is too long, an empty one ends
  // the change after its message.
  responder.answer(QMessageBox::Ok);
  QString out;
  EXPECT_FALSE(store()->changeLabel("old", out));
  EXPECT_EQ(labels(store()->getCustomTemplate()), QStringList({"old"}));
}

TEST_F(TemplateStore, TakingAnotherTemplatesLabelOverwritesItAfterYes) {
  writeUser({page("a"), page("b"), page("c")});
  DialogResponder responder;
  typeName(responder, "a");
  responder.answer(QMessageBox::No);
  QString out;
  EXPECT_FALSE(store()->changeLabel("c", out));
  EXPECT_EQ(labels(userList()), QStringList({"a", "b", "c"}));

  typeName(responder, "c");  // its own label: asked, and nothing changes
  responder.answer(QMessageBox::Yes);
  // Even after Yes the result is false, since the template already has this label.
  EXPECT_FALSE(store()->changeLabel("c", out));
  EXPECT_EQ(labels(userList()), QStringList({"a", "b", "c"}));

  // The overwritten template is removed and the renamed one keeps its own place: from a, b, c the
  // first entry goes and c becomes a, which leaves b, a.
  typeName(responder, "a");
  responder.answer(QMessageBox::Yes);
  ASSERT_TRUE(store()->changeLabel("c", out));
  EXPECT_EQ(labels(userList()), QStringList({"b", "a"}));
  EXPECT_EQ(responder.seen().last().text, "方案 a 已存在，确定要覆盖吗？");
}

TEST_F(TemplateStore, SystemLabelsDoNotBlockUserLabels) {
  writeConfig("default_view.json", json({page("sys")}));
  writeUser({page("mine")});
  DialogResponder responder;
  // No answer to an overwrite question is queued, because the label is looked up among the user
  // templates only. Both lists may then hold "sys".
  typeName(responder, "sys");
  QString out;
  ASSERT_TRUE(store()->changeLabel("mine", out));
  EXPECT_EQ(labels(store()->getCustomTemplate()), QStringList({"sys"}));
  EXPECT_EQ(labels(store()->getSystemTemplate()), QStringList({"sys"}));
}

TEST_F(TemplateStore, DeleteAsksAndNoChangesNothing) {
  writeUser({page("a"), page("a", "second")});
  // Whole bytes are compared, so a rewrite that changed only the layout would show too. readHome()
  // is given the path relative to the home folder.
  const QByteArray before = readHome(QDir(folders.home()).relativeFilePath(userFile("custom_view.json")));
  DialogResponder responder;
  responder.answer(QMessageBox::No);
  EXPECT_FALSE(store()->deleteByLabel("a", false));
  EXPECT_EQ(readHome(QDir(folders.home()).relativeFilePath(userFile("custom_view.json"))), before);
  responder.answer(QMessageBox::Yes);
  // One call deletes one template: of the two named "a" the first goes and the one marked "second"
  // stays.
  EXPECT_TRUE(store()->deleteByLabel("a", false));
  EXPECT_EQ(responder.seen().last().text, "确认永久删除方案 a 吗？");
  const QJsonArray left = userList();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left.at(0).toObject().value("marker").toString(), "second");
  EXPECT_FALSE(store()->deleteByLabel("missing", true));
}

TEST_F(TemplateStore, ExportWritesOneTemplateOrNothingWhenCancelled) {
  writeUser({page("a", "first"), page("b")});
  const QString target = QDir(folders.home()).filePath("exported.json");
  DialogResponder responder;
  // Cancelling the file dialog must leave no file at the target.
  responder.act([](QDialog* d) { d->reject(); });
  store()->exportByLabel("a", nullptr);
  EXPECT_FALSE(QFile::exists(target));
  // The handler checks what the dialog proposes, the label with ".json" added, before it picks the
  // target.
  responder.act([target](QDialog* d) {
    auto* files = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), "Export");
    EXPECT_TRUE(files->selectedFiles().value(0).endsWith("/a.json"));
    files->selectFile(target);
    // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(files, "accept");
  });
  store()->exportByLabel("a", nullptr);
  // An export is an array of one template, the same form as the user file.
  const QJsonArray exported = readArray(target);
  ASSERT_EQ(exported.size(), 1);
  EXPECT_EQ(exported.at(0).toObject().value("marker").toString(), "first");
}

}  // namespace
}  // namespace pagestest
