/*
 * Puts one message list through appending, finding, taking out, reserving and expiring, and checks
 * its node and byte accounting on the way. Each test builds its list with make(), whose node count
 * and area size set the limits being tried, and TearDown deletes it. Messages are found by
 * sequence number, where several nodes may share one number and form the pieces of one answer. Age
 * is counted on a clock that reads now_, so a test moves time by assigning to it and then makes a
 * call that runs the expiry.
 */
#include "trade/gateway/mv_list.h"

#include "trade/gateway/gateway_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace zocomm {
namespace {

constexpr time_t kStart = 1700000000;

// One list with an injected clock.
class MessageList : public ::testing::Test {
 protected:
  // The clock reads now_ through this at each call, so later assignments take effect at once.
  void SetUp() override { gatewaySettings().clock = [this] { return now_; }; }
  void TearDown() override {
    if (lists_) {
      // Deleting releases what the list holds but not the record itself, which is freed
      // separately. NullAndDeletedLists has already deleted its list by then, so the call has to
      // bear being made twice.
      mv2018_delete_mvlist(lists_);
      free(lists_);
    }
    // Also drops the clock, which points into this fixture and must not outlive it.
    resetGatewaySettings();
  }

  mv2018_list_ctx_t* make(unsigned nodes, unsigned size) {
    EXPECT_EQ(mv2018_mvlist_ctx_init(&lists_, 1, nodes, size), 0);
    return lists_;
  }

  static mv2018_list_data_head_t head(uint32_t sno, uint32_t length, unsigned char more = 0,
                                      uint32_t total = 0, int32_t keep = 0) {
    mv2018_list_data_head_t h{};
    h.sno = sno;
    h.data_len = length;
    h.more = more;
    h.total_len = total;
    h.keep_count = keep;
    return h;
  }

  int append(uint32_t sno, const std::string& data, unsigned char more = 0, uint32_t total = 0,
             int32_t keep = 0) {
    mv2018_list_data_head_t h = head(sno, static_cast<uint32_t>(data.size()), more, total, keep);
    return mv2018_mvlist_append_data(lists_, &h, data.data());
  }

  bool holds(uint32_t sno) {
    // Passing an index but no buffer only looks the node up. NodesExpire138SecondsAfterTheirTime
    // relies on that: after holds(2) one node is still counted as in use.
    mv2018_list_data_head_t h = head(sno, 0);
    int index = 0;
    return mv2018_mvlist_get_data_node_index(lists_, &h, &index, nullptr, nullptr) == 0;
  }

  time_t now_ = kStart;
  mv2018_list_ctx_t* lists_ = nullptr;
};

TEST_F(MessageList, HoldsNodeCountMinusOneNodes) {
  make(888, 8888000);
  // One node fewer than asked for can be used. All messages carry the same number, so the limit is
  // on nodes and not on distinct numbers.
  for (int i = 0; i < 887; ++i) ASSERT_EQ(append(1, "x"), 0) << i;
  EXPECT_EQ(append(1, "x"), -3999);
  EXPECT_EQ(lists_->nodes_in_use, 887u);
}

// What a list can take does not depend on what it took before: once its
// last node goes, the whole area is there again. With a node left, the
// low region stays where that node ends.
TEST_F(MessageList, AnEmptiedListHasItsWholeAreaAgain) {
  make(888, 888000);
  ASSERT_EQ(append(1, std::string(40000, 'a')), 0);
  mv2018_list_data_head_t take = head(1, 0);
  char out[64];
  int size = sizeof out;
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &take, nullptr, out, &size), -2) << "too small: kept";
  // With no buffer and no index the node is released without being copied.
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &take, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lists_->low_top, 0u);
  // The largest length an empty area of 888000 bytes accepts; SliceLengthAndRoomRule shows one
  // byte more being refused. It fits only if the area is wholly free again.
  mv2018_list_data_head_t whole = head(2, 885784);
  EXPECT_EQ(mv2018_mvlist_mem_inuse_check(lists_, &whole), 0) << "853,629 bytes and more fit again";

  // A node behind the one that goes keeps the region up.
  ASSERT_EQ(append(3, std::string(40000, 'c')), 0);
  ASSERT_EQ(append(4, "held"), 0);
  take = head(3, 0);
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &take, nullptr, nullptr, nullptr), 0);
  EXPECT_GT(lists_->low_top, 40000u);
  EXPECT_EQ(mv2018_mvlist_mem_inuse_check(lists_, &whole), -1);
}

