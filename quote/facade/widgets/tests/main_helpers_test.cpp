// The helpers for the main program: the wizard's fast keys, the current
// stock and visit history, stock look-ups, the dialog class list, the
// formula manager and the URLs of web functions.
#include "quote/facade/widgets/main_helpers.h"

#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QUrlQuery>

#include <cstring>

#include "quote/facade/widgets/tests/helpers_fixture.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

using namespace Orvex;
using helperstest::HelpersFixture;

// Q_OBJECT gives the class a meta-object of its own; without it the name would resolve to
// QDialog's, and the test would look for the wrong class. Being declared in a .cpp file, it needs
// the .moc include at the end.
class ProbeDialog : public QDialog {
  Q_OBJECT
};

namespace {}  // namespace

TEST(IsCharFastKey, LettersDigitsStarAndDotWithoutCtrlOrAlt) {
  // Shift and the keypad modifier do not stop a key from being fast, while Ctrl and Alt do, even
  // with a letter or a digit.
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool fast;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", true},           {Qt::Key_Z, Qt::ShiftModifier, "Z", true},
      {Qt::Key_A, Qt::ControlModifier, "", false},      {Qt::Key_5, Qt::AltModifier, "", false},
      {Qt::Key_Asterisk, Qt::ShiftModifier, "*", true},  // Shift+8
      {Qt::Key_Period, Qt::NoModifier, ".", true},      {Qt::Key_0, Qt::KeypadModifier, "0", true},
      {Qt::Key_9, Qt::NoModifier, "9", true},           {Qt::Key_F1, Qt::NoModifier, "", false},
      {Qt::Key_Comma, Qt::NoModifier, ",", false},      {Qt::Key_Slash, Qt::NoModifier, "/", false},
      {Qt::Key_Space, Qt::NoModifier, " ", false},
  };
  for (const auto& c : cases) {
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    EXPECT_EQ(IsCharFastKey(&event), c.fast) << std::hex << c.key << " " << int(c.modifiers);
  }
  EXPECT_FALSE(IsCharFastKey(nullptr));
}

TEST_F(HelpersFixture, TheInvalidStockIsCurrentUntilAStockIsVisited) {
  const tagCodeWithMultiNames& invalid = InvalidStock(*context);
  // The invalid stock is one 0xFF byte followed by zeros. That it reads as setcode -1 shows that
  // setcode is a signed field of one byte at the very start of the record.
  unsigned char expected[sizeof invalid] = {};
  expected[0] = 0xFF;
  EXPECT_EQ(std::memcmp(&invalid, expected, sizeof invalid), 0);
  EXPECT_EQ(invalid.setcode, -1);
  // The addresses are compared because the helper must return the context's own record, not a copy
  // that a later visit would leave behind.
  EXPECT_EQ(&CurrentVisitStock(*context), &context->currentStock());
  EXPECT_EQ(CurrentVisitStock(*context).nkey, 0);
  EXPECT_TRUE(StockVisitHistory(*context).isEmpty());
}

TEST_F(HelpersFixture, VisitingKeepsEachStockOnceAtItsLatestPlace) {
  VisitStock(*context, pufa);
  VisitStock(*context, pingan);
  VisitStock(*context, moutai);
  // The second visit moves pufa from the front to the end instead of adding it again, giving
  // pingan, moutai, pufa: oldest first, with the current stock last.
  VisitStock(*context, pufa);
  const QVector<tagCodeWithMultiNames> history = StockVisitHistory(*context);
  ASSERT_EQ(history.size(), 3);
  EXPECT_STREQ(history[0].code, "000001");
  EXPECT_STREQ(history[1].code, "600519");
  EXPECT_STREQ(history[2].code, "600000");
  EXPECT_STREQ(CurrentVisitStock(*context).code, "600000");

  // Visiting the invalid stock changes neither the history nor the current stock.
  VisitStock(*context, InvalidStock(*context));
  EXPECT_EQ(StockVisitHistory(*context), history);
  EXPECT_STREQ(CurrentVisitStock(*context).code, "600000");
}

