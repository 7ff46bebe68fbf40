// Per-user chart settings: "setting.xml", "UserSetting.xml" and
// "DrawLineData.xml".
#include <cstring>

#include "quote/facade/tests/config_fixture.h"
#include "testing/log_capture.h"

using namespace configtest;
using orvex::testing::LogCapture;

// The tests work through the user's files on disk. Some write a file and call its reader directly,
// others change the store in memory and call reload(). SetUp leaves a loaded store behind
// `config`, so a reader called by a test runs over data that is already there and has to replace
// it.
class ChartFiles : public ConfigFixture {
 protected:
  void SetUp() override {
    installMinimal();
    // A fatal failure here makes googletest skip the test body, so no test runs on a store that
    // did not load.
    ASSERT_TRUE(makeConfig().load());
  }
  // Saves everything and reads it back into a fresh store.
  void reload() {
    // ASSERT_TRUE returns only from reload(), not from the calling test, which goes on with
    // whatever store it has. After this call the tests fetch their lists again through `config`
    // and do not reuse references taken earlier.
    ASSERT_TRUE(config->save());
    ASSERT_TRUE(makeConfig().load());
  }
};

// Both columns get the same formula values (nset 2, "MACD", period 7, nout 1), and the id decides
// what comes back: 87 keeps them, while 3 returns 0, an empty name, 4 and 0.
TEST_F(ChartFiles, ColumnSetsKeepFormulaFieldsOnlyForTheFormulaColumn) {
  Orvex::GridColumn grid;
  grid.id = 7;
  grid.name = "自选";
  // Two flags are switched off and scrollEnabled is left alone. It must read back true, so a
  // mix-up between the three flags shows.
  grid.hitite = false;
  grid.sortEnabled = false;
  grid.sort = 2;
  grid.category = 9002;
  for (int id : {87, 3}) {
    Orvex::GridColumnItem c;
    c.id = id;
    c.width = 66;
    // The negative value checks that the sign survives the file.
    c.align = id == 87 ? -1 : 0;
    c.fixed = true;
    c.title = "标题";
    c.nset = 2;
    c.name = "MACD";
    c.period = 7;
    c.nout = 1;
    grid.columns.append(c);
  }
  config->saveReportGridColumn(7, grid);
  reload();
  const Orvex::GridColumn back = config->getReportGridColumn(7);
  EXPECT_EQ(back.name, QString("自选"));
  EXPECT_FALSE(back.hitite);
  EXPECT_FALSE(back.sortEnabled);
  EXPECT_TRUE(back.scrollEnabled);
  EXPECT_EQ(back.sort, 2);
  EXPECT_EQ(back.category, 9002);
  ASSERT_EQ(back.columns.size(), 2);
  const Orvex::GridColumnItem& formula = back.columns[0];
  EXPECT_EQ(formula.align, -1);
  EXPECT_EQ(formula.width, 66);
  EXPECT_TRUE(formula.fixed);
  EXPECT_EQ(formula.title, QString("标题"));
  EXPECT_EQ(formula.nset, 2);
  EXPECT_EQ(formula.name, QString("MACD"));
  EXPECT_EQ(formula.period, 7);
  EXPECT_EQ(formula.nout, 1);
  const Orvex::GridColumnItem& plain = back.columns[1];
  EXPECT_EQ(plain.align, 0);
  EXPECT_EQ(plain.nset, 0);
  EXPECT_TRUE(plain.name.isEmpty());
  // The period falls back to 4, not to zero like the other numeric formula fields.
  EXPECT_EQ(plain.period, 4);
  EXPECT_EQ(plain.nout, 0);
}

