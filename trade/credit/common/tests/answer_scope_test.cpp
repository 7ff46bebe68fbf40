// How the pages take an answer: the handler's own copy of it, alive while
// the handler runs whatever happens to the delivered one; notices before
// follow-ups, in order, after the handler returned; calls of a context
// gone skipped; outside a handler at once; an answer handled inside
// another handler's waits for that one.
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "testing/fake_answer.h"
#include "trade/credit/common/answer_scope.h"

namespace {

using credit::After;
using orvex::testing::FakeListAnswer;

TEST(AnswerScope, TheHandlerWorksOnACopyThatOutlivesTheDeliveredAnswer) {
  auto delivered = std::make_unique<FakeListAnswer>(QList<FakeListAnswer::Row>{{{"ordersno", "800001"}}});
  QString seen;
  credit::handleAnswer(delivered.get(), [&](const QelmTrade::IResponse* copy) {
    EXPECT_NE(copy, delivered.get());
    delivered.reset();  // what a nested loop may do to the session's answer
    seen = QString::fromUtf8(copy->GetArrayStringField(0, "ordersno", ""));
  });
  EXPECT_EQ(seen, "800001");
  bool called = false;
  credit::handleAnswer(nullptr, [&](const QelmTrade::IResponse* copy) {
    called = true;
    EXPECT_EQ(copy, nullptr);
  });
  EXPECT_TRUE(called);
}

TEST(AnswerScope, PutOffWorkRunsAfterTheHandlerNoticesFirst) {
  const FakeListAnswer answer;
  QObject page;
  struct Case {
    const char* name;
    std::function<void(QStringList&, QObject*)> handler;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"notices before follow-ups, each in order",
       [](QStringList& log, QObject* page) {
         credit::later(page, [&log] { log << "query"; });
         credit::later(page, [&log] { log << "box"; }, After::Notice);
         credit::later(page, [&log] { log << "refresh"; });
         credit::later(page, [&log] { log << "second box"; }, After::Notice);
         log << "handler";
       },
       {"handler", "box", "second box", "query", "refresh"}},
      {"a call put off by a notice runs at once",
       [](QStringList& log, QObject* page) {
         credit::later(
             page, [&log, page] { credit::later(page, [&log] { log << "inner"; }); log << "box"; }, After::Notice);
         credit::later(page, [&log] { log << "query"; });
       },
       {"inner", "box", "query"}},
      {"an answer handled inside a handler waits for it",
       [](QStringList& log, QObject* page) {
         const FakeListAnswer kept;
         credit::handleAnswer(&kept, [&log, page](const QelmTrade::IResponse*) {
           credit::later(page, [&log] { log << "kept answer's box"; }, After::Notice);
           log << "kept answer";
         });
         credit::later(page, [&log] { log << "query"; });
         log << "handler";
       },
       {"kept answer", "handler", "kept answer's box", "query"}},
  };
  for (const Case& c : cases) {
    QStringList log;
    credit::handleAnswer(&answer, [&](const QelmTrade::IResponse*) {
      EXPECT_TRUE(credit::handlingAnswer());
      c.handler(log, &page);
    });
    EXPECT_FALSE(credit::handlingAnswer());
    EXPECT_EQ(log, c.expected) << c.name << ": " << log.join(", ").toStdString();
  }
}

TEST(AnswerScope, AContextGoneBeforeItsTurnIsSkippedAndOutsideAHandlerCallsRunAtOnce) {
  const FakeListAnswer answer;
  QStringList log;
  auto page = std::make_unique<QObject>();
  QObject* gone = page.get();
  credit::handleAnswer(&answer, [&](const QelmTrade::IResponse*) {
    // The box closes the page: its follow-up must not run on it.
    credit::later(gone, [&] { page.reset(); log << "box"; }, After::Notice);
    credit::later(gone, [&] { log << "query of the page gone"; });
  });
  EXPECT_EQ(log, QStringList{"box"});
  QObject other;
  credit::later(&other, [&] { log << "at once"; });
  EXPECT_EQ(log.last(), "at once");
  credit::later(nullptr, [&] { log << "no context"; });
  EXPECT_EQ(log.last(), "at once") << "a call without a context is dropped";
}

}  // namespace
