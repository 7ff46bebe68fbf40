// The context on the bus: the quote relay, the "StockInfo" and
// "CurrentStock" services and the formula editor's notices, through a real
// in-process bus and the fake quote link.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

#include "bus/endpoint.h"
#include "quote/services/context/quote_message.h"
#include "quote/services/context/tests/context_fixture.h"
#include "quote/services/text_codec.h"
#include "testing/bus_observer.h"
#include "testing/fake_self_face.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::FakeSelfFace;
using orvex::testing::LogCapture;
using orvex::testing::waitUntil;

namespace {

// Text that is not a JSON object gives an empty object, so later value() checks fail instead of
// crashing.
QJsonObject object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// Clears the whole struct first, because bytes() copies it raw and BuildQuote reads many more
// fields than the four set here. Times are digits in the order year, month, day, hour, minute,
// second, millisecond.
CurrStockDataEx snapshot(qint64 key, qint64 time, double now) {
  CurrStockDataEx q;
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  q.nkey = key;
  q.quoteTime = time;
  q.preClosePrice = 10;
  q.nowPrice = now;
  return q;
}

// The push payload is the structs laid end to end with no header, so the receiver has to work out
// the count from the length.
QByteArray bytes(const QVector<CurrStockDataEx>& quotes) {
  return QByteArray(reinterpret_cast<const char*>(quotes.constData()),
                    quotes.size() * int(sizeof(CurrStockDataEx)));
}

// Runs an initialised context with its hooks replaced by recorders. Commands and notices go out
// through the observer's endpoint, and the effects show up either as journal entries or as
// messages the observer receives. Handling is asynchronous, so tests wait for an effect before
// checking what did not happen.
class BusServices : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    adjustHooks = [this](ContextHooks& hooks) {
      // The fixture owns the face and lends it out, which is why the matching delete hook does
      // nothing.
      hooks.newSelfFace = [this](const char*) -> ISelfFace* { return &face; };
      hooks.delSelfFace = [](ISelfFace*) {};
      hooks.registerDataIO = [](DataIoFunc) {};
      hooks.addGroup = [this](short set, const char* name, short subtype) {
        // Group names reach the hook as GBK bytes and are converted so that the journal can be
        // compared with ordinary text.
        journal.add(QStringLiteral("addgroup:%1:%2:%3").arg(set).arg(fromGBK(name)).arg(subtype));
        return true;
      };
      hooks.delGroup = [this](short set, unsigned key, short subtype) {
        journal.add(QStringLiteral("delgroup:%1:%2:%3").arg(set).arg(key).arg(subtype));
        return true;
      };
      hooks.compileFormula = [this](short set, const char* name, const char* source) {
        journal.add(QStringLiteral("compile:%1:%2:%3").arg(set).arg(name).arg(source));
        return true;
      };
    };
    makeContext();
    pufa = quotes->add(1, "600000", "浦发银行");
    pingan = quotes->add(0, "000001", "平安银行");
    ASSERT_TRUE(context->Initialize(nullptr));
    observer = std::make_unique<BusObserver>(folders.app());
    // Stock topics are the market's letters followed by the code: SH for market 1, SZ for market
    // 0.
    observer->endpoint().subscribe(
        "Global",
        QList<QByteArray>{"SH600000", "SZ000001", "SelfIndexChanged", "SelfIndexModified"});
  }
  // The context must go here and not in the base destructor: face is a member of this class and is
  // destroyed before the base part, while the context still holds a pointer to it.
  void TearDown() override {
    observer.reset();
    if (context)
      context->UnInitialize();
    context.reset();
  }

  void send(const QByteArray& topic, const QByteArray& json) {
    // A failed ASSERT leaves this helper but not the calling test, which then fails at its next
    // wait.
    ASSERT_TRUE(observer->endpoint().sendMessage("Global", topic, json));
  }
  void command(const char* cmd, const tagCodeWithMultiNames& stock) {
    send("OrvexQuote", QStringLiteral("{\"cmd\":\"%1\",\"setcode\":%2,\"code\":\"%3\"}")
                           .arg(cmd)
                           .arg(stock.setcode)
                           .arg(stock.code)
                           .toUtf8());
  }
  // Waits for an exact entry. Tests also use it as a barrier: once a later command has left its
  // mark, the earlier ones have been handled.
  bool journalHas(const QString& call) {
    return waitUntil([&] { return journal.calls().contains(call); });
  }
  // Does not wait, so call it after something that proves the work is done.
  int journalCount(const QString& call) const { return journal.calls().count(call); }
  // Messages the observer got on a topic.
  QList<QJsonObject> on(const QByteArray& topic) const {
    QList<QJsonObject> out;
    for (const auto& m : observer->messages())
      if (m.topic == topic)
        out.append(object(m.msg));
    return out;
  }
  // Satisfied by n or more messages; a test that needs the exact number checks the size
  // afterwards.
  bool waitOn(const QByteArray& topic, int n) {
    return waitUntil([&] { return on(topic).size() >= n; });
  }
  void push(const QVector<CurrStockDataEx>& quotes) {
    // The parameter hides the fixture's link of the same name, hence this->.
    emit this->quotes->quoteChanged(bytes(quotes));
  }
  QString key(const tagCodeWithMultiNames& s) const { return QString::number(s.nkey); }
  // Initialize() alone leaves the context without a formula catalogue; tests of notices that touch
  // formulas call this first. Formulas may be added to face before or after, as it is the same
  // object.
  void withCatalogue() {
    context->InitializeCalcInterface();
    ASSERT_EQ(context->SelfFace(), &face);
  }

  // The journal lives in the base class, so it exists before face and outlives it.
  FakeSelfFace face{&journal};
  tagCodeWithMultiNames pufa{}, pingan{};
  std::unique_ptr<BusObserver> observer;
};

}  // namespace