TEST_F(HelpersFixture, GetStockFindsTheCodeListsRecordOrGivesTheInvalidStock) {
  // The record starts as another stock, so success has to overwrite it.
  tagCodeWithMultiNames out = pingan;
  EXPECT_TRUE(GetStock(*context, 1, "600000", out));
  EXPECT_EQ(out.nkey, pufa.nkey);
  EXPECT_STREQ(out.name, "浦发银行");

  // In turn: a negative market, a null code, an empty code, a code not listed, and a listed code
  // in the wrong market.
  const struct {
    short market;
    const char* code;
  } misses[] = {{-1, "600000"}, {1, nullptr}, {1, ""}, {1, "699999"}, {0, "600000"}};
  for (const auto& m : misses) {
    // Refilled with a valid stock each time, so a miss that merely left the record alone would
    // fail the comparison below.
    out = pufa;
    EXPECT_FALSE(GetStock(*context, m.market, m.code, out))
        << m.market << " " << (m.code ? m.code : "null");
    EXPECT_EQ(std::memcmp(&out, &InvalidStock(*context), sizeof out), 0);
  }
}

TEST_F(HelpersFixture, FilterStockCodeListsTheStocksSharingAKind) {
  quotes->add(1, "000001", "上证指数");
  quotes->add(1, "204001", "GC001");
  quotes->add(2, "430047", "诺思兰德");
  const QVector<tagCodeWithMultiNames> same = FilterStockCode(*context, pufa);
  // Exactly the code list's stocks whose kinds meet the A share's, in order.
  QVector<tagCodeWithMultiNames> all, expected;
  // The expected list is worked out from the whole code list by the rule itself: one kind in
  // common is enough, and the order of the code list is kept.
  context->quoteLink().GetAllStockCode(all);
  for (const tagCodeWithMultiNames& s : all)
    if (GetStockType(s.setcode, s.code).intersects(GetStockType(1, "600000")))
      expected.append(s);
  EXPECT_EQ(same, expected);
  // These two checks make sure the comparison above was not met by an empty list or by one holding
  // every stock.
  EXPECT_TRUE(same.contains(moutai));
  EXPECT_LT(same.size(), all.size());
  EXPECT_TRUE(FilterStockCode(*context, InvalidStock(*context)).isEmpty());
}

TEST_F(HelpersFixture, LayoutDialogClassesAndTheFormulaManager) {
  COrvexGlobal::registerDialogClass(&ProbeDialog::staticMetaObject);
  // Only membership is checked, since other dialog classes may be in the list too.
  EXPECT_TRUE(LayoutDialogClassList().contains(&ProbeDialog::staticMetaObject));

  editor.treeResult = false;
  EXPECT_FALSE(PopupFormularDialog(*context));
  editor.treeResult = true;
  EXPECT_TRUE(PopupFormularDialog(*context));
  // Both calls reached the editor, including the one that reported failure.
  EXPECT_EQ(editor.trees, 2);
}