TEST_F(MessageList, SliceLengthAndRoomRule) {
  make(888, 888000);
  ASSERT_EQ(append(1, std::string(100, 'a')), 0);
  int first = mv2018_mvlist_have_data(lists_);
  // A slice is larger than its data: 100 bytes take 2232. As the first slice starts at the bottom
  // of the area, low_top ends at the same value.
  EXPECT_EQ(p_mvlistdata_head_by_index(lists_, first)->slice_len, 2232u);
  EXPECT_EQ(lists_->low_top, 2232u);

  // Starts over with an empty list, because the slice above would lower the largest length that
  // fits.
  mv2018_delete_mvlist(lists_);
  free(lists_);
  make(888, 888000);
  mv2018_list_data_head_t fits = head(1, 885784), over = head(1, 885785);
  EXPECT_EQ(mv2018_mvlist_mem_inuse_check(lists_, &fits), 0);
  EXPECT_EQ(mv2018_mvlist_mem_inuse_check(lists_, &over), -1);
  std::string big(885785, 'b');
  // The refused append comes first and must leave the list as it was, or the largest length could
  // not fit right after it.
  EXPECT_EQ(mv2018_mvlist_append_data(lists_, &over, big.data()), -3999);
  EXPECT_EQ(mv2018_mvlist_append_data(lists_, &fits, big.data()), 0);
}

TEST_F(MessageList, CompleteAnswerIsFoundBySequenceNumber) {
  make(16, 200000);
  ASSERT_EQ(append(8, "eight", 0, 5), 0);
  // The more flag says another piece follows. The total of 14 is the two 7-byte pieces together,
  // so the answer is not reported until the second one is in.
  ASSERT_EQ(append(7, "seven-a", 1, 14), 0);
  uint32_t sno = 7;
  EXPECT_EQ(mv2018_mvlist_msg_ok(lists_, &sno), 0);
  ASSERT_EQ(append(7, "seven-b", 0, 14), 0);
  EXPECT_EQ(mv2018_mvlist_msg_ok(lists_, &sno), 14);
  // Zero matches any number. Number 8 was appended first, so its 5 bytes are reported and any is
  // set to 8.
  uint32_t any = 0;
  EXPECT_EQ(mv2018_mvlist_msg_ok(lists_, &any), 5);
  EXPECT_EQ(any, 8u);
}

TEST_F(MessageList, TakingPiecesOutCopiesAndReleasesInOrder) {
  make(16, 200000);
  ASSERT_EQ(append(7, "first"), 0);
  ASSERT_EQ(append(7, "second"), 0);
  mv2018_list_data_head_t h = head(7, 0);
  char out[32] = {0};
  // Holds the buffer's room going in and the copied length coming out, so it has to be set again
  // before each call. 3 is less than the 5 bytes of "first".
  int size = 3;
  // Too small a buffer keeps the piece.
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &h, nullptr, out, &size), -2);
  EXPECT_EQ(lists_->nodes_in_use, 2u);
  size = sizeof out;
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &h, nullptr, out, &size), 0);
  EXPECT_EQ(std::string(out, static_cast<size_t>(size)), "first");
  size = sizeof out;
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &h, nullptr, out, &size), 0);
  EXPECT_EQ(std::string(out, static_cast<size_t>(size)), "second");
  EXPECT_EQ(mv2018_mvlist_get_data_node_index(lists_, &h, nullptr, out, &size), -1);
  EXPECT_EQ(mv2018_mvlist_have_data(lists_), 0);
  EXPECT_EQ(lists_->bytes_in_use, 0);
}

TEST_F(MessageList, BufferNodeReleaseChecksMarkTimeAndAge) {
  make(16, 200000);
  mv2018_list_data_head_t want = head(3, 500);
  // Reserves a node with room for 500 bytes, without data yet. The caller later releases it by
  // index, proving with mark and in_time that it still means the same node.
  int index = mv2018_mvlist_get_msgbuf_node_index(lists_, &want);
  ASSERT_GT(index, 0);
  const mv2018_list_data_head_t* node = p_mvlistdata_head_by_index(lists_, index);
  EXPECT_EQ(node->keep_count, 1);
  EXPECT_EQ(node->own_index, static_cast<uint32_t>(index));

  mv2018_list_data_head_t release{};
  release.own_index = static_cast<uint32_t>(index);
  release.mark = node->mark + 1;
  EXPECT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), -1);
  release.mark = node->mark;
  release.in_time = node->in_time + 1;
  EXPECT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), -1);
  release.in_time = 0;  // skips the time check
  // With the usual lifetime of 120 seconds a release is accepted up to 120 - 8 = 112 seconds, so
  // 113 is too late and 112 below still works.
  now_ = kStart + 113;  // older than lifetime - 8
  EXPECT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), -1);
  now_ = kStart + 112;
  release.mark = 0;     // skips the mark check
  EXPECT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), 0);
  EXPECT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), -1);  // already free
  // Indexes run from 0 to 15 in a list of 16 nodes, so 16 is the first one outside.
  release.own_index = 16;
  EXPECT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), -1);
}