// "few" has 3 uses and "many" 9, so "many" comes first although it is second in the file. Its 13
// windows w0 to w12 are cut to 12, which makes w11 the last.
TEST_F(ChartFiles, CombinationsAreCappedAndSortedByUse) {
  QByteArray wins;
  for (int i = 0; i < 13; ++i)
    wins += "<win id=\"" + QByteArray::number(i) + "\" name=\"w" + QByteArray::number(i) + "\"/>";
  writeHome("userdata/setting.xml",
            "<setting><zh zhname=\"few\" usetimes=\"3\"/><zh zhname=\"many\" win=\"2\" curwin=\"1\" "
            "period=\"4\" usetimes=\"9\">" + wins + "</zh></setting>");
  ASSERT_TRUE(config->loadUserSettingConfig());
  // This is a reference to the store's own list, so the change to useTimes below reaches save()
  // without a setter.
  QVector<Orvex::ZBZHInfo>& list = config->getAllZbZh();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].name, QString("many"));
  EXPECT_EQ(list[0].count, 12);
  EXPECT_EQ(list[0].wins[11].name, QString("w11"));
  EXPECT_EQ(list[1].useTimes, 3);
  list[1].useTimes = 20;  // the charts change it in place
  // With 20 uses against 9 the order turns round, and "few" is expected first in the new store.
  reload();
  ASSERT_EQ(config->getAllZbZh().size(), 2);
  EXPECT_EQ(config->getAllZbZh()[0].name, QString("few"));
  EXPECT_EQ(config->getAllZbZh()[1].count, 12);
  EXPECT_EQ(config->getAllZbZh()[1].winNum, 2);
  EXPECT_EQ(config->getAllZbZh()[1].curWin, 1);
  EXPECT_EQ(config->getAllZbZh()[1].period, 4);
}

// Of six entries two stay. The second has no factor, the third repeats the name "3x5", the fourth
// repeats base 0 with factor 3 under a new name, and the fifth has no name. Either a known name or
// a known pair of base and factor is enough to drop an entry.
TEST_F(ChartFiles, CustomPeriodsSkipIncompleteAndEqualEntries) {
  writeHome("userdata/setting.xml",
            "<setting><CustomPeriod name=\"3x5\" base=\"0\" factor=\"3\"/>"
            "<CustomPeriod name=\"nofactor\" base=\"0\"/>"
            "<CustomPeriod name=\"3x5\" base=\"1\" factor=\"2\"/>"
            "<CustomPeriod name=\"same\" base=\"0\" factor=\"3\"/>"
            "<CustomPeriod base=\"2\" factor=\"2\"/>"
            "<CustomPeriod name=\"2x30\" base=\"2\" factor=\"2\"/></setting>");
  ASSERT_TRUE(config->loadUserSettingConfig());
  const auto& periods = config->getAllCustomPeriod();
  ASSERT_EQ(periods.size(), 2);
  EXPECT_EQ(periods[0].name, QString("3x5"));
  EXPECT_EQ(periods[1].name, QString("2x30"));
  // The members are base, factor and name in this order. The name is new, but 0 and 3 are the pair
  // of "3x5", so saving is refused.
  Orvex::CustomPeriod equal{0, 3, "other"};
  EXPECT_FALSE(config->saveCustomPeriod(equal));
  Orvex::CustomPeriod fresh{1, 4, "4x15"};
  EXPECT_TRUE(config->saveCustomPeriod(fresh));
  reload();
  ASSERT_EQ(config->getAllCustomPeriod().size(), 3);
  EXPECT_EQ(config->getAllCustomPeriod()[2].factor, 4);
}

// The file goes over both limits, with 18 assistants in the first market and 27 markets in all.
// The checks look at the last entries that must be kept and then at what a save writes.
TEST_F(ChartFiles, IndicatorWindowsPerMarket) {
  QByteArray markets = "<configure>";
  markets += "<Market SetCode=\"9\" ZbWinNum=\"4\" ZbMain=\"BOLL\" ZbMainSet=\"2\">";
  for (int i = 0; i < 18; ++i)
    markets += "<ZbAssistant name=\"A" + QByteArray::number(i) + "\" set=\"" +
               QByteArray::number(i) + "\"/>";
  markets += "</Market><Market ZbWinNum=\"2\"/>";
  // Each name carries its position, so slot 24 must answer "M24". With the two markets above these
  // make 27 elements, two more than are written back.
  for (int i = 2; i < 27; ++i)
    markets += "<Market ZbMain=\"M" + QByteArray::number(i) + "\"/>";
  markets += "</configure>";
  writeHome("userdata/UserSetting.xml", markets);
  ASSERT_TRUE(config->loadKLineZBData());
  EXPECT_EQ(config->zbWinNum(0), 4);  // slot by position, not by "SetCode"
  EXPECT_EQ(config->zbMain(0).name, QString("BOLL"));
  EXPECT_EQ(config->zbMain(0).set, 2);
  EXPECT_EQ(config->zbFav(0, 15).name, QString("A15"));
  // A market without the attribute gets "MA" with set 0, while its "ZbWinNum" of 2 is still taken.
  EXPECT_EQ(config->zbMain(1).name, QString("MA"));  // no "ZbMain"
  EXPECT_EQ(config->zbMain(1).set, 0);
  EXPECT_EQ(config->zbWinNum(1), 2);
  EXPECT_EQ(config->zbMain(24).name, QString("M24"));

  reload();
  const QByteArray saved = readHome("userdata/UserSetting.xml");
  EXPECT_EQ(saved.count("<Market "), 25);
  // Every market is written with 16 assistants, also those that had none in the file, hence 400
  // elements.
  EXPECT_EQ(saved.count("<ZbAssistant "), 25 * 16);
  // The "SetCode" of 9 from the input comes back as 0, because the slot position is what gets
  // written.
  EXPECT_TRUE(saved.startsWith("<configure>\n    <Market SetCode=\"0\" ZbWinNum=\"4\" "
                               "ZbMain=\"BOLL\" ZbMainSet=\"2\">"));
  EXPECT_EQ(config->zbFav(0, 3).set, 3);
}

