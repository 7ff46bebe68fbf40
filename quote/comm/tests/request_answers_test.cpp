// The answer slots of a quote request: ordering, foreign answers, empty
// answers and the time-out's empty answers.
#include <gtest/gtest.h>

#include "quote/comm/quote_request.h"
#include "quote/comm/tests/comm_test_support.h"

#include <cstring>

using namespace Orvex;

namespace {

// A request of three sub-requests of type 4031 and a response counter.
struct ThreeParts {
  ThreeParts() {
    for (int i = 0; i < 3; ++i) {
      const int16_t type = 4031;
      std::memcpy(request.addRequest(2 + i) + kRequestHeaderSize, &type, sizeof type);
    }
    // A connection to a lambda without a context object runs at once in the emitting thread, so
    // the counter is current when setAnswer() or expire() returns and no event loop is needed.
    QObject::connect(&request, &CQuoteRequest::response, [this] { ++responses; });
  }
  // An answer frame of `body` for sub-request `index`, as one buffer.
  QByteArray answer(uint32_t index, const QByteArray& body, uint32_t id = 0) const {
    // An `id` of 0 stands for the request's own, so this helper cannot send a frame whose id is 0.
    return commtest::frame(id ? id : request.requestId(), index, 4031, body).encode();
  }
  // Callers pass temporaries that are gone after the statement, and the tests read the bodies
  // later, so the request has to keep its own copy.
  void deliver(const QByteArray& frame) {
    request.setAnswer(reinterpret_cast<const tagAnsHeader*>(frame.constData()));
  }
  // For answered slots: an unanswered one has size 0, which would make the length negative.
  QByteArray body(int i) {
    return QByteArray(request.answer(i) + kAnswerHeaderSize, request.answerSize(i) - kAnswerHeaderSize);
  }

  CQuoteRequest request{0};
  int responses = 0;
};

TEST(RequestAnswers, AnsweredOutOfOrderRespondsOnceAfterTheLast) {
  ThreeParts t;
  t.deliver(t.answer(2, "two"));
  t.deliver(t.answer(0, "zero"));
  EXPECT_EQ(t.responses, 0);
  EXPECT_FALSE(t.request.canResponse());
  t.deliver(t.answer(1, "one"));
  EXPECT_EQ(t.responses, 1);
  EXPECT_TRUE(t.request.canResponse());
  EXPECT_EQ(t.body(0), "zero");
  EXPECT_EQ(t.body(1), "one");
  EXPECT_EQ(t.body(2), "two");
}

TEST(RequestAnswers, SlotsOutOfRangeAndUnanswered) {
  ThreeParts t;
  EXPECT_EQ(t.request.answer(3), nullptr);
  EXPECT_EQ(t.request.answer(-1), nullptr);
  // The sizes tell the states apart: -1 for no such slot, 0 for one still waiting, and at least
  // the header's size once answered. A waiting slot already has a non-null pointer, so the pointer
  // does not show that an answer came.
  EXPECT_EQ(t.request.answerSize(3), -1);
  ASSERT_NE(t.request.answer(0), nullptr);
  EXPECT_EQ(t.request.answerSize(0), 0);
}

TEST(RequestAnswers, ForeignIdsAndIndexesChangeNothing) {
  ThreeParts t;
  t.deliver(t.answer(0, "x", t.request.requestId() + 1));
  t.deliver(t.answer(3, "x"));
  // Converted to a signed int this index is -1, so a check against the upper end alone would let
  // it through.
  t.deliver(t.answer(0xFFFFFFFFu, "x"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.request.answerSize(i), 0) << i;
  EXPECT_EQ(t.responses, 0);

  CQuoteRequest empty(0);
  const QByteArray frame = commtest::frame(0, 0, 4031, "x").encode();
  empty.setAnswer(reinterpret_cast<const tagAnsHeader*>(frame.constData()));
  EXPECT_EQ(empty.answer(0), nullptr);
}

TEST(RequestAnswers, ARepeatedAnswerReplacesAndRespondsAgain) {
  ThreeParts t;
  for (uint32_t i = 0; i < 3; ++i) t.deliver(t.answer(i, "first"));
  t.deliver(t.answer(1, "second"));
  // The third answer completes the set and gives the first response; the repeat finds the set
  // still complete and gives the second.
  EXPECT_EQ(t.responses, 2);
  EXPECT_EQ(t.body(1), "second");
}

TEST(RequestAnswers, ExpiryGivesUnansweredSlotsEmptyAnswersOnce) {
  ThreeParts t;
  t.deliver(t.answer(1, "one"));
  // Returns whether a slot was filled. Slots 0 and 2 are filled together and give one response,
  // not one each.
  EXPECT_TRUE(t.request.expire());
  EXPECT_EQ(t.responses, 1);
  EXPECT_TRUE(t.request.canResponse());
  for (int i : {0, 2}) {
    // A header and nothing more: readers can treat it like any answer with an empty body. Its id,
    // index and type are those of the sub-request, so it can still be matched to what was asked.
    ASSERT_EQ(t.request.answerSize(i), kAnswerHeaderSize) << i;
    tagAnsHeader h;
    std::memcpy(&h, t.request.answer(i), sizeof h);
    EXPECT_EQ(+h.bodyLength, 0u);
    EXPECT_EQ(+h.rawLength, 0u);
    EXPECT_EQ(+h.requestId, t.request.requestId());
    EXPECT_EQ(+h.subIndex, uint32_t(i));
    EXPECT_EQ(+h.type, 4031);
  }
  EXPECT_EQ(t.body(1), "one");
  EXPECT_FALSE(t.request.expire());  // nothing left to fill
  EXPECT_EQ(t.responses, 1);
}

}  // namespace