// Follows the subscription count of one stock through 1, 2, 1, 0 and back to 1. The quote link may
// hear of it only when the count leaves or reaches zero.
TEST_F(BusServices, TwoSubscribersShareOnePushSubscription) {
  command("SubcribeStock", pufa);
  ASSERT_TRUE(journalHas("PushSubscribe:" + key(pufa)));

  push({snapshot(pufa.nkey, 20240305093000000, 10.5)});
  ASSERT_TRUE(waitOn("SH600000", 1));
  EXPECT_EQ(on("SH600000")[0].value("now").toString(), "10.50");

  // The second subscriber gets the held snapshot at once; no second push
  // subscription.
  command("subcribestock", pufa);
  ASSERT_TRUE(waitOn("SH600000", 2)) << "the command's case does not matter";
  EXPECT_EQ(on("SH600000")[1], on("SH600000")[0]);
  EXPECT_EQ(journalCount("PushSubscribe:" + key(pufa)), 1);

  // The first unsubscription keeps it: newer snapshots still come.
  command("UnSubcribeStock", pufa);
  command("SubcribeStock", pingan);  // a marker: handled after the line above
  ASSERT_TRUE(journalHas("PushSubscribe:" + key(pingan)));
  EXPECT_FALSE(journal.calls().contains("PushUnSubscribe:" + key(pufa)));
  push({snapshot(pufa.nkey, 20240305093100000, 10.6)});
  ASSERT_TRUE(waitOn("SH600000", 3));

  // The second ends it and forgets the snapshot.
  command("UnSubcribeStock", pufa);
  ASSERT_TRUE(journalHas("PushUnSubscribe:" + key(pufa)));
  // Both stocks travel in one payload, with the unsubscribed one first. Once the second has
  // arrived, a missing message for the first means it was dropped, not that it is late.
  push(
      {snapshot(pufa.nkey, 20240305093200000, 10.7), snapshot(pingan.nkey, 20240305093200000, 12)});
  ASSERT_TRUE(waitOn("SZ000001", 1));
  EXPECT_EQ(on("SH600000").size(), 3) << "no longer relayed";

  // A new subscription starts afresh: no held snapshot to hand out.
  command("SubcribeStock", pufa);
  // Counts to 2 because the entry from the first subscription is still in the journal and would
  // satisfy journalHas() at once.
  ASSERT_TRUE(waitUntil([&] { return journalCount("PushSubscribe:" + key(pufa)) == 2; }));
  command("SubcribeStock", pingan);  // hands out pingan's held snapshot
  ASSERT_TRUE(waitOn("SZ000001", 2));
  EXPECT_EQ(on("SH600000").size(), 3);
}