// Each damaged form of each file is refused before TinyXML reads it, kept
// aside and named in the log; the defaults stand in for it.
TEST_F(ChartFiles, BrokenFilesAreKeptAsideAndTheDefaultsUsed) {
  // Pairs a file with the member function that reads it, so that one loop puts the three readers
  // through the same damage.
  struct Case {
    const char* file;
    bool (Orvex::CConfig::*read)();
  } cases[] = {
      {"setting.xml", &Orvex::CConfig::loadUserSettingConfig},
      {"UserSetting.xml", &Orvex::CConfig::loadKLineZBData},
      {"DrawLineData.xml", &Orvex::CConfig::loadUserDrawlineData},
  };
  QList<DamagedXml> damage = {{"an end tag of another element", "<a><b></a>"}};
  for (const DamagedXml& d : kDamagedXml) damage << d;
  for (const Case& t : cases) {
    const QString path = userRoot() + "/" + t.file;
    for (const DamagedXml& d : damage) {
      SCOPED_TRACE(std::string(t.file) + ": " + d.what);
      writeHome(QString("userdata/") + t.file, d.bytes);
      // Created anew in each round, after the file is written and before it is read, so a message
      // from an earlier round cannot satisfy the checks.
      LogCapture log;
      // The reader reports success although it refused the file; a caller learns of the damage
      // from the log and the kept copy, not from the result.
      EXPECT_TRUE(((*config).*t.read)());
      const QStringList kept = keptAside(path);
      ASSERT_EQ(kept.size(), 1);
      EXPECT_EQ(readFile(kept[0]), d.bytes);
      EXPECT_TRUE(log.contains(QtWarningMsg, path + " refused:"));
      EXPECT_TRUE(log.contains(QtWarningMsg, "kept as " + kept[0]));
      // The damaged file is moved, not copied: nothing is left under its own name.
      EXPECT_FALSE(homeHas(QString("userdata/") + t.file));
      // The next round expects exactly one kept file, so this one has to go first.
      ASSERT_TRUE(QFile::remove(kept[0]));
    }
    // An empty file must also give success, like the damaged ones.
    writeHome(QString("userdata/") + t.file, "");
    EXPECT_TRUE(((*config).*t.read)()) << t.file;
  }
  EXPECT_TRUE(config->getAllDrawLineData().isEmpty());
  // This time the whole load() runs, not a single reader.
  writeHome("userdata/setting.xml", "<a><b></a>");
  EXPECT_TRUE(makeConfig().load()) << "a damaged file of the user's no longer stops the load";
  EXPECT_EQ(keptAside(userRoot() + "/setting.xml").size(), 1);
}

namespace {

// Builds a line whose values strain the file format: a negative price, a very large ratio, a time
// beyond 32 bits and a colour with the top bit set. Fields not set here keep what newDrawLine()
// gives them.
Orvex::DRAWLINE makeLine(int kind) {
  Orvex::DRAWLINE line = Orvex::newDrawLine();
  line.SetCode = 1;
  qstrcpy(line.Code, "600000");
  qstrcpy(line.acCode, "STANDK");
  line.nPeriod = 4;
  line.nWay = kind;
  line.TimeS = 20240102;
  line.fPriceS = 10.25;
  line.fRatio = 999999999.0;
  line.TimeE = 20240110;
  line.fPriceE = -3.5;
  line.TimeR[0] = 20240102153000123LL;  // a QuoteTime: beyond 32 bits
  line.fPriceR[0] = 11.75;
  line.bDelete = true;
  // Above the largest signed 32-bit number, so it must be written unsigned: the save test looks
  // for 4294614272.
  line.color = 0xFFFA9D00u;
  return line;
}

}  // namespace

