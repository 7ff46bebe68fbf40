// The plug-in's entry: the kinds it creates, the refused ones, and the
// shipped library's export.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QLibrary>

#include <memory>

#include "quote/chart/chart_object.h"
#include "quote/chartmarks/bs_point.h"
#include "quote/chartmarks/entrust_point.h"
#include "quote/chartmarks/position_cost.h"
#include "testing/log_capture.h"
#include "testing/recording_chart_axis.h"

// Declared by hand with C linkage, so the name stays unmangled and is the same one the library
// test resolves. The signature must match the definition, since the linker does not compare
// parameters of C functions.
extern "C" Orvex::IChartObject* CreateChartObject(Orvex::IChartAxis& axis, const char* json);

namespace {

// The caller owns what the entry returns. A refused kind gives an empty pointer, which the tests
// compare with nullptr.
std::unique_ptr<Orvex::IChartObject> create(Orvex::IChartAxis& axis, const char* json) {
  return std::unique_ptr<Orvex::IChartObject>(CreateChartObject(axis, json));
}

TEST(CreateChartObject, KindsByType) {
  orvex::testing::RecordingChartAxis axis;
  // Type 1 gives a BSPoint, 0 a PositionCost and 2 an EntrustPoint. The casts check the concrete
  // class, because type() is 3 for all three.
  auto points = create(axis, R"({"type":1})");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->type(), 3);
  auto* bs = dynamic_cast<BSPoint*>(points.get());
  ASSERT_NE(bs, nullptr);
  // Without auto_refresh_time the interval is 10 seconds. The setting is in seconds and the
  // interval in milliseconds, so 5 becomes 5000.
  EXPECT_EQ(bs->refreshInterval(), 10000);
  auto faster = create(axis, R"({"type":1,"auto_refresh_time":5})");
  ASSERT_NE(dynamic_cast<BSPoint*>(faster.get()), nullptr);
  EXPECT_EQ(dynamic_cast<BSPoint*>(faster.get())->refreshInterval(), 5000);
  auto cost = create(axis, R"({"type":0,"auto_refresh_time":15,"title":"ignored"})");
  ASSERT_NE(dynamic_cast<PositionCost*>(cost.get()), nullptr);
  EXPECT_EQ(cost->type(), 3);
  EXPECT_EQ(dynamic_cast<PositionCost*>(cost.get())->refreshInterval(), 15000);
  // The call must not free the object: the unique_ptr still owns it and deletes it at the end of
  // the test.
  EXPECT_TRUE(cost->deleteObject());
  auto orders = create(axis, R"({"type":2,"auto_refresh_time":3})");
  auto* entrust = dynamic_cast<EntrustPoint*>(orders.get());
  ASSERT_NE(entrust, nullptr);
  EXPECT_EQ(orders->type(), 3);
  EXPECT_EQ(entrust->refreshInterval(), 3000);
  EXPECT_FALSE(entrust->refreshActive()) << "idle until the chart calculates";
}

TEST(CreateChartObject, UnknownKindsGiveNullAndTheCriticalLine) {
  orvex::testing::RecordingChartAxis axis;
  // Whole numbers outside the known kinds are logged as given, such as 3 or -2. A missing,
  // fractional or textual type and unreadable input are logged as -1.
  const struct {
    const char* json;
    const char* value;
  } cases[] = {{R"({"type":3})", "3"}, {R"({"type":-2})", "-2"}, {"{}", "-1"}, {"x", "-1"}, {R"({"type":"1"})", "-1"},
               {R"({"type":1.5})", "-1"}, {"[1]", "-1"}, {"", "-1"}, {nullptr, "-1"}};
  for (const auto& c : cases) {
    // A new capture per case, so a line logged by an earlier case cannot satisfy this one.
    orvex::testing::LogCapture log;
    EXPECT_EQ(create(axis, c.json), nullptr) << (c.json ? c.json : "null");
    const QString line = QStringLiteral("Unknown algorithmType in CreateChartObject(), algorithmType is : ") + c.value;
    EXPECT_TRUE(log.contains(QtCriticalMsg, line)) << (c.json ? c.json : "null");
  }
}

// The library of the application folder, as the chart binds it.
TEST(CreateChartObject, ShippedLibraryExportsTheEntry) {
  QLibrary library(QStringLiteral(CHARTMARKS_PATH));
  ASSERT_TRUE(library.load()) << library.errorString().toStdString();
  using Create = Orvex::IChartObject* (*)(Orvex::IChartAxis&, const char*);
  // The cast has to repeat the entry's exact signature; resolve() returns an untyped function
  // pointer and nothing checks it.
  const auto entry = reinterpret_cast<Create>(library.resolve("CreateChartObject"));
  ASSERT_NE(entry, nullptr);
  orvex::testing::RecordingChartAxis axis;
  std::unique_ptr<Orvex::IChartObject> object(entry(axis, R"({"type":1})"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->type(), 3);
  EXPECT_TRUE(object->deleteObject());
  // The object is released while the library is still loaded, as its destructor is code of that
  // library.
  object.reset();
  EXPECT_EQ(entry(axis, R"({"type":7})"), nullptr);
}

// Every entry of the shipped mark menu creates its kind or is the order
// marks' entry.
TEST(CreateChartObject, ShippedMenu) {
  QFile file(QStringLiteral(TRADE_OBJECT_JSON));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  ASSERT_TRUE(doc.isArray());
  QStringList titles;
  for (const QJsonValue& v : doc.array()) {
    const QJsonObject entry = v.toObject();
    // Each entry becomes title:type:seconds. A missing or non-numeric field shows as -1 and so
    // fails the comparison instead of passing as 0.
    titles << entry.value("title").toString() + ":" + QString::number(entry.value("param").toObject().value("type").toInt(-1)) +
                  ":" + QString::number(entry.value("param").toObject().value("auto_refresh_time").toInt(-1));
  }
  // The list is compared as a whole, so the order of the menu entries is fixed too.
  EXPECT_EQ(titles, (QStringList{QString::fromUtf8("买卖点:1:10"), QString::fromUtf8("持仓成本:0:10"),
                                 QString::fromUtf8("委托标记:2:10")}));
}

}  // namespace
