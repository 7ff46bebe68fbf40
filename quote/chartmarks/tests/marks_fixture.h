#pragma once
// A mark object's world for tests: a recording axis on the screen "screen",
// a trade module played by a bus endpoint that sees the requests on
// "Global"/"TradeQuery" and answers on the screen's group, and day bars.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <vector>

#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/recording_chart_axis.h"
#include "testing/wait.h"

namespace marktest {

inline Orvex::tagCodeWithMultiNames stockOf(int market, const char* code, long long key) {
  Orvex::tagCodeWithMultiNames s;
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.setcode = int8_t(market);
  std::strncpy(s.code, code, sizeof s.code - 1);
  s.nkey = key;
  return s;
}

// Day bars on the given yyyymmdd dates, high 10 + index.
inline std::vector<Orvex::AnalyData> dayBars(const std::vector<uint32_t>& dates) {
  std::vector<Orvex::AnalyData> bars(dates.size());
  for (size_t i = 0; i < dates.size(); ++i) {
    bars[i].time = dates[i];
    bars[i].open = bars[i].low = bars[i].close = 9.0 + double(i);
    bars[i].high = 10.0 + double(i);
  }
  return bars;
}

class MarksFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trade module's endpoint runs both groups' cores, so objects
    // come and go without taking a group with them.
    trade.endpoint().subscribe("Global", QList<QByteArray>{"TradeQuery"});
    trade.endpoint().subscribe("screen", QList<QByteArray>{"TradeQuery"});
    axis.onChanged = [this](Orvex::IChartObject*) { ++changeCount; };
  }

  // The requests seen so far, parsed.
  std::vector<QJsonObject> requests() const {
    std::vector<QJsonObject> out;
    for (const auto& m : trade.messages())
      if (m.topic == "TradeQuery" && m.group == "Global") out.push_back(QJsonDocument::fromJson(m.msg).object());
    return out;
  }
  std::vector<QJsonObject> requestsOf(const char* cmd) const {
    std::vector<QJsonObject> out;
    for (const auto& r : requests())
      if (r.value("cmd").toString() == QLatin1String(cmd)) out.push_back(r);
    return out;
  }
  bool waitForRequests(const char* cmd, size_t n) const {
    return orvex::testing::waitUntil([&] { return requestsOf(cmd).size() >= n; });
  }
  // Publishes an answer; true once the object reported a change.
  bool answerChanges(const QByteArray& json, const QByteArray& group = "screen", const QByteArray& topic = "TradeQuery") {
    const int before = changes();
    trade.endpoint().sendMessage(group, topic, json);
    return orvex::testing::waitUntil([&] { return changes() > before; });
  }
  // Publishes a message that must change nothing (given a short while).
  void sendQuiet(const QByteArray& json, const QByteArray& group = "screen", const QByteArray& topic = "TradeQuery") {
    trade.endpoint().sendMessage(group, topic, json);
    orvex::testing::settle(150);
  }
  int changes() const { return changeCount; }

  orvex::testing::RecordingChartAxis axis;
  int changeCount = 0;
  orvex::testing::BusObserver trade{orvex::platform::applicationDirPath()};
};

}  // namespace marktest
