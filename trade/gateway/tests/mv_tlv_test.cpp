/*
 * Exercises the mv2018 TLV builder, checks, searches and in-place edits on items built during the
 * test. item() wraps a value in one item and concat() joins finished items, so a container is made
 * by passing joined items back through item(). Some bytes are random, so the tests compare
 * relations, sizes or saved copies instead of whole fixed images.
 */
#include "trade/gateway/mv_tlv.h"

#include "trade/gateway/tests/openssl_reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zocomm {
namespace {

using testref::Bytes;

// The 64 spare bytes cover what the builder puts around the value. EXPECT_GT does not stop the
// test, so an error code becomes size 0 here; a negative one cast to size_t would ask for a huge
// vector.
Bytes item(unsigned char tag, const Bytes& value, bool container = false) {
  Bytes out(value.size() + 64);
  int n = mv2018_mk_tlv(out.data(), static_cast<int>(out.size()), &tag, 1, value.data(),
                        static_cast<int>(value.size()), container ? 1 : 0);
  EXPECT_GT(n, 0);
  out.resize(static_cast<size_t>(n > 0 ? n : 0));
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Tlv, PlainItemLayout) {
  Bytes it = item(0xE0, Bytes{0x41});
  ASSERT_EQ(it.size(), 7u);
  // This byte is random, so it is read back and byte 4 is compared with it shifted right by one.
  // The sum of a single value byte is that byte, hence 0x41 at both 5 and 6.
  unsigned char r = it[2];
  EXPECT_EQ(it[0], 0x10);
  EXPECT_EQ(it[1], 0xE0);
  EXPECT_GE(r, 1);
  EXPECT_EQ(it[3], 0x01);
  EXPECT_EQ(it[4], r >> 1);
  EXPECT_EQ(it[5], 0x41);
  EXPECT_EQ(it[6], 0x41);
  EXPECT_EQ(mv2018_tlv_check(it.data()), 1);
}

TEST(Tlv, LengthSizesFollowTheValueLength) {
  // The lengths sit on both sides of each step: 15, 4095 and 1048575 are the largest numbers of 4,
  // 12 and 20 bits, and one more costs another length byte.
  struct Case {
    int length;
    int lenlen;  // d + 1
  } cases[] = {{1, 2}, {15, 2}, {16, 3}, {4095, 3}, {4096, 4}, {1048575, 4}, {1048576, 5}};
  for (const Case& c : cases) {
    Bytes it = item(0x01, Bytes(static_cast<size_t>(c.length), 0x01));
    EXPECT_EQ(mv2018_tlv_get_lenlen(it.data()), c.lenlen) << c.length;
    EXPECT_EQ(mv2018_tlv_get_valuelen(it.data()), c.length) << c.length;
    EXPECT_EQ(mv2018_tlv_get_tlvlen(it.data()), static_cast<int>(it.size())) << c.length;
    EXPECT_EQ(mv2018_tlv_check(it.data()), 1) << c.length;
  }
}

TEST(Tlv, SumCoversTheFirst88Bytes) {
  Bytes value(100, 0);
  value[0] = 200;
  value[1] = 56;  // 256: two sum bytes
  Bytes it = item(0x02, value);
  EXPECT_EQ(mv2018_tlv_get_sumlen(it.data()), 2);
  EXPECT_EQ(mv2018_tlv_get_sum_value(it.data()), 256u);
  value[95] = 0xFF;  // past the 88th byte: same sum
  Bytes other = item(0x02, value);
  EXPECT_EQ(mv2018_tlv_get_sum_value(other.data()), 256u);

  Bytes damaged = it;
  // The value ends the item, so size minus 100 is its first byte. The flip turns 200 into 201, and
  // the sum 257 no longer agrees with the stored 256.
  damaged[damaged.size() - 100] ^= 1;  // first value byte
  EXPECT_EQ(mv2018_tlv_check(damaged.data()), 0);
}

TEST(Tlv, ContainerIsPaddedToSixteen) {
  Bytes it = item(0xF7, Bytes(26, 0), true);
  // Unpadded, the item would take 33 bytes: 7 before the value and 26 of value. 15 pad bytes bring
  // it to 48. Header 0x9F combines the container bit 0x80, tag size 1 in the next three bits and
  // the pad count 15 in the low four.
  ASSERT_EQ(it.size(), 48u);
  EXPECT_EQ(it[0], 0x9F);
  EXPECT_EQ(mv2018_tlv_get_pad16len(it.data()), 15);
  EXPECT_EQ(mv2018_tlv_check_rand_only(it.data()), 1);
}

TEST(Tlv, BuilderErrors) {
  unsigned char out[64];
  unsigned char tag[6] = {1, 2, 3, 4, 5, 6};
  unsigned char v[4] = {1, 2, 3, 4};
  // The finished item would take 10 bytes, yet 31 are refused: the builder wants room beyond the
  // final size.
  EXPECT_EQ(mv2018_mk_tlv(out, 31, tag, 1, v, 4, 0), -1);
  // A length near the int limit is refused, not wrapped past the capacity.
  EXPECT_EQ(mv2018_mk_tlv(out, 64, tag, 1, v, 0x7FFFFFF0, 0), -1);
  EXPECT_EQ(mv2018_mk_tlv(out, 64, tag, 1, v, 0, 0), -2);
  EXPECT_EQ(mv2018_mk_tlv(out, 64, tag, 0, v, 4, 0), -2);
  EXPECT_EQ(mv2018_mk_tlv(out, 64, tag, 1, nullptr, 4, 0), -2);
  EXPECT_EQ(mv2018_mk_tlv(out, 64, tag, 6, v, 4, 0), -3);
  // Five bytes is the longest tag accepted. The container needs 14 bytes, which padding rounds up
  // to the returned 16.
  EXPECT_EQ(mv2018_mk_tlv(out, 64, tag, 5, v, 4, 1), 16);
}

// Members are initialised in declaration order, so container must stay behind the three items it
// copies.
struct Three {
  Bytes a = item(0xE0, Bytes{'a', 'b', 'c'});
  Bytes b = item(0xE1, Bytes(40, 'x'));
  Bytes c = item(0xE2, Bytes{'z'});
  Bytes container = item(0xF7, concat({a, b, c}), true);
};

TEST(Tlv, ContainerOfThreeChecksAndSearches) {
  Three t;
  const tlv_t* it = t.container.data();
  EXPECT_EQ(mv2018_tlv_check(it), 3);
  EXPECT_EQ(mv2018_tlv_check_ex(it, static_cast<int>(t.container.size())), 3);
  EXPECT_EQ(mv2018_get_tlv_count(it), 3);
  EXPECT_EQ(Bytes(mv2018_get_tlv_by_sno(it, 2), mv2018_get_tlv_by_sno(it, 2) + t.b.size()), t.b);
  EXPECT_EQ(mv2018_get_tlv_by_sno(it, 4), nullptr);

  const unsigned char tag = 0xE2;
  int length = -1;
  const unsigned char* value = mv2018_tlv_get_value_by_tag(it, &tag, 1, &length);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(value[0], 'z');
  const unsigned char missing = 0xEE;
  EXPECT_EQ(mv2018_tlv_get_value_by_tag(it, &missing, 1, &length), nullptr);
  // A miss leaves the length output alone: this is still the 1 from the hit on 0xE2.
  EXPECT_EQ(length, 1);

  unsigned char tagOut[8];
  int tagSize = 0;
  value = mv2018_tlv_get_tagvalue_by_sno(it, tagOut, &tagSize, &length, 1);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(tagSize, 1);
  EXPECT_EQ(tagOut[0], 0xE0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(value), 3), "abc");
  EXPECT_EQ(mv2018_tlv_get_tagvalue_by_sno(it, tagOut, &tagSize, &length, 4), nullptr);
}