TEST_F(ChartFiles, DrawnLinesSurviveASaveAndReload) {
  Orvex::DRAWLINE segment = makeLine(1);
  Orvex::DRAWLINE note = makeLine(Orvex::kDrawLineText);
  qstrcpy(note.buffer, "文字注释 & <text>");
  Orvex::DRAWLINE fan = makeLine(Orvex::kDrawLinePoints);
  for (int i = 0; i < 10; ++i) {
    // Multiples of 2^32 plus the index, for example 17179869187 for i = 3. Cut to 32 bits that
    // would be just 3, so a narrowing conversion anywhere on the way shows.
    fan.TimeR[i] = 4294967296LL * (i + 1) + i;
    fan.fPriceR[i] = 100.5 + i;
  }
  Orvex::DRAWLINE minute = makeLine(2);
  minute.acCode[0] = 0;  // intraday lines keep no object code
  // Clears the letters behind the first zero byte too, so the whole field is zero before the line
  // is compared with the reloaded one.
  std::memset(minute.acCode, 0, sizeof minute.acCode);
  minute.nPeriod = 0;
  // The date followed by nine zero digits, the same layout as the time in makeLine(). Index 1 is
  // used because intraday lines keep a second point time, unlike K-line lines.
  minute.TimeR[1] = 20240102LL * 1000000000LL;
  config->getAllDrawLineData() = {segment, note, fan};
  config->getAllDrawLineDataZST() = {minute};
  reload();

  ASSERT_EQ(config->getAllDrawLineData().size(), 3);
  EXPECT_TRUE(config->getAllDrawLineData()[0] == segment);
  EXPECT_TRUE(config->getAllDrawLineData()[1] == note);
  EXPECT_TRUE(config->getAllDrawLineData()[2] == fan);
  ASSERT_EQ(config->getAllDrawLineDataZST().size(), 1);
  EXPECT_TRUE(config->getAllDrawLineDataZST()[0] == minute);
  EXPECT_EQ(config->getAllDrawLineData()[0].TimeR[0], 20240102153000123LL);
  EXPECT_EQ(config->getAllDrawLineData()[0].fRatio, 999999999.0);

  const QByteArray saved = readHome("userdata/DrawLineData.xml");
  EXPECT_TRUE(saved.contains("fPriceS=\"10.25\" fRatio=\"999999999.00\""));
  EXPECT_TRUE(saved.contains("TimeR=\"20240102153000123\""));
  EXPECT_TRUE(saved.contains("color=\"4294614272\""));
  // The ten items are the points of the fan; the other three lines add none.
  EXPECT_EQ(saved.count("<item "), 10);
  EXPECT_FALSE(saved.startsWith("<?xml"));
}

// 10.256 is written as "10.26" and 0.004 as "0.00", so a price below half a hundredth is lost on
// saving.
TEST_F(ChartFiles, PricesKeepTwoDecimalsAsWritten) {
  Orvex::DRAWLINE line = makeLine(1);
  line.fPriceS = 10.256;
  line.fPriceE = 0.004;
  config->getAllDrawLineData() = {line};
  reload();
  EXPECT_EQ(config->getAllDrawLineData()[0].fPriceS, 10.26);
  EXPECT_EQ(config->getAllDrawLineData()[0].fPriceE, 0.0);
}

