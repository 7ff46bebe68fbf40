// The link cipher and key blocks beside OpenSSL, frames and their heads,
// slot allocation and the message base.
#include "trade/gateway/mv_link_cipher.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_link_exchange.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_smx.h"
#include "trade/gateway/mv_tlv.h"
#include "trade/gateway/tests/link_fixture.h"
#include "trade/gateway/tests/openssl_reference.h"

namespace zocomm {
namespace {

using testref::Bytes;

// Holds one slot with random secrets set by hand and no connection, so that key blocks and frames
// can be computed twice, by the gateway code and by testref, and compared. A test picks the key
// material by setting the slot's state before it calls the cipher.
class LinkCipher : public testref::LinkFixture {
 protected:
  void SetUp() override {
    writeConf(oneLink(""));
    startContext();
    slot = mv2018_new_mvthread();
    ASSERT_GE(slot, 0);
    Bytes k1 = testref::randomBytes(32), k2 = testref::randomBytes(32), r = testref::randomBytes(32);
    memcpy(link(slot).k1, k1.data(), 32);
    memcpy(link(slot).k2, k2.data(), 32);
    memcpy(link(slot).r, r.data(), 32);
    link(slot).k1_len = link(slot).k2_len = 32;
    // Odd and with the top bit set, so a missed halving shows: 0x80000003 >> 1 is 0x40000001. Both
    // randoms are halved before they are added, which keeps the sum within 32 bits.
    link(slot).peer_rand = 0x80000003u;
  }
  // The key block as the gateway computes it.
  Bytes expectedBlock(int32_t state) {
    mv2018_net_thd_ctx_t& l = link(slot);
    Bytes in;
    // Before keys are agreed the block comes from the CA's public key alone, as SM3(SM3(y) || x).
    // The slot's secrets are filled in here too, so a block that used them too early would differ.
    if (state == kLinkClosed || state == kLinkHelloSent) {
      in = testref::sm3(Bytes(identity.ca.y.begin(), identity.ca.y.end()));
      in.insert(in.end(), identity.ca.x.begin(), identity.ca.x.end());
      return testref::sm3(in);
    }
    in.assign(l.k1, l.k1 + 32);
    in.insert(in.end(), l.r, l.r + 32);
    in.insert(in.end(), l.k2, l.k2 + 32);
    if (state == kLinkReady) {
      uint32_t n = (l.own_rand.load() >> 1) + (l.peer_rand.load() >> 1);
      // Low byte first: n = 0x01020304 is appended as 04 03 02 01.
      for (int i = 0; i < 4; ++i) in.push_back(static_cast<unsigned char>(n >> (8 * i)));
    }
    return testref::sm3(in);
  }
  // The two IVs overlap: iv(0) is bytes 0 to 15 of the CA's x, iv(1) is bytes 1 to 16.
  Bytes iv(int from) { return Bytes(identity.ca.x.begin() + from, identity.ca.x.begin() + from + 16); }
  Bytes encipher(const Bytes& plain) {
    Bytes out(plain.size());
    mv2018_net_thd_msgsmx_ex(slot, 1, static_cast<unsigned>(plain.size()), plain.data(), out.data());
    return out;
  }
  int slot = -1;
};

TEST_F(LinkCipher, KeyBlockFollowsTheState) {
  for (int32_t state : {kLinkClosed, kLinkHelloSent, kLinkKeysAgreed, kLinkReady}) {
    link(slot).state = state;
    unsigned char block[32];
    mv2018_link_key_block(link(slot), block);
    EXPECT_EQ(Bytes(block, block + 32), expectedBlock(state)) << state;
  }
}

TEST_F(LinkCipher, FramesAreEncipheredWholeOrInHalves) {
  link(slot).state = kLinkReady;
  Bytes block = expectedBlock(kLinkReady);
  Bytes key1(block.begin(), block.begin() + 16), key2(block.begin() + 16, block.end());
  // Sizes on both sides of the split rule: 64 and 160 are not over 160, 176 is but leaves 16 when
  // divided by 32, so these go whole. 192 splits into 96 + 96 and 61888 into 30944 + 30944.
  for (size_t size : {size_t{64}, size_t{160}, size_t{176}, size_t{192}, size_t{61888}}) {
    SCOPED_TRACE(size);
    Bytes plain = testref::randomBytes(size);
    Bytes ours = encipher(plain);
    Bytes expected;
    if (size <= 160 || size % 32 != 0) {
      expected = testref::sm4Cbc(true, key1, iv(0), plain);
    } else {
      // The halves are separate CBC chains. The second starts afresh with the upper 16 bytes of
      // the key block and iv(1), not with the last cipher block of the first half.
      Bytes first(plain.begin(), plain.begin() + size / 2), second(plain.begin() + size / 2, plain.end());
      expected = testref::sm4Cbc(true, key1, iv(0), first);
      Bytes tail = testref::sm4Cbc(true, key2, iv(1), second);
      expected.insert(expected.end(), tail.begin(), tail.end());
    }
    EXPECT_EQ(ours, expected);
    Bytes back(size);
    mv2018_net_thd_msgsmx_ex(slot, 0, static_cast<unsigned>(size), ours.data(), back.data());
    EXPECT_EQ(back, plain);
    // The first 64 bytes decipher alone to the start of the whole.
    Bytes head(64);
    // A receiver has to read the head before it knows the frame's length. That works because the
    // smallest split frame, 192 bytes, has a first half of 96, so the head lies under key 1 and
    // iv(0) either way.
    mv2018_net_thd_msgsmx_ex(slot, 0, 64, ours.data(), head.data());
    EXPECT_EQ(head, Bytes(plain.begin(), plain.begin() + 64));
  }
}

TEST_F(LinkCipher, LeadingRemainderGoesThroughRc4) {
  link(slot).state = kLinkKeysAgreed;
  Bytes block = expectedBlock(kLinkKeysAgreed);
  Bytes key1(block.begin(), block.begin() + 16);
  // 37 = 5 + 2 * 16. The odd 5 bytes are taken from the front and go through RC4 under key 1; the
  // 32 bytes after them are plain CBC from iv(0).
  Bytes plain = testref::randomBytes(37);
  Bytes ours = encipher(plain);
  Bytes head = testref::rc4(key1, Bytes(plain.begin(), plain.begin() + 5));
  Bytes body = testref::sm4Cbc(true, key1, iv(0), Bytes(plain.begin() + 5, plain.end()));
  head.insert(head.end(), body.begin(), body.end());
  EXPECT_EQ(ours, head);
}

TEST_F(LinkCipher, SmallestFrameIsSixtyFourBytesAndReadsBack) {
  FrameBuilder frame;
  unsigned char f1 = 7, ec = 9;
  ASSERT_TRUE(frame.add(0xF1, &f1, 1));
  ASSERT_TRUE(frame.add(0xEC, &ec, 1));
  ASSERT_EQ(frame.finish(), 64);
  const unsigned char* outer = frame.frame() + 32;
  unsigned char digest[32];
  // A frame is a 32-byte SM3 digest followed by the outer item it covers. Two one-byte items fill
  // the outer item to 32 bytes, and the check returns 2 for them.
  mv2018_sm3(outer, 32, digest);
  EXPECT_EQ(memcmp(digest, frame.frame(), 32), 0);
  EXPECT_EQ(mv2018_tlv_check_ex(outer, 32), 2);

  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  link(slot).socket = pair[0];
  link(slot).state = kLinkReady;
  ASSERT_EQ(mv2018_snd_a_msg_ex(slot, frame.frame(), frame.length()), 0);
  // One slot plays both ends: it sent through pair[0] and now reads from pair[1]. Both directions
  // use the same key block, so no second slot is needed.
  link(slot).socket = pair[1];
  unsigned char head[64];
  int rest = -1;
  ASSERT_EQ(mv2018_recv_rand_head(slot, head, sizeof head, rest), 0);
  // The head already was the whole frame, so nothing is left to read. The next call still has to
  // hand back all 64 bytes.
  EXPECT_EQ(rest, 0);
  std::vector<unsigned char> plain;
  ASSERT_EQ(mv2018_read_frame_rest(slot, head, rest, kMessageFrameLimit, plain), 0);
  EXPECT_EQ(Bytes(plain.begin(), plain.end()), Bytes(frame.frame(), frame.frame() + 64));
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST_F(LinkCipher, HeadsThatCannotBeFramesAreRefused) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  link(slot).state = kLinkReady;
  struct Case {
    const char* name;
    unsigned char tag;
    int valueLength;
    bool damageRandom;
  } cases[] = {{"other tag", 0xF6, 20, false},
               {"random bytes", 0xF7, 20, true},
               {"too long", 0xF7, 61900, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> frame(32 + c.valueLength + 64);
    Bytes value = testref::randomBytes(static_cast<size_t>(c.valueLength));
    int n = mv2018_mk_tlv(frame.data() + 32, static_cast<int>(frame.size()) - 32, &c.tag, 1,
                          value.data(), c.valueLength, 1);
    ASSERT_GT(n, 0);
    if (c.damageRandom) frame[32 + 2] ^= 0x55;  // the tag random
    Bytes wire(64);
    // Just the head is enciphered and sent, and correctly so. The refusal must therefore come from
    // what the 64 deciphered bytes say, before the body is waited for.
    mv2018_net_thd_msgsmx_ex(slot, 1, 64, frame.data(), wire.data());
    ASSERT_EQ(write(pair[0], wire.data(), 64), 64);
    link(slot).socket = pair[1];
    unsigned char head[64];
    int rest = 0;
    EXPECT_EQ(mv2018_recv_rand_head(slot, head, sizeof head, rest), -1);
  }
  // A sender refuses a frame over 61888 bytes with nothing written.
  std::vector<unsigned char> big(61889, 1);
  link(slot).socket = pair[0];
  EXPECT_EQ(mv2018_snd_a_msg_ex(slot, big.data(), static_cast<int>(big.size())), -1);
  unsigned char probe;
  // An empty stream gives -1 here. It also shows that each refused head above was read off the
  // socket in full.
  EXPECT_EQ(recv(pair[1], &probe, 1, MSG_DONTWAIT), -1);
  link(slot).socket = 0;
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST_F(LinkCipher, CutNodeIdRecordIsRefusedWithoutReadingPastIt) {
  unsigned char record[kSmxItemCapacity];
  int n = mv2018_skey_sign_node_id(record, slot);
  // The real record must be longer than 64 bytes, or the fixed cuts of 8 and 3 below would not be
  // cuts well inside it.
  ASSERT_GT(n, 64);
  std::vector<unsigned char> image(identity.gatewayImage.begin(), identity.gatewayImage.end());
  image.push_back(0);
  for (int cut : {n / 2, 8, 3}) {
    SCOPED_TRACE(cut);
    FrameBuilder frame;
    ASSERT_TRUE(frame.add(0xE9, image.data(), static_cast<int>(image.size())));
    // EA comes last: a read past its value leaves the frame's buffer.
    ASSERT_TRUE(frame.add(0xEA, record, cut));
    ASSERT_GT(frame.finish(), 0);
    std::vector<unsigned char> plain(frame.frame(), frame.frame() + frame.length());
    // Drops spare capacity, so that the last item ends where the allocation ends and a memory
    // checker can see a read past it.
    plain.shrink_to_fit();
    EXPECT_EQ(mv2018_smx_check_answer(slot, plain), -438);
  }
}

TEST_F(LinkCipher, SlotsAreHandedOutUpToTheCountAndZeroFilled) {
  // SetUp took slot 0.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(mv2018_new_mvthread(), i);
  EXPECT_EQ(mv2018_new_mvthread(), -1) << "spare records are never handed out";
  EXPECT_EQ(mv2018_app_thd_login(), -1);
  EXPECT_EQ(logCount("mv2018_new_mvthread error i_ret_error:-1"), 1);
  // The slot is given back by hand with its state still ready. Handing it out again must clear
  // that leftover, set up a list and copy in the CA digest.
  link(3).socket = 0;
  link(3).state = kLinkReady;
  link(3).in_use = 0;
  EXPECT_EQ(mv2018_app_thd_login_with_mvlist(), 3);
  EXPECT_EQ(link(3).state.load(), kLinkClosed);
  EXPECT_NE(link(3).list, nullptr);
  EXPECT_EQ(memcmp(link(3).ca_y_digest, p_mv2018_ctx->ca_y_digest, 32), 0);
  EXPECT_NE(link(3).own_rand.load(), link(4).own_rand.load());
}

TEST_F(LinkCipher, MessageBaseCarriesBothLinks) {
  int other = mv2018_new_mvthread();
  // Puts the counter at its limit, so the next message base has to take the restart path; the
  // second call further down takes the ordinary one.
  link(slot).msg_counter = 88888888;
  mv2018_msgbase_t base;
  mv2018_msg_base_init(slot, other, &base);
  EXPECT_LT(base.sequence, 88888u) << "the counter restarts past 88888888";
  EXPECT_EQ(link(slot).msg_counter.load(), base.sequence);
  EXPECT_EQ(base.a_rand, link(slot).own_rand.load());
  EXPECT_EQ(base.b_rand, link(other).own_rand.load());
  // The slot number sits in the low 16 bits and the base's random above it: slot 1 with random 5
  // gives 0x00050001.
  EXPECT_EQ(base.a_slot, static_cast<uint32_t>(slot) | base.rand << 16);
  EXPECT_EQ(base.b_slot, static_cast<uint32_t>(other) | base.rand << 16);
  unsigned char bytes[28];
  mv2018_msgbase_bytes(base, bytes);
  // The sequence is written high byte first at offset 12. It is below 88888 here, so the shifted
  // bytes cannot overflow an int.
  EXPECT_EQ(bytes[12] << 24 | bytes[13] << 16 | bytes[14] << 8 | bytes[15],
            static_cast<int>(base.sequence));
  mv2018_msg_base_init(slot, other, &base);
  EXPECT_EQ(link(slot).msg_counter.load(), base.sequence);
}

}  // namespace
}  // namespace zocomm
