// Packages and skin descriptions: what loads, what is skipped, and how the
// description's values land in the engine.
#include <gtest/gtest.h>
#include <functional>
#include <tinyxml.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QResource>
#include <QWidget>

#include "skin/skin_loader.h"
#include "skin/tests/skin_fixture.h"
#include "testing/log_capture.h"

using namespace skintest;

namespace {

// Inserts both arguments as they are, without escaping, so a body can hold whole elements, or
// broken ones where a test wants them.
QByteArray skinXml(const QByteArray& name, const QByteArray& body = {}) {
  return "<skin name=\"" + name + "\">" + body + "</skin>";
}

}  // namespace

TEST(SkinLoading, InvalidPackagesAreSkippedAndTheRestLoad) {
  // Packages b to f are each wrong in one way, so a name that turns up in the list points to the
  // rule that failed: no skin.xml, mismatched tags, no name, an empty name, another root element.
  // Package g shows that the root's letter case does not matter, and the text file holds a sound
  // description to show that the file ending counts.
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("a_good.skin", skinXml("good")));
  ASSERT_TRUE(folder.add("b_noxml.skin", {{"other.xml", skinXml("noxml")}}));
  ASSERT_TRUE(folder.addXml("c_badxml.skin", "<skin name=\"bad\"><colors></skin>"));
  ASSERT_TRUE(folder.addXml("d_noname.skin", "<skin><colors/></skin>"));
  ASSERT_TRUE(folder.addXml("e_emptyname.skin", "<skin name=\"\"/>"));
  ASSERT_TRUE(folder.addXml("f_wrongroot.skin", "<theme name=\"wrong\"/>"));
  ASSERT_TRUE(folder.addXml("g_upper.skin", "<SKIN name=\"upper\"/>"));
  QFile notPackage(folder.path() + "/h_ignored.txt");
  ASSERT_TRUE(notPackage.open(QIODevice::WriteOnly));
  notPackage.write(skinXml("ignored"));
  notPackage.close();
  EngineScope engine(folder.path());
  EXPECT_EQ(engine->SupportSkinTypes(), QStringList({"good", "upper"}));
}

// Descriptions TinyXML must not read unchecked (one it alone reads past
// its end among them) are refused with the package named in the log; the
// sound package beside them loads.
TEST(SkinLoading, DamagedDescriptionsAreRefusedBeforeTinyXmlReadsThem) {
  // 0xE8 opens a three-byte UTF-8 sequence: in the first entry just a quote follows before the
  // data ends, in the second a plain letter does. That literal is split before the letter because
  // the compiler would take "d" as a further hex digit. The entry with a zero byte passes its
  // length, 19 + 1 + 2 = 22, since QByteArray would otherwise stop at the zero.
  const struct {
    const char* file;
    QByteArray xml;
  } damaged[] = {
      {"b_cut.skin", "<skin name=\"cut\"><colors><color key=\"Background\" value=\"\xE8\""},
      {"c_lead.skin", "<skin name=\"le\xE8" "d\"/>"},
      {"d_tworoots.skin", "<skin name=\"two\"/><skin name=\"roots\"/>"},
      {"e_zero.skin", QByteArray("<skin name=\"zero\"/>\0<x", 22)},
  };
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("a_good.skin", skinXml("good")));
  for (const auto& d : damaged) ASSERT_TRUE(folder.addXml(d.file, d.xml));
  // Installed before the engine is created, so that nothing it logs about the packages is missed.
  orvex::testing::LogCapture log;
  EngineScope engine(folder.path());
  EXPECT_EQ(engine->SupportSkinTypes(), QStringList({"good"}));
  for (const auto& d : damaged)
    EXPECT_TRUE(log.contains(QtWarningMsg, folder.path() + "/" + d.file + " refused: ")) << d.file << "\n"
        << qPrintable(log.lines().value(0).text);
}

