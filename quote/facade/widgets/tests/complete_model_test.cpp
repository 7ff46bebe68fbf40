// The keyboard wizard's completion model: candidates of every kind, their
// order, the row format and the limits; over the fake code list and, once,
// over the communicator's code list from the loopback market.
#include "quote/facade/widgets/complete_model.h"

#include <QJsonObject>
#include <QMap>
#include <QStandardItemModel>

#include <atomic>
#include <memory>

#include "quote/comm/quote_comm.h"
#include "quote/facade/widgets/tests/helpers_fixture.h"
#include "quote/services/context/stock_domain.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

using namespace Orvex;
using helperstest::HelpersFixture;

namespace {

// A row without the role, or a row number out of range, gives an empty object, whose fields then
// read as 0 or an empty string.
QJsonObject dataOf(const QStandardItemModel& model, int row) {
  return model.index(row, 0).data(kCompleteDataRole).toJsonObject();
}

QStringList column(const QStandardItemModel& model, int col) {
  QStringList out;
  for (int r = 0; r < model.rowCount(); ++r)
    out << model.index(r, col).data().toString();
  return out;
}

// The first-column texts of the rows whose content_type is `type`.
QStringList firstOf(const QStandardItemModel& model, int type) {
  QStringList out;
  for (int r = 0; r < model.rowCount(); ++r)
    if (dataOf(model, r).value("content_type").toInt() == type)
      out << model.index(r, 0).data().toString();
  return out;
}

class CompleteModel : public HelpersFixture {
 protected:
  // clear() also drops the columns, so the column counts checked later come from this build alone.
  // The returned reference is the shared member, and the next build replaces its rows.
  QStandardItemModel& build(const QString& text) {
    model.clear();
    BuildCompleteModel(*context, text, &model);
    return model;
  }
  QStandardItemModel model;
};

}  // namespace

TEST(CompleteContent, SortKeyAndOrder) {
  // The position takes 8 digits, the second number 4, and the text is padded with spaces to 32
  // characters (6 + 26 here). The fixed widths make comparing keys as strings agree with comparing
  // their numbers.
  EXPECT_EQ(CompleteSortKey(3, 201, "600000"), "00000003-0201-600000" + QString(26, ' '));
  const QString longText(40, 'x');
  EXPECT_EQ(CompleteSortKey(0, 0, longText), "00000000-0000-" + longText);  // never cut
  // A "%1" in the typed text must come through as it is, not be taken for a placeholder while the
  // key is put together.
  EXPECT_EQ(CompleteSortKey(0, 0, "%1"), "00000000-0000-%1" + QString(30, ' '));

  CompleteContent a{CompleteSortKey(0, 0, "60"), "b", "", "", {}};
  CompleteContent b{CompleteSortKey(0, 0, "60"), "c", "", "", {}};
  CompleteContent c{CompleteSortKey(0, 200, "600000"), "a", "", "", {}};
  CompleteContent d{CompleteSortKey(1, 0, "M60"), "a", "", "", {}};
  EXPECT_TRUE(a < b);  // equal keys: the first column decides
  EXPECT_FALSE(b < a);
  // The second number decides, 0 against 200, although the first column "b" sorts after "a".
  EXPECT_TRUE(b < c);  // commands before stocks at one position
  // Position 0 beats position 1 even though c has the larger second number, 200 against 0.
  EXPECT_TRUE(c < d);  // the position first
  // The copy differs from a only in its third text, so the comparison must go on past the equal
  // key and the equal earlier columns.
  CompleteContent e = a;
  e.third = "z";
  EXPECT_TRUE(a < e);
  // Sorting needs a strict order, so an item is never less than itself.
  EXPECT_FALSE(a < a);
}

