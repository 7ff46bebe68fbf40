// Request objects: parameters, the request and body texts, getters of
// every kind, the answer they own and deliver, and the interface's
// virtual slots, which pages of other libraries call by position.
#include "trade/session/rts_request.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <QSignalSpy>
#include <QThread>

#include <cstring>

#include "testing/wait.h"
#include "trade/session/rts_response.h"

namespace {

// The designed writer's text of `value`, straight from jsoncpp.
std::string styled(const Json::Value& value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return Json::StyledWriter().write(value);
#pragma GCC diagnostic pop
}

// Itanium ABI: a pointer to a virtual member holds 1 + its byte offset in the vtable.
template <typename F>
std::ptrdiff_t slotOf(F f) {
  std::ptrdiff_t raw = 0;
  std::memcpy(&raw, &f, sizeof raw);
  return (raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

std::string text(const CRtsRequest& r) { return *static_cast<const std::string*>(r.GetRequest()); }

TEST(RtsRequest, ANewRequestIsEmptyAndDeletesItself) {
  CRtsRequest r;
  EXPECT_EQ(text(r), "");
  EXPECT_EQ(r.GetRequestBody(), "");
  EXPECT_EQ(r.GetResponse(), nullptr);
  EXPECT_TRUE(r.IsAutoDelete());
  EXPECT_EQ(r.SendTime(), 0);
  EXPECT_EQ(r.parent(), nullptr);
  EXPECT_EQ(r.thread(), QThread::currentThread());
  const char* d = "default";
  EXPECT_EQ(r.GetStringParam("missing", d), d) << "the default pointer itself";
  EXPECT_EQ(r.GetIntParam("missing", -3), -3);
  EXPECT_EQ(r.GetDoubleParam("missing", 2.5), 2.5);
  r.SetAutoDelete(false);
  EXPECT_FALSE(r.IsAutoDelete());
}

TEST(RtsRequest, HeaderParametersStayOutOfTheBody) {
  CRtsRequest r;
  r.SetParam("funcid", "410503", false);
  r.SetParam("synid", "7", true);
  r.SetParam("count", 200, false);
  EXPECT_EQ(r.GetRequestBody(), "funcid=410503&count=200&");
  Json::Value expected;
  expected["count"] = 200;
  expected["funcid"] = "410503";
  expected["synid"] = "7";
  EXPECT_EQ(text(r), styled(expected));
  EXPECT_EQ(text(r), "{\n   \"count\" : 200,\n   \"funcid\" : \"410503\",\n   \"synid\" : \"7\"\n}\n");

  r.SetParam("x", 1.5, false);
  EXPECT_EQ(r.GetRequestBody(), "funcid=410503&count=200&x=1.500000&");
  EXPECT_EQ(r.GetDoubleParam("x", 0), 1.5);
  EXPECT_EQ(r.GetIntParam("count", 0), 200);
  EXPECT_STREQ(r.GetStringParam("funcid", ""), "410503");
}

TEST(RtsRequest, ASecondValueReplacesTheMemberAndAddsABodyPiece) {
  CRtsRequest r;
  r.SetParam("a", 1, false);
  r.SetParam("a", 2, false);
  EXPECT_EQ(r.GetRequestBody(), "a=1&a=2&");
  EXPECT_EQ(r.GetIntParam("a", 0), 2);
  Json::Value parsed;
  ASSERT_TRUE(Json::Reader().parse(text(r), parsed));
  EXPECT_EQ(parsed.size(), 1u);
  // A text parameter set again: the pointer handed out before is stale,
  // the new one reads the new value.
  r.SetParam("s", "first", true);
  r.SetParam("s", "second", true);
  EXPECT_STREQ(r.GetStringParam("s", nullptr), "second");
  r.SetParam("n", static_cast<const char*>(nullptr), false);
  EXPECT_STREQ(r.GetStringParam("n", "d"), "");
}

TEST(RtsRequest, MapsTravelAsTheStyledTextOfTheirObject) {
  CRtsRequest r;
  r.SetParam("empty", std::map<std::string, std::string>{}, false);
  EXPECT_STREQ(r.GetStringParam("empty", nullptr), "{}\n");
  EXPECT_EQ(r.GetRequestBody(), "empty={}\n&");
  r.SetParam("m", std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}}, true);
  Json::Value inner;
  inner["a"] = "1";
  inner["b"] = "2";
  EXPECT_EQ(r.GetStringParam("m", ""), styled(inner));
  EXPECT_EQ(r.GetRequestBody(), "empty={}\n&") << "header: body unchanged";
}

TEST(RtsRequest, GettersOfAnotherKindGiveTheDefault) {
  CRtsRequest r;
  r.SetParam("text", "12", false);
  r.SetParam("int", 12, false);
  r.SetParam("real", 1.25, false);
  const char* d = "d";
  EXPECT_EQ(r.GetIntParam("text", -1), -1);
  EXPECT_EQ(r.GetDoubleParam("text", -1), -1);
  EXPECT_EQ(r.GetStringParam("int", d), d);
  EXPECT_EQ(r.GetIntParam("real", -1), -1);
  EXPECT_EQ(r.GetDoubleParam("int", -1), 12.0) << "an integer is a number";
}

TEST(RtsRequest, TheAnswerIsDeliveredOwnedAndDeletedWithTheRequest) {
  auto* r = new CRtsRequest;
  QelmTrade::IRequest* asInterface = qobject_cast<QelmTrade::IRequest*>(r);
  ASSERT_EQ(asInterface, r);
  const QelmTrade::IResponse* seen = nullptr;
  QObject::connect(r, &QelmTrade::IRequest::OnResponse,
                   [&](const QelmTrade::IResponse* rsp) { seen = rsp; });
  auto* answer = new CRtsResponse(R"({"code":0,"msg":"ok","data":[]})", R"({"type":1})");
  r->SetResponse(answer);
  EXPECT_EQ(seen, answer);
  EXPECT_EQ(r->GetResponse(), answer);
  std::unique_ptr<QelmTrade::IResponse> kept(answer->clone());
  delete r;  // deletes the answer (ASan reports a leak or a double free otherwise)
  EXPECT_TRUE(kept->success());
  EXPECT_STREQ(kept->errmsg(), "ok");
}

TEST(RtsRequest, AnAnswerSetOnAnotherThreadReachesReceiversQueued) {
  CRtsRequest r;
  QObject receiver;
  QThread* deliveredOn = nullptr;
  const QelmTrade::IResponse* seen = nullptr;
  QObject::connect(&r, &QelmTrade::IRequest::OnResponse, &receiver,
                   [&](const QelmTrade::IResponse* rsp) {
                     deliveredOn = QThread::currentThread();
                     seen = rsp;
                   });
  std::unique_ptr<QThread> sender(QThread::create([&] {
    r.SetResponse(new CRtsResponse(R"({"code":0})", R"({"type":1})"));
  }));
  sender->start();
  ASSERT_TRUE(sender->wait(5000));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return seen != nullptr; }));
  EXPECT_EQ(deliveredOn, QThread::currentThread());
  EXPECT_EQ(seen, r.GetResponse());
}