TEST_F(ChartFiles, ReadsDrawnLinesWithTheirLimits) {
  QByteArray items;
  // Each point carries its own index, so slot 9 must hold 9.5 and 9. Points 10 and 11 are surplus.
  for (int i = 0; i < 12; ++i)
    items += "<item fPriceR=\"" + QByteArray::number(i) + ".5\" TimeR=\"" + QByteArray::number(i) +
             "\"/>";
  const QByteArray longText(300, 'x');
  const QByteArray longCode(40, 'c');
  writeHome("userdata/DrawLineData.xml",
            "<configure><DrawLineData>"
            "<DrawLine nWay=\"25\" Code=\"" + longCode + "\">" + items + "</DrawLine>"
            "<DrawLine nWay=\"17\" buffer=\"" + longText + "\" TimeR1=\"5\"/>"
            "<DrawLine nWay=\"1\" buffer=\"ignored\" fPriceS=\"1e3\" SetCode=\"0x10\"/>"
            "</DrawLineData><DrawLineDataZST>"
            "<DrawLine nWay=\"3\" TimeR1=\"42\" acCode=\"x\" nPeriod=\"5\"/>"
            "</DrawLineDataZST></configure>");
  ASSERT_TRUE(config->loadUserDrawlineData());
  const auto& lines = config->getAllDrawLineData();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].fPriceR[9], 9.5);
  EXPECT_EQ(lines[0].TimeR[9], 9);
  // The length is given, so the 32 bytes are compared without relying on a terminating zero.
  EXPECT_EQ(QByteArray(lines[0].Code, 32), longCode.left(32));
  // The 300 characters are cut to 255, with the terminating zero at index 255.
  EXPECT_EQ(qstrlen(lines[1].buffer), 255u);
  EXPECT_EQ(lines[1].TimeR[1], 0);  // K-line lines keep no second point time
  EXPECT_EQ(lines[2].buffer[0], 0);  // only text notes carry a text
  // Prices may be written with an exponent, unlike the whole numbers below.
  EXPECT_EQ(lines[2].fPriceS, 1000.0);
  EXPECT_EQ(lines[2].SetCode, 0);  // atoi reads decimal only
  const auto& minute = config->getAllDrawLineDataZST();
  ASSERT_EQ(minute.size(), 1);
  EXPECT_EQ(minute[0].TimeR[1], 42);
  // The file gives "x" and 5 for these two fields, but an intraday line ignores both.
  EXPECT_EQ(minute[0].acCode[0], 0);
  EXPECT_EQ(minute[0].nPeriod, 0);

  // A missing file empties both lists.
  QFile::remove(userRoot() + "/DrawLineData.xml");
  ASSERT_TRUE(config->loadUserDrawlineData());
  EXPECT_TRUE(config->getAllDrawLineData().isEmpty());
  EXPECT_TRUE(config->getAllDrawLineDataZST().isEmpty());
}

// The K-line section has no children and the lines stand in the section after it. A reader that
// ran on past the end of the first section would put them in the wrong list.
TEST_F(ChartFiles, EmptyKLineSectionAndTwoIntradayLines) {
  writeHome("userdata/DrawLineData.xml",
            "<configure><DrawLineData/><DrawLineDataZST><DrawLine nWay=\"1\"/>"
            "<DrawLine nWay=\"2\"/></DrawLineDataZST></configure>");
  ASSERT_TRUE(config->loadUserDrawlineData());
  EXPECT_TRUE(config->getAllDrawLineData().isEmpty());
  EXPECT_EQ(config->getAllDrawLineDataZST().size(), 2);
}

// A text note longer than its field keeps whole UTF-8 characters: the cut
// never splits one, in both lists, and a text that fits stays whole.
TEST_F(ChartFiles, LongNotesAreCutBetweenCharacters) {
  const QByteArray han = QStringLiteral("汉").toUtf8();
  // The limit is 255 bytes. One ASCII byte and 84 characters of three bytes make 253, and another
  // would need 256; with two ASCII bytes it is 254 and 257. 85 characters fill 255 exactly. After
  // 253 bytes a four-byte character would end at 257, so it is dropped whole.
  const struct {
    const char* name;
    QByteArray text;
    QByteArray kept;
  } cases[] = {
      {"one ASCII byte ahead of 100 three-byte characters", "a" + han.repeated(100), "a" + han.repeated(84)},
      {"two ASCII bytes ahead", "ab" + han.repeated(100), "ab" + han.repeated(84)},
      {"85 characters fill 255 bytes", han.repeated(85), han.repeated(85)},
      {"a four-byte character across the limit", QByteArray(253, 'x') + "\xF0\x9F\x98\x80", QByteArray(253, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeHome("userdata/DrawLineData.xml", "<configure><DrawLineData><DrawLine nWay=\"17\" buffer=\"" + c.text +
                                               "\"/></DrawLineData><DrawLineDataZST><DrawLine nWay=\"17\" buffer=\"" +
                                               c.text + "\"/></DrawLineDataZST></configure>");
    ASSERT_TRUE(config->loadUserDrawlineData());
    // The loop over a braced list compiles only while both accessors return the same type.
    for (const auto* list : {&config->getAllDrawLineData(), &config->getAllDrawLineDataZST()}) {
      ASSERT_EQ(list->size(), 1);
      const QByteArray kept((*list)[0].buffer);
      EXPECT_EQ(kept, c.kept);
      // fromUtf8() replaces a broken sequence with U+FFFD, so a split character would not survive
      // the round trip unchanged.
      EXPECT_EQ(QString::fromUtf8(kept).toUtf8(), kept) << "valid UTF-8";
    }
  }
}
