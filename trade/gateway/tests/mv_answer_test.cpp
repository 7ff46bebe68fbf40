// The answer side without a gateway: storage checks, assembly and its
// outputs, answer buffers, the asynchronous answer thread, the single-piece
// fetch, link choice and the link operations on prepared records, and the
// receive thread's wait.
#include "trade/gateway/mv_answer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_api.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_link_cipher.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_list.h"
#include "trade/gateway/mv_receiver.h"
#include "trade/gateway/mv_request.h"
#include "trade/gateway/mv_startup.h"
#include "trade/gateway/tests/link_fixture.h"

namespace zocomm {
namespace {

using Bytes = std::vector<unsigned char>;

// One tagged value of a frame, kept apart until frameOf packs it, so a test can change or drop
// single items first.
struct Item {
  unsigned char tag;
  Bytes value;
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Writes each word with its highest byte first: 0x01020304 becomes 01 02 03 04.
Bytes big(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t w : words)
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(w >> (8 * i)));
  return out;
}

// A deciphered frame: digest and outer item.
Bytes frameOf(const std::vector<Item>& items) {
  FrameBuilder frame;
  // EXPECT is used because ASSERT needs a function without a return value; a frame that could not
  // be built is still returned, and the test counts as failed.
  for (const Item& i : items) EXPECT_TRUE(frame.add(i.tag, i.value.data(), static_cast<int>(i.value.size())));
  EXPECT_GT(frame.finish(), 0);
  return Bytes(frame.frame(), frame.frame() + frame.length());
}

// Feeds deciphered frames straight into the answer storage in place of a gateway. Stored pieces
// wait in the registration's list until a receive call or the answer thread assembles them into an
// answer buffer.
class AnswerSide : public testref::LinkFixture {
 protected:
  void SetUp() override {
    writeConf(oneLink(""));
    startContext();
    st_mv2018_ctx& c = *p_mv2018_ctx;
    // The sizes must be set before init_mvlist, which builds the lists from them. The loops over 6
    // lists in this file depend on this count.
    c.list_count = 6;
    c.list_nodes = 888;
    c.list_size = 888000;
    ASSERT_EQ(init_mvlist(), 0);
    linkSlot = mv2018_new_mvthread();
    reg = mv2018_app_thd_login_with_mvlist();
    // The link must get slot 0 and the registration slot 1, because base() uses these numbers as
    // its defaults.
    ASSERT_EQ(linkSlot, 0);
    ASSERT_EQ(reg, 1);
    // Fewer polls keep the receives that are expected to find nothing short.
    gatewaySettings().answerPolls = 30;
  }
  // The message base as the gateway echoes it.
  Bytes base(uint32_t sequence, int onLink = 0, int forReg = 1) {
    // The seven words name both ends of the answer: words 1 and 2 carry the link's random number
    // and slot, word 3 the sequence, words 5 and 6 the registration's random number and slot. A
    // slot sits in the low half of its word, so registration 1 becomes 0x00070001. The random
    // numbers are read from the live records, since storage compares them.
    return big({7, link(onLink).own_rand.load(), static_cast<uint32_t>(onLink) | 7u << 16, sequence, 0,
                link(forReg).own_rand.load(), static_cast<uint32_t>(forReg) | 7u << 16});
  }
  // One piece of answer `sequence` (total bytes in F9).
  std::vector<Item> piece(uint32_t sequence, uint32_t total, const std::string& data, bool more = false) {
    // F9 carries the size of the whole answer, not of this piece. The message base stays first and
    // F9 second, because tests change them by index.
    std::vector<Item> items = {{0xE0, base(sequence)}, {0xF9, big({0, 0, total})}};
    if (more) items.push_back({0xE6, {1}});
    items.push_back({0xED, text(data)});
    return items;
  }
  int store(const std::vector<Item>& items) {
    Bytes f = frameOf(items);
    return mv2018_clt_save_ans_to_list(linkSlot, f.data(), static_cast<int>(f.size()));
  }
  mv2018_list_ctx_t* list() { return link(reg).list.load(); }
  unsigned buffersInUse() {
    unsigned n = 0;
    // Counts over all answer-buffer lists, so a buffer that was not given back is seen whichever
    // list lent it.
    for (unsigned i = 0; i < 6; ++i) n += mv2018_ctx_get_p_mv2018_list_ctx(i)->nodes_in_use;
    return n;
  }
  int linkSlot = -1, reg = -1;
};

// Each case starts from a valid piece and changes one thing, so the result can be put down to that
// change.
struct StoreCase {
  const char* name;
  std::function<void(std::vector<Item>&)> change;
  int result;
};

TEST_F(AnswerSide, StorageFilesOnlyAnswersNamingTheLinkAndALiveRegistration) {
  auto setWord = [](std::vector<Item>& items, int word, uint32_t v) {
    // Item 0 is the message base, and word n starts at byte 4n of it.
    Bytes b = big({v});
    std::copy(b.begin(), b.end(), items[0].value.begin() + 4 * word);
  };
  const StoreCase cases[] = {
      {"as sent", [](auto&) {}, 0},
      {"other link random", [&](auto& i) { setWord(i, 1, link(0).own_rand.load() + 1); }, -1},
      {"other link slot", [&](auto& i) { setWord(i, 2, 3 | 7u << 16); }, -1},
      {"other registration random", [&](auto& i) { setWord(i, 5, link(1).own_rand.load() ^ 1); }, -1},
      {"registration outside the table", [&](auto& i) { setWord(i, 6, 9); }, -1},
      {"no total", [](auto& i) { i.erase(i.begin() + 1); }, -1},
      {"no message base", [](auto& i) { i.erase(i.begin()); }, -1},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Item> items = piece(41, 4, "abcd");
    c.change(items);
    EXPECT_EQ(store(items), c.result);
    // A refused piece must leave nothing in the list; the return value alone would not show that.
    EXPECT_EQ(mv2018_mvlist_have_data(list()) > 0, c.result == 0);
    mv2018_list_data_head_t head{};
    // Empties the list, so that the next case's check does not count this case's piece.
    while (mv2018_mvlist_get_data_node_index(list(), &head, nullptr, nullptr, nullptr) == 0) {
    }
  }
  // A frame cut short, and a registration that was given back.
  Bytes f = frameOf(piece(41, 4, "abcd"));
  // The first length cuts into the items, the second leaves just the 32 digest bytes; both are
  // refused.
  EXPECT_EQ(mv2018_clt_save_ans_to_list(linkSlot, f.data(), static_cast<int>(f.size()) - 20), -1);
  EXPECT_EQ(mv2018_clt_save_ans_to_list(linkSlot, f.data(), 32), -1);
  // The random number and slot still match here, so it is the cleared in_use that makes the
  // storage refuse the answer.
  link(reg).in_use = 0;
  EXPECT_EQ(store(piece(41, 4, "abcd")), -1);
}

// With sequence 0 in the message base, the second word of F9 supplies it, here 77. The check gives
// 0 while the last stored piece has E6, and the total of 8 once the piece without it has arrived.
TEST_F(AnswerSide, TheSequenceComesFromF9WhenTheMessageBaseHasNoneAndE6HoldsTheAnswerBack) {
  std::vector<Item> first = piece(0, 8, "abcd", true);
  first[1].value = big({0, 77, 8});
  ASSERT_EQ(store(first), 0);
  uint32_t sequence = 77;
  EXPECT_EQ(mv2018_mvlist_msg_ok(list(), &sequence), 0) << "more pieces follow";
  std::vector<Item> last = piece(0, 8, "efgh");
  last[1].value = big({0, 77, 8});
  ASSERT_EQ(store(last), 0);
  EXPECT_EQ(mv2018_mvlist_msg_ok(list(), &sequence), 8);
  // Stands in for a request sent earlier: the receive call looks for the sequence noted at its
  // wait index, here 77 at index 2.
  link(reg).wait_slots[2] = 77;
  int length = 0;
  unsigned char* answer =
      mv2018_recv_answer_msg(reg, 2, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(answer)), "abcdefgh");
  EXPECT_EQ(length, 8);
  EXPECT_EQ(mv2018_mvlist_have_data(list()), 0) << "both pieces were taken out";
}

