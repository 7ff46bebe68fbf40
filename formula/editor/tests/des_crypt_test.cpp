// The bit-array DES: round trips, key use, whole blocks and refusals. Its
// departures from FIPS 46 leave standard DES no reference for its output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formula/editor/des_crypt.h"

namespace {

std::vector<char> bytes(size_t n, int seed) {
  std::vector<char> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = char(i * 31 + seed);
  return out;
}

TEST(DesCrypt, RoundTripsWholeBlocks) {
  const char key[] = "k3y!";
  for (size_t n : {8u, 16u, 64u, 1024u}) {
    std::vector<char> in = bytes(n, 3), out(n), back(n);
    ASSERT_TRUE(DES_CRYPT(out.data(), in.data(), long(n), key, 4, false));
    EXPECT_NE(out, in);
    ASSERT_TRUE(DES_CRYPT(back.data(), out.data(), long(n), key, 4, true));
    EXPECT_EQ(back, in) << n;
  }
}

TEST(DesCrypt, ALengthIsRoundedUpToWholeBlocks) {
  std::vector<char> in = bytes(16, 9), out(16, 0), full(16, 0);
  ASSERT_TRUE(DES_CRYPT(out.data(), in.data(), 9, "key", 3, false));
  ASSERT_TRUE(DES_CRYPT(full.data(), in.data(), 16, "key", 3, false));
  EXPECT_EQ(out, full);
  // ECB: each block on its own.
  std::vector<char> second(8);
  ASSERT_TRUE(DES_CRYPT(second.data(), in.data() + 8, 8, "key", 3, false));
  EXPECT_TRUE(std::equal(second.begin(), second.end(), full.begin() + 8));
}

TEST(DesCrypt, OnlyTheFirstEightKeyBytesCount) {
  std::vector<char> in = bytes(8, 1), a(8), b(8), c(8), d(8);
  ASSERT_TRUE(DES_CRYPT(a.data(), in.data(), 8, "12345678AAAAAAAA", 16, false));
  ASSERT_TRUE(DES_CRYPT(b.data(), in.data(), 8, "12345678BBBBBBBB", 16, false));
  ASSERT_TRUE(DES_CRYPT(c.data(), in.data(), 8, "12345678", 8, false));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  ASSERT_TRUE(DES_CRYPT(d.data(), in.data(), 8, "12345679", 8, false));
  EXPECT_NE(a, d);
  // A short key is padded with zero bytes.
  const char padded[8] = {'a', 'b', 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(DES_CRYPT(c.data(), in.data(), 8, padded, 8, false));
  ASSERT_TRUE(DES_CRYPT(d.data(), in.data(), 8, "ab", 2, false));
  EXPECT_EQ(c, d);
}

TEST(DesCrypt, RefusesNullAndEmpty) {
  char in[8] = {}, out[8] = {};
  EXPECT_FALSE(DES_CRYPT(nullptr, in, 8, "k", 1, false));
  EXPECT_FALSE(DES_CRYPT(out, nullptr, 8, "k", 1, false));
  EXPECT_FALSE(DES_CRYPT(out, in, 8, nullptr, 1, false));
  EXPECT_FALSE(DES_CRYPT(out, in, 0, "k", 1, false));
  EXPECT_FALSE(DES_CRYPT(out, in, -5, "k", 1, true));
}

}  // namespace