// A plain item has no nested items to walk, so the searches match its own tag and can return the
// item itself.
TEST(Tlv, PlainItemSearchComparesItself) {
  Bytes it = item(0xE0, Bytes{'q'});
  const unsigned char other = 0xE1, same = 0xE0;
  int length = 0;
  EXPECT_EQ(mv2018_tlv_get_value_by_tag(it.data(), &other, 1, &length), nullptr);
  EXPECT_NE(mv2018_tlv_get_value_by_tag(it.data(), &same, 1, &length), nullptr);
  EXPECT_EQ(mv2018_tlv_get_tlv_by_tag(it.data(), &same, 1), it.data());
}

TEST(Tlv, RemovingTheMiddleItemLeavesTheOuterTwo) {
  Three t;
  const unsigned char tag = 0xE1;
  // The container is rewritten in place and its new size returned: the nested items go from 65 to
  // 17 bytes, the container from 80 to 32. The vector keeps its old size, so later calls must go
  // by the returned length.
  int length = mv2018_tlv_remove_tlv_by_tag(t.container.data(), &tag, 1);
  ASSERT_GT(length, 0);
  EXPECT_EQ(length % 16, 0);
  EXPECT_EQ(mv2018_tlv_check_ex(t.container.data(), length), 2);
  const tlv_t* first = mv2018_get_tlv_by_sno(t.container.data(), 1);
  const tlv_t* second = mv2018_get_tlv_by_sno(t.container.data(), 2);
  EXPECT_EQ(Bytes(first, first + t.a.size()), t.a);
  EXPECT_EQ(Bytes(second, second + t.c.size()), t.c);
  EXPECT_EQ(mv2018_tlv_remove_tlv_by_tag(t.container.data(), &tag, 1), 0);
}

TEST(Tlv, RemovingTheOnlyItemLeavesTheContainerAlone) {
  Bytes only = item(0xE0, Bytes{'a'});
  Bytes container = item(0xF7, only, true);
  Bytes before = container;
  const unsigned char tag = 0xE0;
  // The result is the same 0 as for an absent tag, so it does not tell a caller which of the two
  // happened.
  EXPECT_EQ(mv2018_tlv_remove_tlv_by_tag(container.data(), &tag, 1), 0);
  EXPECT_EQ(container, before);
}