TEST_F(BusServices, OnlyStrictlyNewerSnapshotsOfSubscribedStocksAreRelayed) {
  command("SubcribeStock", pingan);
  ASSERT_TRUE(journalHas("PushSubscribe:" + key(pingan)));
  const qint64 t = 20240305100000000;
  // Just one of the two stocks is subscribed, so the payload is filtered by stock and not taken or
  // refused as a whole.
  push({snapshot(pufa.nkey, t, 10.1), snapshot(pingan.nkey, t, 12.1)});
  push({snapshot(pingan.nkey, t, 12.2)});         // same time
  // Times are compared as plain numbers. Subtracting 1000 here gives digits that are no valid
  // clock time, but the value is smaller, which is what counts.
  push({snapshot(pingan.nkey, t - 1000, 12.3)});  // older
  push({snapshot(pingan.nkey, t + 1000, 12.4)});
  ASSERT_TRUE(waitOn("SZ000001", 2));
  const QList<QJsonObject> got = on("SZ000001");
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].value("now").toString(), "12.10");
  EXPECT_EQ(got[1].value("now").toString(), "12.40");
  EXPECT_TRUE(on("SH600000").isEmpty());

  // 3,000 bytes hold one whole snapshot; the rest is ignored.
  QByteArray payload = bytes({snapshot(pingan.nkey, t + 2000, 12.5)});
  payload.append(QByteArray(3000 - payload.size(), '\x7f'));
  emit quotes->quoteChanged(payload);
  ASSERT_TRUE(waitOn("SZ000001", 3));
  EXPECT_EQ(on("SZ000001")[2].value("now").toString(), "12.50");
}

// Calls BuildQuote directly, without the bus, to pin down the field names and number formats that
// subscribers read.
TEST_F(BusServices, QuoteMessageForm) {
  StkInfo record{};
  // Sets the decimals of prices: 10 becomes "10.000" and 11.99 becomes "11.990". Volumes ignore it
  // and are rounded to whole numbers, 1234.6 to "1235".
  record.precise = 3;
  quotes->setStockRecord(pingan.nkey, record);
  CurrStockDataEx q = snapshot(pingan.nkey, 20240305093005123, 0);
  q.status = 2;
  q.tickCount = 77;
  q.nowVol = 1234.6;
  q.buyPriceArray[0] = 11.99;
  q.buyVolumeArray[0] = 500;
  q.sellPriceArray[9] = 12.5;
  const QJsonObject m = BuildQuote(*context, q, pingan);
  EXPECT_EQ(m.value("cmd").toString(), "QuoteChanged");
  EXPECT_EQ(m.value("precise").toInt(), 3);
  EXPECT_EQ(m.value("code").toString(), "000001");
  EXPECT_EQ(m.value("setcode").toInt(), 0);
  EXPECT_EQ(m.value("status").toInt(), 2);
  EXPECT_EQ(m.value("tick").toInt(), 77);
  // Sent as text because a double cannot hold this 17-digit number exactly.
  EXPECT_EQ(m.value("time").toString(), "20240305093005123");
  EXPECT_EQ(m.value("close").toString(), "10.000");
  EXPECT_EQ(m.value("now_vol").toString(), "1235");
  EXPECT_EQ(m.value("zaf").toString(), "0.00%") << "market 0 without a last price";
  const QJsonArray bids = m.value("buy_price").toArray();
  ASSERT_EQ(bids.size(), 10);
  EXPECT_EQ(bids[0].toString(), "11.990");
  EXPECT_EQ(m.value("buy_vol").toArray()[0].toString(), "500");
  EXPECT_EQ(m.value("sell_price").toArray()[9].toString(), "12.500");
  // Fixes the number of fields, so adding or removing one in BuildQuote has to be matched here.
  EXPECT_EQ(m.keys().size(), 22);

  const tagCodeWithMultiNames unknown = quotes->add(5, "m2405");
  EXPECT_EQ(BuildQuote(*context, q, unknown).value("precise").toInt(), 2)
      << "no record: 2 decimals";
}

