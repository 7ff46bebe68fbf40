// The layout file index, and the layout.xml and default_scheme.json the
// program ships.
#include "app/views/layout_index.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include "app/views/json_codec.h"
#include "app/views/layout_dialog_registry.h"
#include "app/views/screen_schemes.h"
#include "app/views/tests/layout_fixture.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"

namespace {

class LayoutIndex : public ::testing::Test {
 protected:
  void write(const QTemporaryDir& dir, const QByteArray& text) {
    QFile f(dir.filePath("layout.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static QString nameOf(const TiXmlElement* e) { return e ? QString::fromUtf8(e->Attribute("name")) : "-"; }

  QTemporaryDir system, user;
  CLayoutIndex index;
};

const QByteArray kSystem = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <View id="1" name="s1" type="0"/>
  <View id="2" name="s2" type="0"/>
  <View name="no id" type="0"/>
  <View id=" 3x" name="first 3" type="0"/>
  <View id="3" name="second 3" type="0"/>
  <Dialog id="32" name="d32" type="0"/>
  <Other id="4"/>
</layout>)";

}  // namespace

TEST_F(LayoutIndex, SystemElementsByIdWithTheUserFileOverridingSingleIds) {
  write(system, kSystem);
  write(user, R"(<root><View id="1" name="u1" type="1"/><Dialog id="33" name="d33"/></root>)");
  ASSERT_TRUE(index.load(QDir(system.path()), QDir(user.path())));
  EXPECT_EQ(nameOf(index.getViewLayout(1)), "u1");
  EXPECT_EQ(nameOf(index.getViewLayout(2)), "s2");
  EXPECT_EQ(nameOf(index.getViewLayout(3)), "second 3") << "atoi(\" 3x\") is 3; the later one counts";
  EXPECT_EQ(index.getViewLayout(4), nullptr);
  EXPECT_EQ(index.getViewLayout(0), nullptr) << "an element without id is skipped";
  EXPECT_EQ(nameOf(index.getDialogLayout(32)), "d32");
  EXPECT_EQ(nameOf(index.getDialogLayout(33)), "d33");
  EXPECT_EQ(index.viewIds(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(index.dialogIds(), (QList<int>{32, 33}));
}

TEST_F(LayoutIndex, AMissingUserFileIsFineAndBrokenFilesSayWhy) {
  write(system, kSystem);
  EXPECT_TRUE(index.load(QDir(system.path()), QDir(user.path())));
  EXPECT_EQ(nameOf(index.getViewLayout(1)), "s1");

  orvex::testing::LogCapture log;
  write(user, "<root><View id=\"1\"></root>");
  EXPECT_FALSE(index.load(QDir(system.path()), QDir(user.path())));
  EXPECT_EQ(nameOf(index.getViewLayout(1)), "s1") << "the system elements stay";
  EXPECT_TRUE(log.contains(QtWarningMsg, user.filePath("layout.xml")));

  write(system, "not xml <");
  EXPECT_FALSE(index.load(QDir(system.path()), QDir(user.path())));
  EXPECT_EQ(index.getViewLayout(1), nullptr) << "nothing is known";
  EXPECT_TRUE(index.viewIds().isEmpty());

  EXPECT_FALSE(index.load(QDir(user.filePath("missing")), QDir(user.path())));
}

// A damaged user file (one TinyXML alone would read past its end among
// them) is refused before TinyXML sees it, named in the log with the
// reason, and kept aside; the shipped elements stand in for it, and the
// next load reads the shipped file alone.
TEST_F(LayoutIndex, ADamagedUserFileIsRefusedKeptAsideAndTheShippedLayoutUsed) {
  struct Case {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"cut after a lead byte in an attribute value",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n<View id=\"1\" name=\"=\xE8\""},
      {"cut after a lead byte in a text", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><layout><View id=\"1\">\xF0"},
      {"a lead byte without its continuation", "<layout><View id=\"1\" name=\"u\xE8x\"/></layout>"},
      {"two roots", "<layout><View id=\"1\" name=\"u1\"/></layout><layout/>"},
      {"an element left open", "<layout><View id=\"1\" name=\"u1\"></layout>"},
      {"random bytes", QByteArray("\x13\x9c<\xff\x00View", 10)},
  };
  write(system, kSystem);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(user, c.bytes);
    orvex::testing::LogCapture log;
    EXPECT_FALSE(index.load(QDir(system.path()), QDir(user.path())));
    EXPECT_EQ(nameOf(index.getViewLayout(1)), "s1");
    EXPECT_EQ(index.viewIds(), (QList<int>{1, 2, 3}));
    const QString path = user.filePath("layout.xml");
    EXPECT_TRUE(log.contains(QtWarningMsg, path + " refused: ")) << qPrintable(log.lines().value(0).text);
    const QStringList kept = QDir(user.path()).entryList({"layout.xml.damaged-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(log.contains(QtWarningMsg, user.filePath(kept[0])));
    QFile f(user.filePath(kept[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.bytes) << "kept as it was";
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(index.load(QDir(system.path()), QDir(user.path()))) << "the next start reads the shipped file";
    ASSERT_TRUE(QFile::remove(user.filePath(kept[0])));
  }
  // A damaged shipped file is refused as well; nothing is moved there.
  write(system, "<layout><View id=\"1\" name=\"\xE8\"");
  orvex::testing::LogCapture log;
  EXPECT_FALSE(index.load(QDir(system.path()), QDir(user.path())));
  EXPECT_TRUE(index.viewIds().isEmpty());
  EXPECT_TRUE(log.contains(QtWarningMsg, system.filePath("layout.xml") + " refused: "));
  EXPECT_TRUE(QFile::exists(system.filePath("layout.xml")));
}

// A folder in the place of the user's layout is in the way as a damaged
// file is: kept aside, and the next load reads the shipped file alone.
TEST_F(LayoutIndex, AFolderInTheUsersPlaceIsKeptAside) {
  write(system, kSystem);
  const QString path = user.filePath("layout.xml");
  ASSERT_TRUE(QDir().mkpath(path + "/inner"));
  orvex::testing::LogCapture log;
  EXPECT_FALSE(index.load(QDir(system.path()), QDir(user.path())));
  EXPECT_EQ(nameOf(index.getViewLayout(1)), "s1");
  const QStringList kept = orvex::testing::keptAside(user.path(), "layout.xml");
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, user.filePath(kept[0])));
  EXPECT_TRUE(QFileInfo(user.filePath(kept[0]) + "/inner").isDir());
  EXPECT_TRUE(index.load(QDir(system.path()), QDir(user.path())));
}

// The shipped installation data.
class ShippedLayout : public ::testing::Test {
 protected:
  QDir config{QStringLiteral(ORVEX_BIN_DIR "/config")};
};

TEST_F(ShippedLayout, EveryViewBuildsWithKnownPanelKinds) {
  CLayoutIndex index;
  ASSERT_TRUE(index.load(config, QDir(config.filePath("no-user"))));
  // The view kinds the view container and the menus open.
  for (int id : {1, 2, 5, 8}) EXPECT_NE(index.getViewLayout(id), nullptr) << id;
  // The panel kinds the quote library makes.
  const QSet<int> kinds{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 17, 23, 26, 27, 28, 29, 30,
                        31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 58, 59, 60, 61, 64,
                        72, 74, 79, 80, 90, 640};
  orvex::testing::LogCapture log;
  for (int id : index.viewIds()) {
    orvex::views::tests::FakeContainer container;
    QWidget view;
    CLayoutImplement builder(&container);
    ASSERT_TRUE(builder.loadView(id, index.getViewLayout(id), &view)) << "view " << id;
    EXPECT_FALSE(builder.panels().isEmpty()) << "view " << id;
    EXPECT_NE(builder.name(), QStringLiteral("文档视图")) << "view " << id << " has a name";
    for (const auto& p : container.factory.panels)
      EXPECT_TRUE(kinds.contains(p.type)) << "view " << id << " panel kind " << p.type;
  }
  EXPECT_TRUE(log.lines().isEmpty()) << log.lines().first().text.toStdString();
}

TEST_F(ShippedLayout, TheCompositeStockViewHasOneReplaceableMainPanel) {
  CLayoutIndex index;
  ASSERT_TRUE(index.load(config, QDir(config.filePath("no-user"))));
  orvex::views::tests::FakeContainer container;
  QWidget view;
  CLayoutImplement builder(&container);
  ASSERT_TRUE(builder.loadView(2, index.getViewLayout(2), &view));
  int mains = 0;
  for (const auto& p : container.factory.panels) mains += p.style == 2;
  EXPECT_EQ(mains, 1);
}

TEST_F(ShippedLayout, EveryDialogBuildsFromItsLayoutOrNamesAClass) {
  CLayoutIndex index;
  ASSERT_TRUE(index.load(config, QDir(config.filePath("no-user"))));
  EXPECT_NE(index.getDialogLayout(32), nullptr) << "the history dialog";
  for (int id : index.dialogIds()) {
    const TiXmlElement* e = index.getDialogLayout(id);
    if (e->Attribute("class")) {
      EXPECT_TRUE(QByteArray(e->Attribute("class")).startsWith("Orvex::")) << id;
      continue;
    }
    orvex::views::tests::FakeContainer container;
    auto* builder = new CLayoutImplement(&container);
    std::unique_ptr<QDialog> dialog(builder->loadDialog(id, e));
    EXPECT_NE(dialog, nullptr) << "dialog " << id;
    if (!dialog) delete builder;
  }
}

TEST_F(ShippedLayout, TheDefaultSchemeShowsTheWatchList) {
  CScreenSchemeStore store;
  QTemporaryDir user;
  store.loadSchemeConfigure(config, QDir(user.path()));
  QFile file(config.filePath("default_scheme.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_TRUE(QJsonDocument::fromJson(file.readAll()).isObject());
  const QJsonObject frame = store.defaultScreenScheme();
  const QJsonArray views = frame.value("views").toArray();
  ASSERT_FALSE(views.isEmpty());
  const int current = frame.value("current").toInt(-1);
  ASSERT_TRUE(current >= 0 && current < views.size());
  CLayoutIndex index;
  ASSERT_TRUE(index.load(config, QDir(user.path())));
  for (const QJsonValue& v : views) {
    const QJsonObject view = v.toObject();
    ASSERT_EQ(view.value("class").toString(), "CLayoutView");
    const Orvex::ViewCommand cmd = ParseViewCommand(view.value("cmd").toObject());
    EXPECT_NE(index.getViewLayout(cmd.type), nullptr) << "view type " << cmd.type;
  }
  EXPECT_EQ(ParseViewCommand(views[0].toObject().value("cmd").toObject()),
            (Orvex::ViewCommand{1, 9002, 14, 1, 0}));
}