TEST_F(MessageList, NodesExpire138SecondsAfterTheirTime) {
  // The expiry pass runs when a release finds the low region past half.
  make(16, 20000);
  ASSERT_EQ(append(1, std::string(100, 'o')), 0);
  ASSERT_EQ(append(2, std::string(100, 'k'), 0, 0, kMvListKeepForever), 0);
  // Reserves and releases a large node just to set off the expiry pass: its 7000 bytes push
  // low_top past half, which the assertion checks before the release.
  auto releaseBig = [&] {
    mv2018_list_data_head_t big = head(9, 7000);
    int index = mv2018_mvlist_get_msgbuf_node_index(lists_, &big);
    ASSERT_GT(index, 0);
    ASSERT_GT(lists_->low_top, lists_->half);
    mv2018_list_data_head_t release{};
    release.own_index = static_cast<uint32_t>(index);
    ASSERT_EQ(mv2018_mvlist_free_msgbuf_by_index(lists_, &release), 0);
  };
  // Nodes go once they are older than lifetime + 18 seconds: 120 + 18 = 138 still holds, 139 does
  // not.
  now_ = kStart + 138;
  releaseBig();
  EXPECT_TRUE(holds(1));
  now_ = kStart + 139;
  releaseBig();
  EXPECT_FALSE(holds(1));
  EXPECT_TRUE(holds(2));  // kept forever
  EXPECT_EQ(lists_->nodes_in_use, 1u);
}

// A length near 4 GiB must not wrap its slice length to a small one that
// fits below the live slices.
TEST_F(MessageList, HugeLengthFindsNoRoomInEitherRegion) {
  make(16, 20000);
  for (uint32_t sno = 1; sno <= 4; ++sno) ASSERT_EQ(append(sno, std::string(100, 's')), 0);
  ASSERT_EQ(append(5, std::string(7000, 'b')), 0);
  // Takes out the first three small nodes, which frees the space below the live slices. Nodes 4
  // and 5 stay, hence the count of 2 at the end.
  for (uint32_t sno = 1; sno <= 3; ++sno) {
    mv2018_list_data_head_t take = head(sno, 0);
    ASSERT_EQ(mv2018_mvlist_get_data_node_index(lists_, &take, nullptr, nullptr, nullptr), 0);
  }
  ASSERT_GT(lists_->high_bottom, lists_->quarter);  // the high region is open
  ASSERT_GT(lists_->low_top, lists_->half);
  mv2018_list_data_head_t fits = head(6, 100);
  EXPECT_EQ(mv2018_mvlist_mem_inuse_check(lists_, &fits), 0);

  // A 100-byte message adds 2132 bytes to its slice. Added to this length in 32 bits, that would
  // wrap to 1876, which would seem to fit.
  mv2018_list_data_head_t huge = head(7, 0xFFFFFF00u);
  EXPECT_EQ(mv2018_mvlist_mem_inuse_check(lists_, &huge), -1);
  EXPECT_EQ(mv2018_mvlist_get_msgbuf_node_index(lists_, &huge), -3999);
  // Far shorter than the length claimed, so the refusal has to come before any byte is copied.
  char data[16] = {0};
  EXPECT_EQ(mv2018_mvlist_append_data(lists_, &huge, data), -3999);
  EXPECT_EQ(lists_->nodes_in_use, 2u);
}

TEST_F(MessageList, LifetimeComesFromTheSettings) {
  gatewaySettings().listLifetimeSeconds = 10;
  make(16, 20000);
  ASSERT_EQ(append(1, "short"), 0);
  // The same 18 seconds on top of the configured lifetime: 10 + 18 = 28, so at 29 the node is
  // gone.
  now_ = kStart + 29;
  // Looking for the next message runs the expiry as well, without the low region having to be past
  // half.
  EXPECT_EQ(mv2018_mvlist_get_next_msg_start(lists_), 0);
  EXPECT_FALSE(holds(1));
  EXPECT_EQ(lists_->low_top, 0u);
}

TEST_F(MessageList, NullAndDeletedLists) {
  mv2018_list_data_head_t h = head(1, 1);
  uint32_t sno = 0;
  EXPECT_EQ(mv2018_mvlist_append_data(nullptr, &h, "x"), -9999);
  EXPECT_EQ(mv2018_mvlist_get_msgbuf_node_index(nullptr, &h), -199);
  EXPECT_EQ(mv2018_mvlist_msg_ok(nullptr, &sno), -9999);
  EXPECT_EQ(mv2018_mvlist_have_data(nullptr), -9999);
  EXPECT_EQ(mv2018_create_mvlist(nullptr), -9999);
  EXPECT_EQ(mv2018_delete_mvlist(nullptr), -9999);
  make(4, 10000);
  ASSERT_EQ(mv2018_delete_mvlist(lists_), 0);
  // A deleted list answers differently from a null one: the record is still there to be looked at,
  // so the codes are -3999 and not -9999.
  EXPECT_EQ(mv2018_mvlist_append_data(lists_, &h, "x"), -3999);
  EXPECT_EQ(mv2018_mvlist_msg_ok(lists_, &sno), -3999);
  EXPECT_EQ(p_mvlistdata_head_by_index(lists_, 0), nullptr);
}

}  // namespace
}  // namespace zocomm