TEST(QuoteChange, PercentAgainstThePreviousClose) {
  CurrStockDataEx q;
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  q.preClosePrice = 10;
  q.nowPrice = 11;
  EXPECT_EQ(QuoteChangeText(q, 0), "10.00%");
  q.nowPrice = 9.87654;
  // (9.87654 - 10) / 10 is -1.2346 %, shown with two decimals.
  EXPECT_EQ(QuoteChangeText(q, 1), "-1.23%");
  q.nowPrice = 0;
  // Without a last price the change is zero, except in market 5, where settle takes its place:
  // (9.5 - 10) / 10 is -5 %.
  q.settle = 9.5;
  EXPECT_EQ(QuoteChangeText(q, 12), "0.00%");
  EXPECT_EQ(QuoteChangeText(q, 5), "-5.00%") << "futures: the previous settlement";
  // No previous close: no change to show (never "inf%" or "nan%").
  q.preClosePrice = 0;
  q.nowPrice = 11;
  EXPECT_EQ(QuoteChangeText(q, 0), "--");
  q.nowPrice = 0;
  EXPECT_EQ(QuoteChangeText(q, 0), "--");
  EXPECT_EQ(QuoteChangeText(q, 5), "--");
}

TEST_F(BusServices, StockInfoService) {
  StkInfo record{};
  record.precise = 2;
  record.unit = 100;
  record.close = 10.5;
  record.tick = 0.01;
  quotes->setStockRecord(pufa.nkey, record);

  const QByteArray answer =
      observer->endpoint().request("StockInfo", R"({"setcode":1,"code":"600000"})");
  const QJsonObject a = object(answer);
  EXPECT_EQ(a.value("success"), QJsonValue(true)) << answer.constData();
  EXPECT_EQ(a.value("setcode").toInt(), 1);
  EXPECT_EQ(a.value("code").toString(), "600000");
  EXPECT_EQ(a.value("nkey").toDouble(), double(pufa.nkey));
  EXPECT_EQ(a.value("name").toString(), QString::fromUtf8("浦发银行"));
  EXPECT_TRUE(a.contains("english_name") && a.contains("traditional_name"));
  EXPECT_EQ(a.value("precise").toInt(), 2);
  EXPECT_EQ(a.value("unit").toInt(), 100);
  // Prices are text with the record's number of decimals, unlike precise and unit, which are
  // numbers.
  EXPECT_EQ(a.value("close").toString(), "10.50");
  EXPECT_EQ(a.value("price_tick").toString(), "0.01");

  EXPECT_EQ(observer->endpoint().request("StockInfo", R"({"setcode":1,"code":"999999"})"),
            QByteArray(R"({"success":false})"));
  EXPECT_EQ(observer->endpoint().request("StockInfo", R"({"code":"600000"})"),
            QByteArray(R"({"success":false})"))
      << "no setcode: the invalid stock";
  // Two kinds of refusal: an object that leads to no known stock is answered with success false,
  // while input that is not a JSON object gets an empty reply.
  EXPECT_EQ(observer->endpoint().request("StockInfo", R"([1,2])"), QByteArray());
  EXPECT_EQ(observer->endpoint().request("StockInfo", "not json"), QByteArray());
  EXPECT_EQ(context->serviceCallback("Other", "{}"), QByteArray());
}

TEST_F(BusServices, CurrentStockService) {
  // Before a stock has been visited there is nothing to report. The request text plays no part, as
  // the empty and the filled one show.
  EXPECT_EQ(observer->endpoint().request("CurrentStock", ""), QByteArray(R"({"result":false})"));
  context->visitStock(pingan);
  const QJsonObject a = object(observer->endpoint().request("CurrentStock", "ignored"));
  EXPECT_EQ(a.value("result"), QJsonValue(true));
  EXPECT_EQ(a.value("code").toString(), "000001");
  EXPECT_EQ(a.value("name").toString(), QString::fromUtf8("平安银行"));
}

