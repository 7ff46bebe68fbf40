// The operation-event upload: batches through a real trader to the
// loopback gateway, the failure limit and the events file.
#include "trade/module/event_sync.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "testing/full_disk.h"
#include "testing/log_capture.h"
#include "testing/non_files.h"
#include "testing/wait.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;
using orvex::testing::waitUntil;
using Queues = std::map<std::string, std::deque<std::string>>;

QString text(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toVariant().toString(); }

class EventSync : public tradertest::TraderFixture {
 protected:
  void TearDown() override { CZoEventSync::destroy(); }
  QByteArray file() const {
    QFile f(CZoEventSync::filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  void writeFile(const QByteArray& content) {
    QDir().mkpath(QFileInfo(CZoEventSync::filePath()).absolutePath());
    QFile f(CZoEventSync::filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }
  std::vector<QJsonObject> uploads() const {
    std::vector<QJsonObject> out;
    for (const auto& r : gateway->requests())
      if (text(r.json, "funcid") == "12000033") out.push_back(r.json);
    return out;
  }
  // Upload answers: failures for the customers named.
  void failFor(QStringList customers) {
    gateway->account().setHandler("12000033", [customers](const QJsonObject& request, GatewayAccountData&) {
      GatewayAccount::Reply r;
      if (customers.contains(text(request, "CUST_CODE")) || customers.contains("*")) {
        r.code = -1;
        r.msg = QStringLiteral("fail");
      }
      return r;
    });
  }
};

TEST_F(EventSync, TenEventsMakeOneUpload) {
  startTrader();
  orvex::testing::LogCapture log;
  CZoEventSync sync;
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(sync.addEvent("k" + std::to_string(i), "txt", "x", "C1", false), 1);
  EXPECT_EQ(sync.addEvent("k9", "t", "x", "C1", false), 10);
  ASSERT_TRUE(waitUntil([&] { return uploads().size() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return sync.inFlight()["C1"].empty(); })) << "the success drops the batch";
  const QJsonObject up = uploads()[0];
  const QStringList events = text(up, "LOG_CONTENT").split(';');
  ASSERT_EQ(events.size(), 10);
  EXPECT_TRUE(events[0].endsWith(":k0:txt:x"));
  EXPECT_TRUE(events[9].endsWith(":k9:t:x"));
  bool numeric = false;
  events[0].section(':', 0, 0).toLongLong(&numeric);
  EXPECT_TRUE(numeric) << "milliseconds first";
  for (auto [name, value] : {std::pair{"BRANCH_NO", "7003"}, {"OP_BRANCH_NO", "7003"}, {"CUST_CODE", "C1"},
                             {"FUNC_ID", "12000033"}, {"OP_WAY", "F"}, {"USER_TOKEN", "0"}, {"USER_CODE", "0"}})
    EXPECT_EQ(text(up, name), value) << name;
  const QJsonObject base = QJsonDocument::fromJson(text(up, "baseinfo").toUtf8()).object();
  EXPECT_EQ(text(base, "branchno"), "7003");
  EXPECT_EQ(text(base, "c_cn"), "KRVO");
  EXPECT_TRUE(log.contains("requestAsyn 1.3 UC-RTS")) << "sent with the UC-RTS header set";

  EXPECT_EQ(sync.addEvent("now", "", "", "C1", true), 1) << "one event sent at once";
  ASSERT_TRUE(waitUntil([&] { return uploads().size() == 2; }));
}

TEST_F(EventSync, EachAnswerSettlesItsOwnCustomersBatch) {
  startTrader();
  failFor({"B"});
  CZoEventSync sync;
  EXPECT_EQ(sync.addEvent("a0", "", "", "A", false), 1);
  EXPECT_EQ(sync.addEvent("a1", "", "", "A", true), 2);
  EXPECT_EQ(sync.addEvent("b0", "", "", "B", true), 1);
  EXPECT_EQ(sync.addEvent("c0", "", "", "C", false), 1);
  ASSERT_TRUE(waitUntil([&] { return uploads().size() == 2 && sync.inFlight()["A"].empty(); }));
  orvex::testing::settle(200);  // B's answer too
  EXPECT_EQ(text(uploads()[1], "CUST_CODE"), "B");
  const Queues flight = sync.inFlight();
  ASSERT_EQ(flight.at("B").size(), 1u) << "B's failed batch stays in flight";
  EXPECT_TRUE(QString::fromStdString(flight.at("B")[0]).endsWith(":b0::"));
  EXPECT_EQ(sync.pending()["C"].size(), 1u);
  // sendEvent sends only customers that have had a batch in flight.
  EXPECT_EQ(sync.sendEvent(), 2);
  EXPECT_EQ(sync.pending()["C"].size(), 1u);
}

TEST_F(EventSync, TheFourthFailureFromAFreshStartSavesTheQueues) {
  startTrader();
  failFor({"*"});
  CZoEventSync sync;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(sync.addEvent("e" + std::to_string(i), "", "", "C1", true), 1);
    ASSERT_TRUE(waitUntil([&] { return sync.failureCount() == i; }));
  }
  EXPECT_EQ(file(), "(missing)") << "three failures save nothing";
  ASSERT_EQ(sync.addEvent("e3", "", "", "C1", true), 1);
  ASSERT_TRUE(waitUntil([&] { return sync.failureCount() == 3; }));
  const QList<QByteArray> lines = file().split('\n');
  ASSERT_EQ(lines.size(), 9) << file().constData();
  EXPECT_EQ(lines[0], "*.*.*");
  EXPECT_EQ(lines[1], "C1");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[2 + i].endsWith(":e" + QByteArray::number(i) + "::"));
  EXPECT_EQ(lines[6], "*.*.*") << "the customer's empty pending queue";
  EXPECT_EQ(lines[7], "C1");
  EXPECT_TRUE(sync.inFlight()["C1"].empty());

  EXPECT_EQ(sync.addEvent("e4", "", "", "C1", true), -1) << "saved, not sent";
  EXPECT_EQ(uploads().size(), 4u);
  EXPECT_TRUE(file().contains(":e4::\n"));

  EXPECT_TRUE(sync.resetError());
  EXPECT_EQ(file(), "");
  EXPECT_EQ(sync.pending()["C1"].size(), 5u);
  EXPECT_EQ(sync.failureCount(), 0);
}

TEST_F(EventSync, TheFileIsReadBlockByBlockAndEmptied) {
  writeFile("stray\n*.*.*\nC1\na\nb\n*.*.*\nC2\n*.*.*\nC1\nc\n*.*.*\n");
  CZoEventSync sync;
  EXPECT_EQ(file(), "") << "emptied, not removed";
  const Queues pending = sync.pending();
  EXPECT_EQ(pending.at(""), std::deque<std::string>{"stray"});
  EXPECT_EQ(pending.at("C1"), (std::deque<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(pending.at("C2").empty());
  EXPECT_EQ(pending.size(), 3u) << "a marker at the end adds nothing";

  ASSERT_TRUE(sync.saveToFile());
  EXPECT_EQ(file(), "*.*.*\n\nstray\n*.*.*\nC1\na\nb\nc\n*.*.*\nC2\n");
  EXPECT_TRUE(sync.pending()["C1"].empty());
}

TEST_F(EventSync, LineBreaksAreRefusedAndNothingIsQueued) {
  CZoEventSync sync;
  for (auto [a, b, c, cust] : {std::tuple{"x\ny", "", "", "C1"}, {"", "x\r", "", "C1"}, {"", "", "\n", "C1"},
                               {"", "", "", "C\n1"}})
    EXPECT_EQ(sync.addEvent(a, b, c, cust, false), -1);
  EXPECT_TRUE(sync.pending().empty());
}

TEST_F(EventSync, EventsRestoredAtLoadAreKeptAtDestroy) {
  writeFile("*.*.*\nC1\nold1\nold2\n");
  CZoEventSync* sync = CZoEventSync::create();
  ASSERT_EQ(CZoEventSync::instance(), sync);
  EXPECT_EQ(file(), "");
  EXPECT_EQ(sync->addEvent("new", "", "", "C2", false), 1);
  CZoEventSync::destroy();
  EXPECT_EQ(CZoEventSync::instance(), nullptr);
  const QList<QByteArray> lines = file().split('\n');
  ASSERT_EQ(lines.size(), 8) << file().constData();
  EXPECT_EQ(lines.mid(0, 6), (QList<QByteArray>{"*.*.*", "C1", "old1", "old2", "*.*.*", "C2"}));
  EXPECT_TRUE(lines[6].endsWith(":new::"));
}

// A save the disk cannot hold keeps the file as it was and every event
// queued, for the next save.
TEST_F(EventSync, AFullDiskKeepsTheFileAndTheQueues) {
  CZoEventSync sync;
  writeFile("*.*.*\nC0\nearlier\n");
  EXPECT_EQ(sync.addEvent("x", "", "", "C1", false), 1);
  EXPECT_EQ(sync.addEvent("y", "", "", "C1", false), 1);
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(CZoEventSync::filePath(), [&] { return sync.saveToFile(); }));
  EXPECT_EQ(sync.pending()["C1"].size(), 2u);
  ASSERT_TRUE(sync.saveToFile());
  EXPECT_TRUE(file().startsWith("*.*.*\nC0\nearlier\n*.*.*\nC1\n")) << file().constData();
  EXPECT_TRUE(sync.pending()["C1"].empty());
}

TEST_F(EventSync, AnUnwritableFileKeepsTheQueues) {
  // A link into a folder that does not exist (a folder where the file
  // belongs is set aside by the writer).
  QDir().mkpath(QFileInfo(CZoEventSync::filePath()).absolutePath());
  ASSERT_TRUE(QFile::link("/nonexistent-folder/event_sync.dat", CZoEventSync::filePath()));
  CZoEventSync sync;
  EXPECT_FALSE(sync.loadFromFile());
  EXPECT_EQ(sync.addEvent("x", "", "", "C1", false), 1);
  EXPECT_FALSE(sync.saveToFile());
  EXPECT_EQ(sync.pending()["C1"].size(), 1u);
}

}  // namespace

// Whatever stands where the queue's file belongs and is no file is set
// aside at once: a pipe nobody writes into must not hold the start.
class EventSyncNonFile : public EventSync, public ::testing::WithParamInterface<orvex::testing::NonFile> {};

TEST_P(EventSyncNonFile, IsSetAsideAndTheQueueStartsEmpty) {
  const QString path = CZoEventSync::filePath();
  orvex::testing::makeNonFile(path, GetParam());
  CZoEventSync sync;
  EXPECT_TRUE(sync.pending().empty());
  EXPECT_FALSE(orvex::testing::isPipe(path));
  EXPECT_FALSE(QFileInfo(path).isDir());
  EXPECT_EQ(sync.addEvent("x", "", "", "C1", false), 1);
  ASSERT_TRUE(sync.saveToFile());
  EXPECT_TRUE(file().startsWith("*.*.*\nC1\n")) << file().constData();
}

INSTANTIATE_TEST_SUITE_P(Kinds, EventSyncNonFile, ::testing::ValuesIn(orvex::testing::nonFileCases()),
                         orvex::testing::nonFileCaseName);