// A room of 4 takes three characters and the terminator, so "123456" becomes "123". The F0 text
// stops at five characters although its room of 87 would hold it whole.
TEST_F(AnswerSide, TextsAreCopiedWithinTheirRoomAndTheF0TextIsCutToFive) {
  std::vector<Item> items = piece(5, 3, "xyz");
  items.push_back({0xEF, text("123456")});
  items.push_back({0xE8, text("second text")});
  items.push_back({0xF0, text("ABCDEFG")});
  ASSERT_EQ(store(items), 0);
  link(reg).wait_slots[0] = 5;
  char ef[4], e8[64], f0[87];
  int length = 0;
  ASSERT_NE(mv2018_recv_answer_msg(reg, 0, 20, &length, ef, sizeof ef, e8, sizeof e8, f0, sizeof f0),
            nullptr);
  EXPECT_STREQ(ef, "123");
  EXPECT_STREQ(e8, "second text");
  EXPECT_STREQ(f0, "ABCDE");
}

// The count stays at one because each receive first returns the buffer lent by the one before. A
// caller must therefore be done with an answer before it asks for the next.
TEST_F(AnswerSide, EachReceiveGivesBackThePreviousAnswerBuffer) {
  for (uint32_t sequence : {11u, 12u, 13u}) {
    ASSERT_EQ(store(piece(sequence, 5, "hello")), 0);
    link(reg).wait_slots[0] = static_cast<int32_t>(sequence);
    int length = 0;
    ASSERT_NE(mv2018_recv_answer_msg(reg, 0, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0), nullptr);
    EXPECT_EQ(buffersInUse(), 1u) << sequence;
  }
  // An answer whose pieces fall short of its total gives nothing, and its
  // piece does not stay to block the list.
  ASSERT_EQ(store(piece(14, 900000, "far too short")), 0);
  link(reg).wait_slots[0] = 14;
  int length = 0;
  EXPECT_EQ(mv2018_recv_answer_msg(reg, 0, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(mv2018_mvlist_have_data(list()), 0);
}

// Answers as a gateway sends large ones: `count` pieces of about equal
// size, E6 on all but the last, the request's id in EF.
class LargeAnswers : public AnswerSide {
 protected:
  static std::string answerBytes(size_t total) {
    std::string bytes(total, '\0');
    // The letters shift by one more place every 4096 bytes, so pieces joined in the wrong order or
    // at the wrong offset are very unlikely to give the same text.
    for (size_t i = 0; i < total; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 4096) % 26);
    return bytes;
  }
  // Stores the pieces; the storage's results, all 0 when every frame was a valid answer.
  void storeInPieces(uint32_t sequence, const std::string& bytes, int count, const std::string& ef) {
    // Rounds up, so the given number of pieces is enough: 797,829 bytes in 14 pieces make 56,988
    // each and 56,985 for the last.
    const size_t chunk = (bytes.size() + size_t(count) - 1) / size_t(count);
    for (size_t at = 0; at < bytes.size(); at += chunk) {
      const bool last = at + chunk >= bytes.size();
      std::vector<Item> items = {{0xE0, base(sequence)}, {0xF9, big({0, sequence, uint32_t(bytes.size())})}};
      if (!last) items.push_back({0xE6, {1}});
      const std::string part = bytes.substr(at, chunk);
      items.push_back({0xED, Bytes(part.begin(), part.end())});
      items.push_back({0xEF, text(ef)});
      FrameBuilder frame;
      for (const Item& i : items)
        ASSERT_TRUE(frame.add(i.tag, i.value.data(), int(i.value.size()), kOuterCapacity));
      ASSERT_GT(frame.finish(), 0);
      ASSERT_EQ(mv2018_clt_save_ans_to_list(linkSlot, frame.frame(), frame.length()), 0);
    }
  }
  // Every answer-buffer list has lent out a buffer of `bytes` and had it
  // back while another registration still holds a small answer behind it,
  // as after a few ordinary answers: a list reclaims its low region only
  // once that reaches past half its area, so it stays up.
  void creepEveryList(uint32_t bytes) {
    // The order makes the state: a large buffer, a small one behind it, then the large one given
    // back. Giving back both would leave nothing to hold the low region up.
    for (unsigned i = 0; i < 6; ++i) {
      mv2018_list_ctx_t* buffers = mv2018_ctx_get_p_mv2018_list_ctx(i);
      mv2018_list_data_head_t head{};
      head.sno = 1;
      head.data_len = bytes;
      const int node = mv2018_mvlist_get_msgbuf_node_index(buffers, &head);
      // Index 0 is not accepted as a buffer here, only numbers above it.
      ASSERT_GT(node, 0);
      head.data_len = 100;
      ASSERT_GT(mv2018_mvlist_get_msgbuf_node_index(buffers, &head), 0) << "the one held elsewhere";
      mv2018_list_data_head_t give{};
      give.own_index = uint32_t(node);
      ASSERT_EQ(mv2018_mvlist_free_msgbuf_by_index(buffers, &give), 0);
      ASSERT_GT(buffers->low_top, bytes) << "the low region stays where the held buffer ended";
    }
  }
};

TEST_F(LargeAnswers, AreAssembledWholeWhereverTheBufferListsStand) {
  // With 40,000 of its 888,000 bytes below the held buffer, a list has less than 848,000 left:
  // 797,829 still fits and 853,629 does not. 40,000 is also well under half the area, so the low
  // region is not reclaimed.
  ASSERT_NO_FATAL_FAILURE(creepEveryList(40000));
  struct Case {
    size_t total;
    int pieces;
  };
  // 797,829 bytes still fit behind the lists' low regions; 853,629 bytes
  // (4,601 rows of underlying securities) do not, nor does anything
  // beyond a list's whole area.
  const Case cases[] = {{797829, 14}, {853629, 15}, {888000, 16}, {1500000, 27}, {5000000, 90}};
  uint32_t sequence = 100;
  for (const Case& c : cases) {
    // A new sequence for each answer keeps a leftover piece of one size from being taken for the
    // next.
    ++sequence;
    const std::string bytes = answerBytes(c.total);
    ASSERT_NO_FATAL_FAILURE(storeInPieces(sequence, bytes, c.pieces, std::to_string(sequence)));
    link(reg).wait_slots[0] = int32_t(sequence);
    int length = 0;
    char ef[32] = "";
    const unsigned char* answer =
        mv2018_recv_answer_msg(reg, 0, 20, &length, ef, sizeof ef, nullptr, 0, nullptr, 0);
    ASSERT_NE(answer, nullptr) << c.total << " bytes";
    EXPECT_EQ(length, int(c.total));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer), c.total), bytes) << c.total;
    // The byte after the answer belongs to the buffer too, so the room is one more than the
    // reported length.
    EXPECT_EQ(answer[c.total], 0) << "zero-terminated";
    EXPECT_STREQ(ef, std::to_string(sequence).c_str());
    EXPECT_EQ(mv2018_mvlist_have_data(list()), 0) << "every piece taken out";
  }
  // The last receive's buffer goes with the next one, heap or list.
  ASSERT_EQ(store(piece(200, 5, "small")), 0);
  link(reg).wait_slots[0] = 200;
  int length = 0;
  ASSERT_NE(mv2018_recv_answer_msg(reg, 0, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0), nullptr);
  // The small answer fits into a list again, so the heap buffer must have been released by this
  // receive and not kept beside it.
  EXPECT_TRUE(link(reg).held_heap.empty());
}

