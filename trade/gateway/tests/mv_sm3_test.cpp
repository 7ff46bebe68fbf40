/*
 * Checks the SM3 digest, its HMAC and file forms and two hex helpers against published digests and
 * against OpenSSL, reached through testref. The digest helper wraps the one-shot call, while the
 * streaming tests drive a context through starts, any number of updates and finish, in that order.
 * Tests that use relative paths or cause logging first create a WorkDir. Since most inputs are
 * random, failures print the length that gave the mismatch.
 */
#include "trade/gateway/mv_sm3.h"

#include "trade/gateway/tests/openssl_reference.h"
#include "trade/gateway/tests/work_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace zocomm {
namespace {

using testref::Bytes;

Bytes digest(const Bytes& data) {
  Bytes out(32);
  mv2018_sm3(data.data(), static_cast<int>(data.size()), out.data());
  return out;
}

Bytes text(const char* s) { return Bytes(s, s + strlen(s)); }

TEST(Sm3, PublishedExamples) {
  EXPECT_EQ(testref::toHex(digest(text(""))),
            "1ab21d8355cfa17f8e61194831e81a8f22bec8c728fefb747ed035eb5082aa2b");
  EXPECT_EQ(testref::toHex(digest(text("abc"))),
            "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0");
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "abcd";
  EXPECT_EQ(testref::toHex(digest(text(sixteen.c_str()))),
            "debe9ff92275b8a138604889c18e5a4d6fdb70e5387e5765293dcba39c0c5732");
}

TEST(Sm3, PaddingBoundariesMatchOpenSsl) {
  // SM3 padding adds one marker byte and an 8-byte length, so 55 bytes just fill one 64-byte block
  // (55 + 1 + 8) and 56 spill into a second. 119 and 120 are the same edge one block later.
  for (size_t n : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u}) {
    Bytes data = testref::randomBytes(n);
    EXPECT_EQ(digest(data), testref::sm3(data)) << n;
  }
}

TEST(Sm3, PiecesOfAnySizeGiveTheOneShotDigest) {
  // The fixed seed repeats the same lengths and piece sizes on each run.
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    Bytes data = testref::randomBytes(rng() % 3000);
    mv2018_sm3_context_t ctx;
    mv2018_sm3_starts(&ctx);
    size_t at = 0;
    while (at < data.size()) {
      // Mix empty, block-aligned and odd pieces.
      size_t choice = rng() % 4;
      // Choice 1 gives 0, 64 or 128 bytes, choices 2 and 3 give 0 to 199; the clamp below stops
      // the last piece at the end of the data.
      size_t piece = choice == 0 ? 0 : choice == 1 ? 64 * (rng() % 3) : rng() % 200;
      piece = std::min(piece, data.size() - at);
      mv2018_sm3_update(&ctx, data.data() + at, static_cast<int>(piece));
      at += piece;
    }
    mv2018_sm3_update(&ctx, data.data(), 0);
    // Zero and negative lengths must leave the running digest as it was, or the comparison after
    // finish fails.
    mv2018_sm3_update(&ctx, data.data(), -5);
    Bytes out(32);
    mv2018_sm3_finish(&ctx, out.data());
    EXPECT_EQ(out, testref::sm3(data)) << data.size();
  }
}

TEST(Sm3, HmacMatchesOpenSslForEveryKeyLengthClass) {
  Bytes message = testref::randomBytes(300);
  // HMAC pads keys of up to one 64-byte block and hashes longer ones first, so 64 and 65 sit on
  // the two sides of that switch.
  for (size_t keyLength : {0u, 20u, 64u, 65u, 100u}) {
    Bytes key = testref::randomBytes(keyLength);
    Bytes out(32);
    mv2018_sm3_hmac(key.data(), static_cast<int>(key.size()), message.data(),
                    static_cast<int>(message.size()), out.data());
    EXPECT_EQ(out, testref::hmacSm3(key, message)) << keyLength;

    mv2018_sm3_context_t ctx;
    mv2018_sm3_hmac_starts(&ctx, key.data(), static_cast<int>(key.size()));
    // Neither 100 nor 200 is a multiple of 64, so a partial block has to be carried from one
    // update to the next.
    mv2018_sm3_hmac_update(&ctx, message.data(), 100);
    mv2018_sm3_hmac_update(&ctx, message.data() + 100, 200);
    Bytes streamed(32);
    mv2018_sm3_hmac_finish(&ctx, streamed.data());
    EXPECT_EQ(streamed, out) << keyLength;
  }
}

TEST(Sm3, FileDigestEqualsBufferDigest) {
  testref::WorkDir dir;
  Bytes data = testref::randomBytes(5000);
  FILE* f = fopen("blob.bin", "wb");
  ASSERT_TRUE(f);
  fwrite(data.data(), 1, data.size(), f);
  fclose(f);
  Bytes a(32), b(32);
  EXPECT_EQ(mv2018_sm3_file("blob.bin", a.data()), 0);
  EXPECT_EQ(mv2018_sm3_file_fopen("blob.bin", b.data()), 0);
  EXPECT_EQ(a, testref::sm3(data));
  EXPECT_EQ(b, a);
}

TEST(Sm3, MissingFileReportsOneAndLeavesOutputAlone) {
  testref::WorkDir dir;
  // The fill pattern makes a write to the output on the failure path visible.
  Bytes out(32, 0xAA);
  EXPECT_EQ(mv2018_sm3_file("no/such/file", out.data()), 1);
  EXPECT_EQ(mv2018_sm3_file_fopen("no/such/file", out.data()), 1);
  EXPECT_EQ(out, Bytes(32, 0xAA));
}

TEST(Sm3, Str2HexNeedsRoomForTheTerminator) {
  testref::WorkDir dir;  // the failure is logged under rts/mvlog
  const unsigned char bytes[3] = {0x00, 0xAB, 0x7F};
  char out[8];
  memset(out, 'x', sizeof out);
  // Three bytes take six digits and a terminator, so 7 is the smallest size that succeeds.
  EXPECT_EQ(mv2018_str2hex(bytes, 3, out, 7), 0);
  EXPECT_STREQ(out, "00ab7f");

  memset(out, 'x', sizeof out);
  EXPECT_EQ(mv2018_str2hex(bytes, 3, out, 6), -1);
  // Only the last byte of the out buffer was touched.
  EXPECT_EQ(std::string(out, 5), "xxxxx");
  EXPECT_EQ(out[5], '\0');
  EXPECT_EQ(out[6], 'x');
}

TEST(Sm3, HexDigitValues) {
  struct Case {
    // A character that is no hex digit gives 0, the same as '0', so the result alone cannot tell
    // bad input from a zero.
    char c;
    int value;
  } cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'A', 10}, {'f', 15}, {'F', 15}, {'g', 0}, {' ', 0}};
  for (const Case& c : cases) EXPECT_EQ(mv2018_hexchar2i(c.c), c.value) << c.c;
}

}  // namespace
}  // namespace zocomm