// Codes starting with the text come first, lower market then lower code
// among them; later positions follow.
TEST_F(CompleteModel, StocksStartingWithTheTextComeFirst) {
  // "600" is at 0 in 600888, at 1 in 160060, and at 3 in both 000600 and 601600. Where the
  // position ties, market 0 goes before market 1, so 600888 precedes 600000 although its code is
  // higher.
  quotes->add(0, "000600", "测试甲");
  quotes->add(1, "601600", "测试乙");
  quotes->add(0, "160060", "测试丙");
  quotes->add(0, "600888", "测试丁");
  build("600");
  EXPECT_EQ(column(model, 0),
            QStringList({"600888", "600000", "600519", "160060", "000600", "601600"}));
  EXPECT_EQ(model.columnCount(), 3);

  // One stock row in detail.
  const int row = 1;
  EXPECT_EQ(model.index(row, 1).data().toString(), "浦发银行");
  EXPECT_EQ(model.index(row, 2).data().toString(), GetStockTypeString(*context, 1, "600000"));
  // Comparing whole objects also catches a field that was added or left out.
  EXPECT_EQ(
      dataOf(model, row),
      QJsonObject(
          {{"content_type", 3}, {"setcode", 1}, {"code", "600000"}, {"nkey", qint64(pufa.nkey)}}));
  // The three cells are read-only and only column 0 carries the record, which is why dataOf reads
  // that column whichever cell is of interest.
  for (int c = 0; c < 3; ++c) {
    EXPECT_FALSE(model.item(row, c)->isEditable()) << c;
    if (c > 0) {
      EXPECT_FALSE(model.index(row, c).data(kCompleteDataRole).isValid()) << c;
    }
  }
}

TEST_F(CompleteModel, CommandsComeBeforeStocksAtOnePosition) {
  build("60");
  ASSERT_GE(model.rowCount(), 4);
  // "60" itself, then the stocks at 0, then "M60" and "95"-like commands later.
  EXPECT_EQ(model.index(0, 1).data().toString(), "60");
  EXPECT_EQ(model.index(0, 0).data().toString(), "A股涨幅排名");
  EXPECT_EQ(model.index(0, 2).data().toString(), "[功能键]");
  EXPECT_EQ(dataOf(model, 0), QJsonObject({{"content_type", 1},
                                           {"cmd", "60"},
                                           {"type", 1},
                                           {"param1", 6},
                                           {"param2", 14},
                                           {"param3", 1},
                                           {"param4", 0}}));
  // Both stocks have "60" at 0, as the command does, and so fill rows 1 and 2. "M60" has it at 1
  // and follows them, command or not.
  EXPECT_EQ(column(model, 0).mid(1, 2), QStringList({"600000", "600519"}));
  EXPECT_EQ(dataOf(model, 3).value("cmd").toString(), "M60");  // position 1
}

TEST_F(CompleteModel, NothingMatchingGivesOneNoMatchRow) {
  build("qqqzz");
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 1);
  EXPECT_EQ(model.index(0, 0).data().toString(), "未找到匹配项");
  // The content_type of -1 tells this row from a real candidate, whose types here are 1 for
  // commands, 2 for formulas, 3 for stocks and 4 for blocks.
  EXPECT_EQ(dataOf(model, 0), QJsonObject({{"content_type", -1}}));
  EXPECT_FALSE(model.item(0, 0)->isEditable());
}

TEST_F(CompleteModel, AtMostFiftyRows) {
  // The codes 700000 to 700119 all match at 0 in one market, so the code alone orders them and the
  // fiftieth row is 700049.
  for (int i = 0; i < 120; ++i)
    quotes->add(1, QByteArray::number(700000 + i).constData(), "批量");
  build("700");
  ASSERT_EQ(model.rowCount(), kCompleteRows);
  EXPECT_EQ(model.index(0, 0).data().toString(), "700000");
  EXPECT_EQ(model.index(49, 0).data().toString(), "700049");
}