// The pieces are dropped while they are being stored, so the receive has no data to find. It still
// must not look like a plain timeout: null comes with kAnswerTooLarge as the length, and the
// report is used up by that one call.
TEST_F(LargeAnswers, PiecesBeyondTheRegistrationsListAreReportedAsTooLargeAndHoldNothingBack) {
  // 9,000,000 bytes in 160 pieces: more than the registration's list holds.
  const std::string bytes = answerBytes(9000000);
  ASSERT_NO_FATAL_FAILURE(storeInPieces(301, bytes, 160, "301"));
  EXPECT_EQ(mv2018_mvlist_have_data(list()), 0) << "the stored pieces were dropped";
  link(reg).wait_slots[0] = 301;
  int length = 0;
  EXPECT_EQ(mv2018_recv_answer_msg(reg, 0, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(length, kAnswerTooLarge);
  // Reported once; the answer after it comes as ever.
  ASSERT_EQ(store(piece(302, 4, "next")), 0);
  link(reg).wait_slots[0] = 302;
  length = 0;
  const unsigned char* next = mv2018_recv_answer_msg(reg, 0, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(next), size_t(length)), "next");
}

// Hands out one stored piece as it is, without waiting for the rest: five bytes of an announced
// ten come back with the more flag at 1. With nothing stored it gives null, length 0 and the code
// "0888".
TEST_F(AnswerSide, TheSinglePieceFetchKeepsItsPiece) {
  char e8[16] = "";
  // The start values are none of the expected results, so the checks show that the call wrote both
  // variables.
  int length = -3, more = -3;
  link(reg).wait_slots[1] = 9;
  EXPECT_EQ(mv2018_recv_answer_ex(reg, 1, 0, &length, &more, nullptr, e8, sizeof e8, nullptr), nullptr);
  EXPECT_STREQ(e8, "0888");
  EXPECT_EQ(length, 0);
  std::vector<Item> items = piece(9, 10, "first", true);
  items.push_back({0xE8, text("E8")});
  ASSERT_EQ(store(items), 0);
  const unsigned char* data =
      mv2018_recv_answer_ex(reg, 1, 1, &length, &more, nullptr, e8, sizeof e8, nullptr);
  ASSERT_NE(data, nullptr);
  // The length limits the copy; nothing here relies on a terminator behind a single piece.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)), "first");
  EXPECT_EQ(more, 1);
  EXPECT_STREQ(e8, "E8");
  // The next call gives the held piece back; an error piece gives -1.
  std::vector<Item> error = piece(9, 10, "x");
  error.push_back({0xE9, {1}});
  ASSERT_EQ(store(error), 0);
  EXPECT_EQ(mv2018_recv_answer_ex(reg, 1, 1, &length, &more, nullptr, e8, sizeof e8, nullptr), nullptr);
  // The length tells the two null results apart: 0 when nothing is there, -1 for a piece marked
  // with E9.
  EXPECT_EQ(length, -1);
}

// The asynchronous answer thread and the callback.
struct Delivered {
  // The callback runs on the answer thread while the test reads, so both sides take this lock. The
  // same index in the three vectors belongs to one delivery.
  std::mutex mutex;
  std::vector<std::string> ef, answers;
  std::vector<int> changed;
};
// Global because MV_set_async_ans_cb takes nothing but the function, which leaves no way to hand
// it an object of the test. It keeps its content between tests, so each one clears it first.
Delivered g_delivered;

int deliver(intptr_t, void* answer, int length, char* ef, int, char*, int, char*, int, int changed,
            void*) {
  std::lock_guard<std::mutex> lock(g_delivered.mutex);
  g_delivered.ef.emplace_back(ef);
  // The bytes are copied, since the buffer goes back once the next answer is taken. A negative
  // length would turn into a huge size here, so tests that expect such results use
  // deliverAnyLength.
  g_delivered.answers.emplace_back(static_cast<char*>(answer), static_cast<size_t>(length));
  g_delivered.changed.push_back(changed);
  return 0;
}

// As deliver, with an answer reported too large recorded as "too large"
// and an error answer as "error:" and its text.
int deliverAnyLength(intptr_t slot, void* answer, int length, char* ef, int efSize, char* e8, int e8Size,
                     char* f0, int f0Size, int changed, void* unused) {
  const bool tooLarge = length == kAnswerTooLarge && !answer;
  // Ordinary answers go on before the lock is taken: deliver locks the same mutex, and a
  // std::mutex must not be locked twice by one thread.
  if (!tooLarge && length != kErrorAnswer)
    return deliver(slot, answer, length, ef, efSize, e8, e8Size, f0, f0Size, changed, unused);
  std::lock_guard<std::mutex> lock(g_delivered.mutex);
  g_delivered.ef.emplace_back(ef);
  g_delivered.answers.emplace_back(tooLarge ? std::string("too large")
                                            : "error:" + std::string(answer ? static_cast<char*>(answer) : "(null)"));
  g_delivered.changed.push_back(changed);
  return 0;
}

// The answer thread of registration `reg` started with `callback`, the
// answers delivered before forgotten.
void startAnswerThread(int reg, mv2018_async_ans_cb callback) {
  {
    // Old deliveries are cleared before the thread starts, so none of its answers can be lost by
    // the clearing.
    std::lock_guard<std::mutex> lock(g_delivered.mutex);
    g_delivered.ef.clear();
    g_delivered.answers.clear();
    g_delivered.changed.clear();
  }
  st_mv2018_ctx& c = *p_mv2018_ctx;
  // The callback is in place before the thread runs, so the first answer already finds it.
  ASSERT_EQ(MV_set_async_ans_cb(callback), 0);
  ASSERT_EQ(pthread_create(&c.async, nullptr, mv2018_async_recv, mv2018_link(reg)), 0);
  // From here on stopAll joins the thread; without the flag it would still be running when the
  // context is reset.
  c.has_async = true;
}

size_t deliveredCount() {
  std::lock_guard<std::mutex> lock(g_delivered.mutex);
  return g_delivered.ef.size();
}

TEST_F(AnswerSide, TheAnswerThreadHandsEachAnswerOnceWithTheLinkChange) {
  {
    std::lock_guard<std::mutex> lock(g_delivered.mutex);
    g_delivered.ef.clear();
    g_delivered.answers.clear();
    g_delivered.changed.clear();
  }
  st_mv2018_ctx& c = *p_mv2018_ctx;
  ASSERT_EQ(MV_set_async_ans_cb(deliver), 0);
  // The changed sum is reported with the first answer only: the expected flags are 1 for "one" and
  // 0 for "two".
  c.ready_sum += 12345;  // a link became ready before any answer
  // The answer thread's registration is `reg` here.
  ASSERT_EQ(pthread_create(&c.async, nullptr, mv2018_async_recv, mv2018_link(reg)), 0);
  c.has_async = true;
  std::vector<Item> one = piece(41, 3, "one");
  one.push_back({0xEF, text("41")});
  std::vector<Item> two = piece(42, 3, "two");
  two.push_back({0xEF, text("42")});
  ASSERT_EQ(store(one), 0);
  ASSERT_EQ(store(two), 0);
  auto calls = [] {
    std::lock_guard<std::mutex> lock(g_delivered.mutex);
    return g_delivered.ef.size();
  };
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return calls() >= 2; }));
  // Waiting for two calls would not notice a third, so a short pause gives a repeated delivery
  // time to appear.
  orvex::testing::settle(50);
  // The lock ends with the test body, before the destructor joins the answer thread, which may
  // need it in its callback.
  std::lock_guard<std::mutex> lock(g_delivered.mutex);
  EXPECT_EQ(g_delivered.ef, (std::vector<std::string>{"41", "42"}));
  EXPECT_EQ(g_delivered.answers, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(g_delivered.changed, (std::vector<int>{1, 0}));
}