TEST_F(BusServices, SelectIsReannouncedUnchangedAndOtherTypesAreIgnored) {
  withCatalogue();
  // The type is matched with its case, unlike the commands on OrvexQuote, so "Select" is ignored.
  // The three notices up to the array go out before the good one, and are therefore dealt with by
  // the time its announcement arrives.
  send("FormularNotify", R"({"type":"Select","set":0,"key":"MACD"})");
  send("FormularNotify", R"({"type":"hello"})");
  send("FormularNotify", "[1]");
  // The space after the first comma is deliberate: parsing and writing the JSON again would lose
  // it, and the comparison below would fail.
  const QByteArray select = R"({"type":"select", "set":0,"key":"KDJ"})";
  send("FormularNotify", select);
  ASSERT_TRUE(waitOn("SelfIndexChanged", 1));
  const auto messages = observer->messages();
  int changed = 0;
  for (const auto& m : messages) {
    if (m.topic == "SelfIndexChanged") {
      ++changed;
      EXPECT_EQ(m.msg, select) << "the bytes as received";
    }
  }
  EXPECT_EQ(changed, 1);
}

TEST_F(BusServices, ModifyCompilesAndAnnounces) {
  face.add(1, "MYMA", 0, "MA(CLOSE,5)");
  withCatalogue();
  // The store is still asked to reload this name, but as it finds no such formula, neither a
  // compilation nor an announcement follows.
  send("FormularNotify", R"({"type":"modify","set":1,"key":"NOSUCH"})");
  // The key is in lower case while the store has MYMA. The reload passes the key as received; the
  // compilation uses the stored name.
  const QByteArray modify = R"({"type":"modify","set":1,"key":"myma"})";
  send("FormularNotify", modify);
  ASSERT_TRUE(waitOn("SelfIndexModified", 1));
  EXPECT_EQ(observer->messages().last().msg, modify);
  EXPECT_EQ(on("SelfIndexModified").size(), 1) << "nothing for a formula the store lacks";
  const QStringList calls = journal.calls();
  EXPECT_TRUE(calls.contains("reload:1:NOSUCH"));
  const int reload = calls.indexOf("reload:1:myma");
  const int compile = calls.indexOf("compile:1:MYMA:MA(CLOSE,5)");
  ASSERT_GE(reload, 0);
  // The reload has to come first, or the source held before the modification would be compiled.
  EXPECT_GT(compile, reload);
}

TEST_F(BusServices, NewReloadsOrCreatesAGroup) {
  withCatalogue();
  // Drops what making the catalogue recorded, so that the whole journal can be compared below.
  journal.clear();
  send("FormularNotify", R"({"type":"new","set":2,"key":"ABC"})");
  send("FormularNotify", QString(R"({"type":"new","set":2,"group":"趋势"})").toUtf8());
  // With neither key nor group, the whole set is reloaded, recorded as "*". Being the last notice
  // sent, it also tells when all three are done.
  send("FormularNotify", R"({"type":"new","set":3})");
  ASSERT_TRUE(journalHas("reload:3:*"));
  EXPECT_EQ(journal.calls(),
            (QStringList{"reload:2:ABC", QString::fromUtf8("addgroup:2:趋势:0"), "reload:3:*"}));
}

TEST_F(BusServices, DeleteOneFormulaOrAWholeGroup) {
  face.add(0, "A1", 123);
  face.add(0, "A2", 123);  // next to A1: must not be skipped
  face.add(0, "B", 7);
  face.add(0, "A3", 123);
  face.add(1, "A4", 123);  // another set
  face.add(0, "C", 0);
  withCatalogue();
  send("FormularNotify", R"({"type":"del","set":0,"key":"C"})");
  // The group number travels as text. It must remove the formulas of that group in this set as
  // well as the group itself.
  send("FormularNotify", R"({"type":"del","set":0,"group":"123"})");
  ASSERT_TRUE(journalHas("delgroup:0:123:0"));
  EXPECT_EQ(face.names(0), (QStringList{"B"}));
  EXPECT_EQ(face.names(1), (QStringList{"A4"}));
  EXPECT_TRUE(journal.calls().contains("delone:0:C"));
}