TEST(Tlv, MalformedContainersFailTheCheck) {
  Three t;
  // Nested lengths short of L: the last nested item is cut off.
  Bytes shortBody = item(0xF7, concat({t.a, t.b, Bytes(3, 0)}), true);
  EXPECT_EQ(mv2018_tlv_check(shortBody.data()), 0);
  // A buffer shorter than the item.
  EXPECT_EQ(mv2018_tlv_check_ex(t.container.data(), static_cast<int>(t.container.size()) - 1), 0);
  Bytes plain = item(0xE0, Bytes(30, 'p'));
  EXPECT_EQ(mv2018_tlv_check_ex(plain.data(), 10), 0);
  EXPECT_EQ(mv2018_tlv_check(nullptr), 0);
}

// A container whose value ends in a lone header byte claiming a 7-byte tag:
// the searches must stop there, not read the missing header behind the item.
TEST(Tlv, SearchesStopAtAHeaderCutOffByTheContainerEnd) {
  Bytes inner = item(0xE0, Bytes{'a'});
  Bytes container = item(0xF7, concat({inner, Bytes{0x70}}), true);
  // item() shrinks a larger vector, which keeps its capacity; a read past the end of container
  // itself could stay inside that allocation and go unnoticed.
  Bytes exact(container);  // the item is the whole heap block
  const unsigned char missing = 0xE5;
  int length = -7;
  EXPECT_EQ(mv2018_tlv_get_value_by_tag(exact.data(), &missing, 1, &length), nullptr);
  EXPECT_EQ(length, -7);
  unsigned char tag[8];
  int size = 0;
  EXPECT_EQ(mv2018_tlv_get_tagvalue_by_sno(exact.data(), tag, &size, &length, 2), nullptr);
  const unsigned char found = 0xE0;
  EXPECT_NE(mv2018_tlv_get_value_by_tag(exact.data(), &found, 1, &length), nullptr);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(mv2018_tlv_remove_tlv_by_tag(exact.data(), &missing, 1), 0);
}

TEST(Tlv, PaddingRuleIsCheckedOnlyByTheRandomCheck) {
  Three t;
  Bytes& container = t.container;
  int pad = mv2018_tlv_get_pad16len(container.data());
  ASSERT_GE(pad, 2);
  EXPECT_EQ(mv2018_tlv_check_rand_only(container.data()), 1);
  // The padding stands directly before the value, and the value ends the container, so both starts
  // are found by counting back from the end.
  size_t value = container.size() - static_cast<size_t>(mv2018_tlv_get_valuelen(container.data()));
  size_t padStart = value - static_cast<size_t>(pad);
  // The second pad byte has to equal the first shifted right by one; flipping the lowest bit of
  // that result breaks the rule whatever the random first byte is.
  container[padStart + 1] = static_cast<unsigned char>((container[padStart] >> 1) ^ 0x01);
  EXPECT_EQ(mv2018_tlv_check_rand_only(container.data()), 0);
  EXPECT_EQ(mv2018_tlv_check(container.data()), 3);
}

// A container flag set on an unpadded item: the rebuilt container, padded to
// sixteen, would outgrow the 42 bytes the old one held (48 bytes).
TEST(Tlv, RemovingNeverGrowsTheContainerPastItsOldLength) {
  Bytes a = item(0xE0, Bytes{'a'});
  Bytes b = item(0xE1, Bytes(19, 0xFF));  // two-byte sums, whatever the random bytes
  Bytes unpadded = item(0xF7, concat({a, b}));
  unpadded[0] |= 0x80;
  // The nested items take 7 and 27 bytes, with 8 in front of them. Without the first, 35 bytes
  // remain, which padding would lift to 48.
  ASSERT_EQ(unpadded.size(), 42u);
  ASSERT_EQ(mv2018_tlv_check_ex(unpadded.data(), 42), 2);
  Bytes exact(unpadded);  // no spare room behind the item
  const unsigned char tag = 0xE0;
  EXPECT_EQ(mv2018_tlv_remove_tlv_by_tag(exact.data(), &tag, 1), 0);
  EXPECT_EQ(exact, unpadded);
}

TEST(Tlv, AddAppendsBehindTheFirstItem) {
  Bytes first = item(0xE0, Bytes{'a'});
  Bytes second = item(0xE1, Bytes{'b', 'c'});
  Bytes buffer = first;
  buffer.resize(first.size() + second.size());
  // The end of the existing item comes from its own length, not from a parameter. 7 + 8 = 15 bytes
  // fit exactly, and 14 are refused.
  EXPECT_EQ(mv2018_tlv_add_tlv(buffer.data(), static_cast<int>(buffer.size()), second.data(), 0), 0);
  EXPECT_EQ(buffer, concat({first, second}));
  EXPECT_EQ(mv2018_tlv_add_tlv(buffer.data(), static_cast<int>(buffer.size()) - 1, second.data(), 0), -1);
}

}  // namespace
}  // namespace zocomm