// An error answer ends its request at once: the answer thread hands on its
// text (in two pieces, or none) with its request's id, and the answers
// behind it come as ever; a synchronous wait gives null and -1 at once.
TEST_F(AnswerSide, AnErrorAnswerIsHandedOnAtOnceWithItsTextAndId) {
  ASSERT_NO_FATAL_FAILURE(startAnswerThread(reg, deliverAnyLength));
  const std::string refusal = R"({"code":-150,"msg":"refused"})";
  // The 29-byte text is split 10 and 19, and both pieces carry E9. They must still arrive as one
  // error, so the four stored frames make three deliveries.
  std::vector<Item> first = piece(61, uint32_t(refusal.size()), refusal.substr(0, 10), true);
  first.push_back({0xE9, {1}});
  first.push_back({0xEF, text("61")});
  std::vector<Item> second = piece(61, uint32_t(refusal.size()), refusal.substr(10));
  second.push_back({0xE9, {1}});
  second.push_back({0xEF, text("61")});
  // An error answer that announces bytes it never carries.
  std::vector<Item> bare = {{0xE0, base(62)}, {0xF9, big({0, 0, 5})}, {0xE9, {1}}, {0xEF, text("62")}};
  std::vector<Item> after = piece(63, 5, "after");
  after.push_back({0xEF, text("63")});
  for (const auto* items : {&first, &second, &bare, &after}) ASSERT_EQ(store(*items), 0);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return deliveredCount() >= 3; }));
  orvex::testing::settle(50);
  {
    std::lock_guard<std::mutex> lock(g_delivered.mutex);
    EXPECT_EQ(g_delivered.ef, (std::vector<std::string>{"61", "62", "63"}));
    EXPECT_EQ(g_delivered.answers, (std::vector<std::string>{"error:" + refusal, "error:", "after"}));
  }
  EXPECT_EQ(buffersInUse(), 1u) << "only the last answer's buffer is held";
}