TEST_F(BusServices, GroupDeletionNeedsAnExplicitGroup) {
  // Sits in group 0, the value a failed text-to-number conversion usually yields, so a malformed
  // group taken as 0 would delete this formula.
  face.add(0, "NOGROUP", 0);
  face.add(0, "G5", 5);
  withCatalogue();
  LogCapture log;
  // Refused in turn: empty text, letters, a leading blank, a JSON number, a negative number, null,
  // and a number too large for 32 bits. The last notice has neither key nor group.
  for (const char* bad :
       {R"({"type":"del","set":0,"group":""})", R"({"type":"del","set":0,"group":"abc"})",
        R"({"type":"del","set":0,"group":" 5"})", R"({"type":"del","set":0,"group":5})",
        R"({"type":"del","set":0,"group":"-5"})", R"({"type":"del","set":0,"group":null})",
        R"({"type":"del","set":0,"group":"99999999999"})", R"({"type":"del","set":0})"})
    send("FormularNotify", bad);
  // No such formula exists, but the attempt is still recorded, which makes it a marker that the
  // notices before it were handled.
  send("FormularNotify", R"({"type":"del","set":0,"key":"MARKER"})");
  ASSERT_TRUE(journalHas("delone:0:MARKER"));
  EXPECT_EQ(face.names(0), (QStringList{"NOGROUP", "G5"}));
  for (const QString& call : journal.calls())
    EXPECT_FALSE(call.startsWith("delgroup")) << qPrintable(call);
  // Seven of the eight notices carry a group member; the one without it adds no refusal to the
  // log.
  EXPECT_EQ(log.count("group deletion refused"), 7);
}

TEST_F(BusServices, GroupDeletionIsRefusedFromAnotherProcessesBus) {
  face.add(0, "G5", 5);
  face.add(0, "ONE", 0);
  withCatalogue();
  // The context's endpoint on the cross-process transport.
  const QString path = "/orvex/context-bus-services-ipc";
  LocalCommunication::EndPoint* own = context->endpoint();
  // Moves the context's own endpoint from the in-process transport to the cross-process one: the
  // property is set, the old link dropped, and the subscription made again on the new connection.
  own->setProperty(LocalCommunication::for_ipc, true);
  own->disconnect();
  ASSERT_TRUE(own->connect(path));
  ASSERT_TRUE(own->subscribe("Global", "FormularNotify"));
  LocalCommunication::EndPoint remote;
  remote.setProperty(LocalCommunication::for_ipc, true);
  ASSERT_TRUE(remote.connect(path));

  // Frames sent before the links are up are lost: resend until one lands.
  ASSERT_TRUE(waitUntil([&] {
    // Sending this repeatedly does no harm, because the store holds no formula of that name.
    remote.sendMessage("Global", "FormularNotify", R"({"type":"del","set":0,"key":"PROBE"})");
    return journal.calls().contains("delone:0:PROBE");
  }));
  LogCapture log;
  // The group deletion goes first on the same link, so once the single deletion has been recorded
  // the refusal must have happened too.
  remote.sendMessage("Global", "FormularNotify", R"({"type":"del","set":0,"group":"5"})");
  remote.sendMessage("Global", "FormularNotify", R"({"type":"del","set":0,"key":"ONE"})");
  ASSERT_TRUE(journalHas("delone:0:ONE")) << "single deletions are taken";
  EXPECT_EQ(face.names(0), (QStringList{"G5"}));
  EXPECT_TRUE(log.contains(QtWarningMsg, "group deletion refused"));
  own->disconnect();
}

TEST_F(BusServices, NoticesBeforeTheCatalogueExistsAreIgnored) {
  face.add(0, "X", 3);
  // No withCatalogue() here: the context is initialised but has no face. The deletion is sent
  // first, so the announcement of the select shows that it has been passed over.
  send("FormularNotify", R"({"type":"del","set":0,"group":"3"})");
  send("FormularNotify", R"({"type":"select","set":0,"key":"X"})");
  ASSERT_TRUE(waitOn("SelfIndexChanged", 1)) << "select needs no catalogue";
  EXPECT_EQ(face.names(0), (QStringList{"X"}));
}

TEST_F(BusServices, DestructionUnsubscribesWhatIsStillCounted) {
  command("SubcribeStock", pufa);
  command("SubcribeStock", pingan);
  ASSERT_TRUE(journalHas("PushSubscribe:" + key(pingan)));
  observer.reset();
  context->UnInitialize();
  // Both stocks still have a count of one. Their removal is expected as a single call listing the
  // keys in ascending order, whatever the order of subscription; the comparison below picks that
  // order.
  context.reset();
  EXPECT_TRUE(journal.calls().contains("PushUnSubscribe:" + (pingan.nkey < pufa.nkey
                                                                 ? key(pingan) + "," + key(pufa)
                                                                 : key(pufa) + "," + key(pingan))));
}