namespace {

// Reads four bytes, highest first, so 00 00 00 03 gives 3. They go through uchar because a signed
// char of 0x80 or more would widen to a negative number. There is no range check: the caller must
// know that at + 3 is still inside.
quint32 be32At(const QByteArray& b, qint64 at) {
  const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
  return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

void putBe32(QByteArray& b, qint64 at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[int(at + i)] = char(v >> (24 - 8 * i));
}

// A file that cannot be opened and an empty file both give an empty array, so the tests check the
// result before they build on it.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Packages whose inner offsets point outside the file are refused before
// Qt, which follows them unchecked, reads them; the other packages load.
TEST(SkinLoading, PackagesWithOffsetsOutsideTheFileAreRefused) {
  PackageFolder made;
  ASSERT_TRUE(made.add("one.skin", {{"skin.xml", skinXml("damaged")}, {"x.png", QByteArray(100, 'x')}}));
  const QByteArray sound = readAll(made.path() + "/one.skin");
  ASSERT_GE(sound.size(), 24);
  ASSERT_EQ(be32At(sound, 4), 3u);  // rcc's current format: 22-byte nodes
  // The field at 8 says where the tree starts, and its first node is the root. The root's child
  // count is at 6 and the index of its first child at 10. That index counts nodes, not bytes: with
  // 22 bytes a node, index 1 means tree + 22.
  const qint64 tree = be32At(sound, 8);
  const qint64 rootChildren = tree + 6, firstChild = tree + 10;
  const qint64 child = tree + 22 * qint64(be32At(sound, firstChild));
  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
  };
  // The lambdas that need node offsets capture them by reference, which holds because they run
  // before this function returns. A node begins with its name offset, hence the write at `child`
  // itself.
  const Case cases[] = {
      {"not a package", [](QByteArray& b) { b[0] = 'x'; }},
      {"unknown version", [](QByteArray& b) { putBe32(b, 4, 4); }},
      {"cut short", [](QByteArray& b) { b.truncate(b.size() / 2); }},
      {"tree past the end", [](QByteArray& b) { putBe32(b, 8, quint32(b.size())); }},
      {"children past the end", [&](QByteArray& b) { putBe32(b, firstChild, 0x00ffffff); }},
      {"a million children", [&](QByteArray& b) { putBe32(b, rootChildren, 1000000); }},
      {"root marked a file, its children still read",
       [&](QByteArray& b) {
         // Clears the low byte of the root's flags, which removes the folder mark while the child
         // fields keep their place.
         b[int(tree + 5)] = 0;
         putBe32(b, rootChildren, 1456);
       }},
      {"name past the end", [&](QByteArray& b) { putBe32(b, child, 0x7ffffff0); }},
      {"data past the end", [&](QByteArray& b) { putBe32(b, 12, 0x7ffffff0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageFolder folder;
    ASSERT_TRUE(folder.addXml("a_good.skin", skinXml("good")));
    // A fresh copy for each case, or the damage of one would carry into the next. Folder and
    // engine are new each time too, and the sound package beside the damaged one shows that a
    // refusal does not stop the others from loading.
    QByteArray bytes = sound;
    c.damage(bytes);
    QFile out(folder.path() + "/b_damaged.skin");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    EngineScope engine(folder.path());
    EXPECT_EQ(engine->SupportSkinTypes(), QStringList({"good"}));
    // Asked for directly, the file is refused as well, so the check is not tied to reading the
    // folder.
    EXPECT_FALSE(engine->LoadSkin(QFileInfo(out.fileName())));
  }
  // The package as made loads.
  PackageFolder folder;
  QFile out(folder.path() + "/one.skin");
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The same bytes undamaged: this rules out that the cases above were refused for some other
  // trait of the package. "damaged" is just the skin's name.
  out.write(sound);
  out.close();
  EngineScope engine(folder.path());
  EXPECT_EQ(engine->SupportSkinTypes(), QStringList({"damaged"}));
}

// What is registered is the package as checked: a file rewritten after it
// was loaded, as a skin or as a refused description whose files stay
// reachable, changes nothing read.
TEST(SkinLoading, RegisteredPackagesAreTheBytesChecked) {
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("a_good.skin",
                            skinXml("good", "<colors><color name=\"k\" color=\"FF0000FF\"/></colors>")));
  ASSERT_TRUE(folder.addXml("b_badxml.skin", "<skin name=\"bad\"><colors></skin>"));
  EngineScope engine(folder.path());
  EXPECT_EQ(engine->SupportSkinTypes(), QStringList({"good"}));
  // b_badxml is no skin, yet its files stay mounted under its own name, so both have to survive
  // the rewrite.
  for (const QString name : {"a_good", "b_badxml"}) {
    const QByteArray before = readAll(":/" + name + "/skin.xml");
    ASSERT_FALSE(before.isEmpty()) << name.toStdString();
    QFile file(folder.path() + "/" + name + ".skin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(before.size() * 4, '\xff'));
    file.close();
    EXPECT_EQ(readAll(":/" + name + "/skin.xml"), before) << name.toStdString();
  }
  ASSERT_TRUE(engine->ChangeSkin("good"));
  EXPECT_EQ(engine->GetColor("k"), QColor(0, 0, 255));
}

TEST(SkinLoading, SameSkinNameOnlyFirstInCaseInsensitiveFileOrder) {
  PackageFolder folder;
  // "B" sorts after "a" when letter case is ignored (but before it by code).
  ASSERT_TRUE(folder.addXml(
      "B.skin", skinXml("twin", "<colors><color name=\"k\" color=\"FF0000FF\"/></colors>")));
  ASSERT_TRUE(folder.addXml(
      "a.skin", skinXml("twin", "<colors><color name=\"k\" color=\"FFFF0000\"/></colors>")));
  ASSERT_TRUE(folder.addXml("c.skin", skinXml("other")));
  EngineScope engine(folder.path());
  EXPECT_EQ(engine->SupportSkinTypes(), QStringList({"twin", "other"}));
  ASSERT_TRUE(engine->ChangeSkin("twin"));
  // Red comes from a.skin. The blue of the later twin does not replace it, unlike a colour name
  // repeated inside one description, where the last value wins.
  EXPECT_EQ(engine->GetColor("k"), QColor(255, 0, 0));
}

TEST(SkinLoading, ColoursFontsAndFlagsOfTheBaseItem) {
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("s.skin", skinXml("s", R"(
    <StyleSheet><![CDATA[QLabel { color: red; }]]></StyleSheet>
    <colors>
      <color name="opaque" color="FF102030"/>
      <color name="clear" color="102030"/>
      <color name="prefixed" color="0xFF102030"/>
      <color name="dup" color="FF000001"/><color name="dup" color="FF000002"/>
      <color name="nocolor"/><color color="FF000000"/>
    </colors>
    <colors><color name="second" color="FFFFFFFF"/></colors>
    <fonts>
      <font name="plain" family="DejaVu Sans"/>
      <font name="big" family="DejaVu Sans" px="20" bold="true"/>
      <font name="nofamily" px="9"/>
    </fonts>
    <stock style="0x2"/>
    <analy axis_flag="010" axis_use_self_color="yes" axis_text_use_kp="FALSE"
           frame_first_line_draw_dot="1" axis_date_format="3" axis_date_step_format="4"
           axis_date_step_use_chinese="whatever" axis_inner_line_color="Grid"/>
    <dynamic axis_flag="7" frame_grid_line_type="1" axis_show_max_value="0" show_price_info="on"/>
    <report draw_select_col="true" draw_grid_line="00" draw_full_select_row="false"/>)")));
  EngineScope engine(folder.path());
  ASSERT_TRUE(engine->ChangeSkin("s"));
  // Colours are read as hex AARRGGBB, with or without 0x. Six digits leave the top byte zero, so
  // "102030" is fully transparent. A repeated name keeps its last value, and an entry without a
  // colour is left out.
  EXPECT_EQ(engine->GetColor("opaque").rgba(), 0xFF102030u);
  EXPECT_EQ(engine->GetColor("clear").alpha(), 0);
  EXPECT_EQ(engine->GetColor("prefixed"), engine->GetColor("opaque"));
  EXPECT_EQ(engine->GetColor("dup").rgba(), 0xFF000002u);
  EXPECT_FALSE(engine->GetColor("nocolor").isValid());
  EXPECT_FALSE(engine->GetColor("second").isValid()) << "only the first colors element counts";
  QWidget window;
  engine->setStyleSheet(&window);
  EXPECT_EQ(window.styleSheet(), "QLabel { color: red; }") << "a CDATA sheet";

  const QFont plain = engine->GetFont("plain", nullptr);
  EXPECT_EQ(plain.family(), "DejaVu Sans");
  // The px number ends up as the point size, 14 when the attribute is absent. Weight 50 is normal
  // and 75 is bold.
  EXPECT_EQ(plain.pointSize(), 14);
  EXPECT_EQ(plain.weight(), 50);
  const QFont big = engine->GetFont("big", nullptr);
  EXPECT_EQ(big.pointSize(), 20);
  EXPECT_EQ(big.weight(), 75);
  EXPECT_EQ(engine->GetFont("nofamily", nullptr), QFont()) << "skipped: default font";

  EXPECT_EQ(engine->GetStockInfoStyle(), 2);
  // Numbers follow the C prefixes: "010" is octal and gives 8, as "0x2" above gives 2.
  EXPECT_EQ(engine->ChartAxisFlags(), 8);
  // Flags are read as text, not as numbers: "yes", "1", "on" and "00" come out true, while "0",
  // "false" and "FALSE" come out false.
  EXPECT_TRUE(engine->ChartUseAxisColor());
  EXPECT_FALSE(engine->ChartAxisTextUseKPColor());
  EXPECT_TRUE(engine->ChartFrameFirstLineDrawDotLine());
  // The format counts when axis_date_use_chinese is present, whatever its value: the step format
  // has its own such attribute and is taken as 4 with "whatever", and the style test below takes 5
  // with "0".
  EXPECT_EQ(engine->ChartAxisDateFormat(), 0) << "needs axis_date_use_chinese";
  EXPECT_EQ(engine->ChartAxisDateFormatStep(), 4);
  EXPECT_EQ(engine->ChartInnerAxisLine(), std::make_pair(QString("AXIS"), Qt::DotLine))
      << "colour without type leaves both";
  EXPECT_EQ(engine->DynamicAxisFlags(), 7);
  EXPECT_EQ(engine->DynamicFrameValueLineStyle(), 1);
  EXPECT_EQ(engine->DynamicFrameTimeLineStyle(), 1) << "item default";
  EXPECT_FALSE(engine->DynamicAxisShowMaxValue());
  EXPECT_TRUE(engine->DynamicShowPriceInfo());
  EXPECT_FALSE(engine->DynamicAxisShowDate());
  EXPECT_TRUE(engine->GridDrawSelectColumn());
  EXPECT_TRUE(engine->GridDrawGridLine());
  EXPECT_FALSE(engine->GridDrawFullSelectRow());
}

TEST(SkinLoading, StylesStartFromDefaultsAndRepeatedNamesAccumulate) {
  PackageFolder folder;
  ASSERT_TRUE(folder.addXml("s.skin", skinXml("s", R"(
    <colors><color name="base" color="FF000001"/><color name="both" color="FF000002"/></colors>
    <report draw_full_select_row="false"/>
    <analy axis_inner_line_color="Grid" axis_inner_line_type="1"/>
    <styles>
      <style name="A"><colors><color name="both" color="FF0000A0"/></colors></style>
      <style><colors><color name="skipped" color="FF000000"/></colors></style>
      <style name="B"><analy axis_date_format="5" axis_date_use_chinese="0"/></style>
      <style name="A"><colors><color name="more" color="FF0000A1"/></colors></style>
    </styles>)")));
  EngineScope engine(folder.path());
  ASSERT_TRUE(engine->ChangeSkin("s"));
  // The list has one entry per named style element, so "A" appears twice although both fill one
  // set of values. The unnamed style is left out.
  EXPECT_EQ(engine->SupportSkinStyles(), QStringList({"A", "B", "A"}));
  EXPECT_FALSE(engine->GridDrawFullSelectRow());
  EXPECT_EQ(engine->ChartInnerAxisLine(), std::make_pair(QString("Grid"), Qt::SolidLine));
  ASSERT_TRUE(engine->ChangeStyle("A"));
  // The base item sets this flag to false, but a style starts from the built-in defaults. Colours
  // work differently: one that the style lacks is looked up in the base item, so "base" is still
  // found.
  EXPECT_TRUE(engine->GridDrawFullSelectRow()) << "a style does not inherit the base flags";
  EXPECT_EQ(engine->ChartInnerAxisLine(), std::make_pair(QString("AXIS"), Qt::DotLine));
  EXPECT_EQ(engine->GetColor("base").rgba(), 0xFF000001u) << "found in the base item";
  EXPECT_EQ(engine->GetColor("both").rgba(), 0xFF0000A0u) << "taken from the style";
  // Comes from the second "A" element, which added to the first instead of replacing it.
  EXPECT_EQ(engine->GetColor("more").rgba(), 0xFF0000A1u);
  ASSERT_TRUE(engine->ChangeStyle("B"));
  EXPECT_EQ(engine->ChartAxisDateFormat(), 5);
  EXPECT_FALSE(engine->ChangeStyle("skipped"));
}

TEST(SkinLoading, PackagesSharingABaseNameShareTheRoot) {
  PackageFolder folder;
  ASSERT_TRUE(folder.add("dark.skin", {{"skin.xml", skinXml("one")}, {"only1.txt", "1"}}));
  // The mount point is the file name up to its first dot, so "dark.blue" ends up on the same root
  // as "dark".
  ASSERT_TRUE(folder.add("dark.blue.skin", {{"skin.xml", skinXml("two")}, {"only2.txt", "2"}}));
  EngineScope engine(folder.path());
  // Both are mounted at :/dark/; their skin.xml names resolve to one file,
  // so the second reads as a repeat of the first skin.
  EXPECT_EQ(engine->SupportSkinTypes().size(), 1);
  EXPECT_TRUE(QFile::exists(":/dark/only1.txt"));
  EXPECT_TRUE(QFile::exists(":/dark/only2.txt"));
}

TEST(SkinLoading, FontFilesRegisterUntilTheItemIsReset) {
  QFile system("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  if (!system.open(QIODevice::ReadOnly))
    GTEST_SKIP() << "no DejaVu Sans Mono on this machine";
  PackageFolder folder;
  ASSERT_TRUE(folder.add("f.skin", {{"skin.xml", "<skin name=\"f\"/>"},
                                    {"fonts/mono.ttf", system.readAll()},
                                    {"fonts/broken.ttf", "not a font"}}));
  // Mounted by hand, with no engine, so that the loader functions can be called on their own.
  ASSERT_TRUE(QResource::registerResource(folder.path() + "/f.skin", ":/fonttest/"));
  TiXmlDocument doc;
  doc.Parse(R"(<fonts>
      <file>fonts/mono.ttf</file><file>fonts/missing.ttf</file>
      <file>fonts/broken.ttf</file><file></file>
      <font name="mono" family="DejaVu Sans Mono" px="9"/>
    </fonts>)");
  OrvexSkin::tagSkinConfigItem item;
  item.styleSheet = "kept";
  OrvexSkin::loadFontFiles(doc.RootElement(), ":/fonttest/", item.fontFiles);
  OrvexSkin::loadFonts(doc.RootElement(), item.fonts);
  ASSERT_EQ(item.fontFiles.keys().size(), 2) << "a file that cannot be opened is not recorded";
  // Qt gives -1 for a font it cannot load, so the fallback -2 tells "not recorded" apart from
  // "recorded as failed". Of the four file elements, the missing and the empty one are not
  // recorded.
  const int id = item.fontFiles.value("fonts/mono.ttf", -2);
  EXPECT_GE(id, 0);
  EXPECT_EQ(item.fontFiles.value("fonts/broken.ttf", -2), -1);
  EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList({"DejaVu Sans Mono"}));
  EXPECT_EQ(item.fonts.value("mono").pointSize(), 9);

  // A copy never owns the registrations; the reset of the owner removes them.
  OrvexSkin::tagSkinConfigItem copy(item);
  // Had the copy taken the ids, its reset would remove fonts that `item` still counts on.
  EXPECT_TRUE(copy.fontFiles.isEmpty());
  copy.reset();
  EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty());
  item.reset();
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty());
  EXPECT_TRUE(item.fontFiles.isEmpty());
  EXPECT_TRUE(item.fonts.isEmpty());
  // reset clears the fonts and font files but leaves the style sheet, so a caller that wants it
  // gone has to clear it.
  EXPECT_EQ(item.styleSheet, "kept");
  QResource::unregisterResource(folder.path() + "/f.skin", ":/fonttest/");
}