// Parameters fill from the current stock and the configuration; names keep
// the configuration's spelling and items follow those already in the URL.
TEST_F(HelpersFixture, ParseWebUrlFillsTheParametersItKnows) {
  VisitStock(*context, pufa);
  WebFuncInfo func;
  func.url = "https://news.example.test/f10?from=app";
  // Names are recognised in any mixture of cases. "unknown" is not among those filled and gets no
  // item at all, unlike "mac", which is sent with an empty value.
  func.params = {"Code",    "gp",  "scode", "STKCODE", "gilcode", "stockcode", "name", "StkName",
                 "unknown", "mac", "pkid",  "ua",      "skin",    "color",     "Style"};
  // Taken before the call, so that the stamp can be checked to lie between this moment and the end
  // of the test.
  const qint64 before = QDateTime::currentSecsSinceEpoch();
  func.params.append("timestamp");
  QUrl url;
  ParseWebUrl(*context, func, url);

  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.path(), "/f10");
  const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
  // The stock takes three forms here: market id and code ("M600000"), the code alone, and code,
  // dot, id ("600000.M"). The "M" is the id of market 1 in the fixture's system.xml.
  const QList<QPair<QString, QString>> expected{{"from", "app"},         {"Code", "M600000"},
                                                {"gp", "600000"},        {"scode", "600000.M"},
                                                {"STKCODE", "M600000"},  {"gilcode", "600000.M"},
                                                {"stockcode", "600000"}, {"name", "浦发银行"},
                                                {"StkName", "浦发银行"}, {"mac", ""},
                                                {"pkid", "cid"},         {"ua", "agent"},
                                                {"skin", "dark"},        {"color", "black"},
                                                {"Style", "black"}};
  // The extra item is the timestamp, checked on its own because its value varies. A wrong count
  // ends the test here, before the loop indexes the items.
  ASSERT_EQ(items.size(), expected.size() + 1) << url.toString().toStdString();
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(items[i].first, expected[i].first) << i;
    EXPECT_EQ(items[i].second, expected[i].second) << items[i].first.toStdString();
  }
  EXPECT_EQ(items.last().first, "timestamp");
  const qint64 stamp = items.last().second.toLongLong();
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, QDateTime::currentSecsSinceEpoch());

  ASSERT_TRUE(context->skin()->ChangeSkin("light"));
  func.params = {"color"};
  // The URL still holds the previous result. Had the call added to it, the old "black" would be
  // found first, so "white" also shows that the content is replaced.
  ParseWebUrl(*context, func, url);
  EXPECT_EQ(QUrlQuery(url).queryItemValue("color"), "white");
}

TEST_F(HelpersFixture, ParseWebUrlWithoutACurrentStockLeavesItsFieldsEmpty) {
  WebFuncInfo func;
  func.url = "https://example.test/q";
  func.params = {"code", "scode", "name"};
  QUrl url;
  ParseWebUrl(*context, func, url);
  // With no stock visited, the code and the market id are both empty, so only the dot between them
  // remains in scode.
  EXPECT_EQ(url.query(QUrl::FullyEncoded), "code=&scode=.&name=");
}

// The user's name reaches https pages only, encoded so that "+", "&" and
// "=" arrive as typed.
TEST_F(HelpersFixture, ParseWebUrlSendsTheUserNameOverHttpsOnly) {
  QuoteUserInfo user;
  user.username = "张三+1&x=y";
  ASSERT_TRUE(context->config().addUser(user));
  context->config().setCurrentUser(QString::fromUtf8(user.username));
  // Makes sure a name is really set; otherwise the empty values expected over http at the end
  // would prove nothing.
  ASSERT_EQ(context->config().getCurrentUserName(), QString::fromUtf8(user.username));

  WebFuncInfo func;
  func.params = {"uid", "currentUserId", "userName", "phone"};
  QUrl url;
  func.url = "https://example.test/u";
  ParseWebUrl(*context, func, url);
  for (const char* name : {"uid", "currentUserId", "userName", "phone"})
    EXPECT_EQ(QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded),
              QString::fromUtf8(user.username))
        << name;
  // Checked in the raw query: "+" becomes %2B, "&" %26 and "=" %3D. Left bare, the "&" would end
  // the item early, and a server could read the "+" as a space.
  EXPECT_TRUE(url.query(QUrl::FullyEncoded).startsWith("uid=%E5%BC%A0%E4%B8%89%2B1%26x%3Dy&"))
      << url.query(QUrl::FullyEncoded).toStdString();

  func.url = "http://example.test/u";
  ParseWebUrl(*context, func, url);
  // Over http the parameters stay in the URL but their values are empty, and nothing of the name
  // from the https call before is left.
  EXPECT_EQ(url.query(QUrl::FullyEncoded), "uid=&currentUserId=&userName=&phone=");
}

#include "main_helpers_test.moc"