TEST_F(AnswerSide, ASynchronousWaitEndsAtOnceOnAnErrorAnswer) {
  link(reg).wait_slots[0] = 71;
  std::vector<Item> error = piece(71, 4, "nope");
  error.push_back({0xE9, {1}});
  ASSERT_EQ(store(error), 0);
  // A hundred times the polls of SetUp, so that a wait which ignored the error would run on and
  // the elapsed time would show it.
  gatewaySettings().answerPolls = 3000;
  int length = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mv2018_recv_answer_msg(reg, 0, 20, &length, nullptr, 0, nullptr, 0, nullptr, 0), nullptr);
  // The text "nope" is not handed to a synchronous caller; null and -1 are what it gets.
  EXPECT_EQ(length, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Storage and delivery run at the same time here. The id 51 must be kept although the pieces are
// dropped, and the answer behind it must come whole; its 900,000 bytes exceed a list's 888,000.
TEST_F(LargeAnswers, TheAnswerThreadReportsAnAnswerTooLargeWithItsRequestsId) {
  ASSERT_NO_FATAL_FAILURE(startAnswerThread(reg, deliverAnyLength));
  ASSERT_NO_FATAL_FAILURE(storeInPieces(51, answerBytes(9000000), 160, "51"));
  ASSERT_NO_FATAL_FAILURE(storeInPieces(52, answerBytes(900000), 16, "52"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return deliveredCount() >= 2; })) << "both answers handed on";
  std::lock_guard<std::mutex> lock(g_delivered.mutex);
  EXPECT_EQ(g_delivered.ef, (std::vector<std::string>{"51", "52"}));
  EXPECT_EQ(g_delivered.answers[0], "too large");
  EXPECT_EQ(g_delivered.answers[1], answerBytes(900000));
}