TEST_F(CompleteModel, FormulasBySpellingOncePerFormulaHiddenOnesNever) {
  // The order of these calls fixes the offsets checked below: in set 0, MACD is 0, HIDDEN 1, ABCD
  // 2 and KDJ 3.
  addFormula(0, "MACD", "平滑异同平均");
  addFormula(0, "HIDDEN", "隐藏指标", 0x80);
  addFormula(0, "ABCD", "ABCD线");
  addFormula(0, "KDJ", "随机指标");
  addFormula(1, "KDJ", "随机选股");
  addFormula(2, "KDJ", "随机交易");
  addFormula(10, "KDJ", "随机组合");
  addFormula(3, "KDJ", "不在列表的集");

  build("phyt");  // initials of the description
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(column(model, 0), QStringList({"MACD"}));
  EXPECT_EQ(model.index(0, 1).data().toString(), "平滑异同平均");
  EXPECT_EQ(model.index(0, 2).data().toString(), "[指标]");
  EXPECT_EQ(dataOf(model, 0),
            QJsonObject({{"content_type", 2}, {"set", 0}, {"offset", 0}, {"code", "MACD"}}));

  build("bcd");  // in the name and the description: one candidate
  ASSERT_EQ(firstOf(model, 2), QStringList({"ABCD"}));
  // The offset is the formula's place in its set, not among the matches: the hidden record at 1
  // still counts, so ABCD is at 2.
  EXPECT_EQ(dataOf(model, 0).value("offset").toInt(), 2);

  build("hidden");
  EXPECT_TRUE(firstOf(model, 2).isEmpty());
  // These are the initials of 隐藏指标, so the hidden formula must stay out by its description as well
  // as by its name.
  build("yczb");
  EXPECT_TRUE(firstOf(model, 2).isEmpty());

  build("kdj");  // the sets in their order, set 3 left out
  // The four formulas match equally under one name, so the order of the sets, 0, 1, 2 and 10, is
  // what shows here.
  EXPECT_EQ(column(model, 2), QStringList({"[指标]", "[选股]", "[交易]", "[组合]"}));
  EXPECT_EQ(column(model, 1), QStringList({"随机指标", "随机选股", "随机交易", "随机组合"}));
}

TEST_F(CompleteModel, ConfiguredBlocksOfTheFirstThreeCategories) {
  // The setcode "M" is the id that the fixture's system.xml gives market 1, the market the stocks
  // are added to below.
  writeApp("config/block.xml",
           "<root><bigblock code=\"HYBK\"><block code=\"880001\" setcode=\"M\"/>"
           "<block code=\"880002\" setcode=\"M\"/></bigblock>"
           "<bigblock code=\"DYBK\"><block code=\"880100\" setcode=\"M\"/></bigblock>"
           "<bigblock code=\"CONCEPT\"><block code=\"880200\" setcode=\"M\"/></bigblock>"
           "<bigblock code=\"SYSTEM\"><block code=\"880300\" setcode=\"M\"/></bigblock>"
           "<bigblock code=\"RDZT\"><block code=\"880400\" setcode=\"M\"/></bigblock></root>");
  // The block file holds codes only; the names the blocks are found by and shown with are those of
  // these stocks.
  const std::initializer_list<std::pair<const char*, const char*>> stocks{
      {"880001", "银行"},     {"880002", "保险"},     {"880100", "上海板块"},
      {"880200", "芯片概念"}, {"880300", "系统板块"}, {"880400", "热点题材"}};
  for (const auto& [code, name] : stocks)
    quotes->add(1, code, name);
  ASSERT_TRUE(context->config().loadLocalBlock());

  build("bk");  // initials of 上海板块 and 系统板块
  ASSERT_EQ(firstOf(model, 4), QStringList({"上海板块"}));
  // The stock 880100 matches "bk" too, but its row has the code in column 0, so looking for the
  // name there finds the block's row.
  const int row = column(model, 0).indexOf("上海板块");
  EXPECT_EQ(model.index(row, 1).data().toString(), QString());
  EXPECT_EQ(model.index(row, 2).data().toString(), "[板块]");
  EXPECT_EQ(dataOf(model, row), QJsonObject({{"content_type", 4}, {"whichType", 100}}));

  build("880");
  // Keyed by name, the map checks which blocks are offered and their types without depending on
  // the order of the rows.
  QMap<QString, int> types;
  for (int r = 0; r < model.rowCount(); ++r)
    if (dataOf(model, r).value("content_type").toInt() == 4)
      types.insert(model.index(r, 0).data().toString(),
                   dataOf(model, r).value("whichType").toInt());
  // The type is a base for the category plus the block's place in it, as the two HYBK blocks show
  // with 200 and 201. The SYSTEM and RDZT blocks must be absent, though their stocks match.
  EXPECT_EQ(types, (QMap<QString, int>{
                       {"银行", 200}, {"保险", 201}, {"上海板块", 100}, {"芯片概念", 300}}));
  // Blocks after the stocks that match at the same position.
  EXPECT_EQ(dataOf(model, 5).value("content_type").toInt(), 3);
  // The six stocks whose codes start with 880 fill rows 0 to 5, so the first block is in row 6.
  EXPECT_EQ(dataOf(model, 6).value("content_type").toInt(), 4);
}