TEST(RtsRequest, SendTimeIsTheSteadyClock) {
  CRtsRequest r;
  const auto before = std::chrono::steady_clock::now().time_since_epoch();
  r.MarkSendTime();
  const auto after = std::chrono::steady_clock::now().time_since_epoch();
  EXPECT_GE(r.SendTime(), std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
  EXPECT_LE(r.SendTime(), std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
}

TEST(TradeInterface, VirtualSlotsKeepTheirDesignedPositions) {
  using QelmTrade::IRequest;
  using QelmTrade::IResponse;
  EXPECT_EQ(slotOf(&IRequest::IsAutoDelete), 12);
  EXPECT_EQ(slotOf(&IRequest::GetResponse), 15);
  EXPECT_EQ(slotOf(static_cast<void (IRequest::*)(const char*, int, bool)>(&IRequest::SetParam)), 16);
  EXPECT_EQ(slotOf(static_cast<void (IRequest::*)(const char*, const char*, bool)>(&IRequest::SetParam)),
            19);
  EXPECT_EQ(slotOf(&IRequest::GetStringParam), 22);
  EXPECT_EQ(slotOf(&IResponse::clone), 2);
  EXPECT_EQ(slotOf(&IResponse::syn), 9);
  EXPECT_EQ(slotOf(&IResponse::GetStringChildSize), 16);
  EXPECT_EQ(slotOf(&IResponse::GetArraySize), 22);
  EXPECT_EQ(slotOf(&IResponse::GetArrayStringField), 25);
  // One signal, the request's own meta-object.
  const QMetaObject& meta = IRequest::staticMetaObject;
  EXPECT_EQ(meta.methodCount() - meta.methodOffset(), 1);
  EXPECT_EQ(meta.method(meta.methodOffset()).methodSignature(),
            QByteArray("OnResponse(const QelmTrade::IResponse*)"));
  CRtsRequest r;
  EXPECT_EQ(r.metaObject(), &IRequest::staticMetaObject);
}

}  // namespace