// Link choice and link operations on prepared ready records.
class LinkTable : public AnswerSide {
 protected:
  // Fills in just the fields that the choice and the link operations read, with no connection
  // behind the record. Tests use slots from 2 up, since 0 and 1 belong to SetUp.
  void ready(int slot, const char* unit, int rtt, const char* ip = "127.0.0.1") {
    mv2018_net_thd_ctx_t& l = link(slot);
    l.in_use = 1;
    l.state = kLinkReady;
    snprintf(l.unit_id, sizeof l.unit_id, "%s", unit);
    snprintf(l.remote_ip, sizeof l.remote_ip, "%s", ip);
    l.rtt_ms = rtt;
  }
};

TEST_F(LinkTable, OfTwoReadyLinksTheSecondWinsOnlyWhenFaster) {
  ready(2, "DIVEZ", 40);
  ready(3, "DIVEZ", 40);
  ready(4, "DIVEZ", 1);
  // Equal times keep the earlier slot, 2. Slot 4 with 1 ms is never looked at, because the search
  // ends with the second ready link.
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", nullptr), 2);
  // At 41 ms slot 2 loses to slot 3 with 40.
  link(2).rtt_ms = 41;
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", nullptr), 3) << "later candidates are not compared";
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("RUZUR", "RTS", nullptr), -1);
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", "127.0.0.2"), -1);
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", "127.0.0.1"), 3);
  // The hot threshold limits the links a request may use.
  p_mv2018_ctx->net.hot = 3;
  // A threshold of 3 leaves slots 0 to 2, so slot 2 is chosen although slot 3 is faster.
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", nullptr), 2);
  link(2).state = kLinkKeysAgreed;
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", nullptr), -1);
}