// A user block matches its key first, then the spellings of its name with
// the white space removed.
TEST_F(CompleteModel, UserBlocksByKeyThenByTheirNameWithoutSpaces) {
  quotes->addUserBlock(10000, {}, "my blue chips", "LC");
  quotes->addUserBlock(10001, {}, "xl", "QQ");
  quotes->addUserBlock(10002, {}, "科技 成长", "KJ");

  build("bluech");
  ASSERT_EQ(firstOf(model, 4), QStringList({"my blue chips"}));
  EXPECT_EQ(model.index(0, 2).data().toString(), "[自定义板块]");
  EXPECT_EQ(dataOf(model, 0), QJsonObject({{"content_type", 4}, {"whichType", 10000}}));
  // White space is taken out of the block's name but not out of the typed text, so a text with a
  // space in it cannot match "mybluechips".
  build("blue chips");
  EXPECT_EQ(dataOf(model, 0).value("content_type").toInt(), -1);

  // "l" is at 0 in the key "LC" (not at 3 in "mybluechips"), so that block
  // comes before "xl" (at 1).
  build("l");
  EXPECT_EQ(firstOf(model, 4).mid(0, 2), QStringList({"my blue chips", "xl"}));

  // The key "KJ" is shorter than the text, so this match can only come from the name, with the
  // initials running on across the removed space.
  build("kjcz");
  EXPECT_EQ(firstOf(model, 4), QStringList({"科技 成长"}));
}

namespace {

// The context over the library's own communicator, started up against the
// loopback market.
class CompleteModelOverTheMarket : public contexttest::ContextFixture {
 protected:
  // The configuration carries the server's port, so the server is set up first. The context is
  // left to the test, which makes it once system.xml is written.
  void SetUp() override {
    orvex::testing::serveMarket(server, std::make_shared<orvex::testing::QuoteMarket>(
                                            orvex::testing::QuoteMarket::standard()));
    writeApp("config/system.xml",
             "<config><Soft name=\"行情测试\"><Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/>"
             "<Market setcode=\"1\" id=\"SH\" name=\"上海\"/><Market setcode=\"2\" id=\"BJ\" "
             "name=\"北京\"/></Soft><QServer><Server name=\"local\" address=\"127.0.0.1\" port=\"" +
                 QByteArray::number(server.port()) + "\" type=\"1\"/></QServer></config>");
  }
  orvex::testing::LoopbackQuoteServer server;
};

}  // namespace

TEST_F(CompleteModelOverTheMarket, FindsStocksByCodeAndPinyin) {
  COrvexGlobal& ctx = makeContextWithCommunicator();
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  // The lambda is connected without a receiver object and so runs in whichever thread emits the
  // signal; the flag is atomic for that reason.
  std::atomic<bool> completed{false};
  // Connected before Connect is called, so that the signal cannot be missed.
  QObject::connect(&ctx.communication(), &CQuoteComm::complete,
                   [&completed](bool ok) { completed = ok; });
  ASSERT_TRUE(ctx.Connect("", 1));
  // The stocks looked up below arrive over this link, so the model is built only after completion
  // has been reported.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return completed.load(); }));

  QStandardItemModel model;
  BuildCompleteModel(ctx, "600", &model);
  EXPECT_EQ(firstOf(model, 3),
            QStringList({"600000", "600028", "600036", "600104", "600519", "600900"}));

  // 银行 (880471) has the initials at 0; the banks have them at 2, Shenzhen first.
  model.clear();
  BuildCompleteModel(ctx, "yh", &model);
  EXPECT_EQ(firstOf(model, 3), QStringList({"880471", "000001", "600000", "600036", "601398"}));
  EXPECT_TRUE(ctx.UnInitialize());
}