TEST_F(LinkTable, AnAliasListServesEveryServiceItNames) {
  testref::ConfFiles files = oneLink("");
  files["mv2018_unit.ini"] = "[MULTI]\nUnitIDAlias=DIVEZ,RUZUR\n";
  // Replaces the configuration loaded in SetUp while the context and its slots stay as they are.
  writeConf(files);
  // The record carries the name MULTI, which no request asks for; the match comes from the alias
  // list in the unit file.
  ready(2, "MULTI", 10);
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("RUZUR", "RTS", nullptr), 2);
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("DIVEZ", "RTS", nullptr), 2);
  EXPECT_EQ(mv2018_find_resnd_clt_net_thd_idx("TA", "RTS", nullptr), -1);
}

// The result is the first matching slot plus one, 4 for slot 3, which leaves 0 for no link. The
// unit id is searched for inside the given text, so "RUZUR_DIVEZ" finds RUZUR, and an empty or
// null text accepts any ready link.
TEST_F(LinkTable, LinkChecksMatchUnitIdsInsideTheText) {
  EXPECT_EQ(MV_have_link_check(""), 0);
  ready(3, "RUZUR", 10, "10.0.0.5");
  ready(5, "RUZUR", 10, "10.0.0.77");
  EXPECT_EQ(MV_have_link_check(""), 4);
  EXPECT_EQ(MV_have_link_check(nullptr), 4);
  EXPECT_EQ(MV_have_link_check("DIVEZ"), 0);
  EXPECT_EQ(MV_have_link_check("RUZUR_DIVEZ"), 4);
  char ip[32] = "untouched";
  // No match also returns 0, so a caller learns of it only from the unchanged buffer.
  EXPECT_EQ(MV_get_remote_ip("DIVEZ", ip, sizeof ip), 0);
  EXPECT_STREQ(ip, "untouched");
  EXPECT_EQ(MV_get_remote_ip("RUZUR", ip, 9), -1) << "the last match wins and needs 10 bytes";
  EXPECT_EQ(MV_get_remote_ip("RUZUR", ip, 10), 0);
  EXPECT_STREQ(ip, "10.0.0.77");
  link(3).paused = 1;
  link(5).paused = 1;
  // Returns 0 even when no link matches, so the paused flags are checked to see what was resumed.
  EXPECT_EQ(MV_connect_all_connect("DIVEZ"), 0);
  EXPECT_EQ(link(3).paused.load(), 1);
  EXPECT_EQ(MV_connect_all_connect("RUZUR"), 0);
  EXPECT_EQ(link(3).paused.load(), 0);
  EXPECT_EQ(link(5).paused.load(), 0);
  EXPECT_EQ(MV_set_async_ans_cb(nullptr), -1);
}

// The receive thread.
class Receiver : public AnswerSide {
 protected:
  // Thread CPU time of the receive thread, in milliseconds.
  double cpuMs() {
    clockid_t clock;
    // The clock belongs to a running thread, so this must be called between startReceiver and
    // stopAll.
    EXPECT_EQ(pthread_getcpuclockid(p_mv2018_ctx->receiver, &clock), 0);
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  }
};

TEST_F(Receiver, WithoutSocketsItWaitsItsBoundAndStopsWhenWoken) {
  // The wait is far longer than the limit checked at the end, so a stop that had to sit it out
  // would fail the test.
  gatewaySettings().receiveWaitMs = 20000;
  startReceiver();
  // Lets the thread get through its start-up, whose CPU time would otherwise count as spinning.
  orvex::testing::settle(100);
  double before = cpuMs();
  orvex::testing::settle(400);
  // A spinning thread would use close to the whole 400 ms; a tenth of that is allowed.
  EXPECT_LT(cpuMs() - before, 40.0) << "no spinning";
  // Woken, it does not sit out its 20 seconds.
  auto t0 = std::chrono::steady_clock::now();
  stopAll();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(8000));
}

TEST_F(Receiver, ServesLinkSocketsNumberedAbove1023) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // The soft limit can be raised only up to the hard one, so a system with a lower hard limit
  // skips the test. The raised limit stays for the rest of the process.
  if (limit.rlim_max < 2048) GTEST_SKIP() << "descriptor limit " << limit.rlim_max;
  if (limit.rlim_cur < 2048) {
    limit.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  // Above 1023, the highest descriptor an fd_set of the usual size can hold, so a receive thread
  // built on select would fail here. dup2 keeps the non-blocking mode, which both numbers share.
  const int high = 1500;
  ASSERT_EQ(dup2(pair[0], high), high);
  ::close(pair[0]);
  mv2018_net_thd_ctx_t& l = link(linkSlot);
  for (int i = 0; i < 32; ++i) {
    // The three keys use separate value ranges, so one taken for another gives a wrong cipher
    // text.
    l.k1[i] = static_cast<unsigned char>(i);
    l.k2[i] = static_cast<unsigned char>(0x40 + i);
    l.r[i] = static_cast<unsigned char>(0x80 + i);
  }
  l.k1_len = l.k2_len = 32;
  l.peer_rand = 0x0A0B0C0D;
  l.kind = kLinkKindClient;
  l.state = kLinkReady;
  // Keys, state and socket are complete before the receive thread starts and reads the record.
  l.socket = high;
  startReceiver();
  // A ping from the gateway's side; the receive thread answers it.
  Bytes ping = frameOf({{0xF1, {5}}, {0xEC, {6}}});
  // Enciphers the ping in place with the link's own keys, so it must come after they are set; the
  // length stays the same.
  mv2018_net_thd_msgsmx_ex(linkSlot, 1, static_cast<unsigned>(ping.size()), ping.data(), ping.data());
  ASSERT_EQ(write(pair[1], ping.data(), ping.size()), static_cast<ssize_t>(ping.size()));
  unsigned char echo[64];
  // MSG_PEEK leaves the bytes in the socket, so each look sees what has gathered so far. A plain
  // read could take part of the reply and never reach 64.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return recv(pair[1], echo, sizeof echo, MSG_PEEK) == 64; }));
  EXPECT_GT(l.last_recv_ms.load(), 0);
  // The thread must have ended before its descriptors are closed. The link table goes as well, so
  // l may not be used after this call.
  stopAll();
  ::close(high);
  ::close(pair[1]);
}

}  // namespace
}  // namespace zocomm
