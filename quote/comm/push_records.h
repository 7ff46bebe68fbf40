#pragma once
// Records of pushed data: the level-2 trade tick with its stock and stream
// position, and the two parts of a pushed time-share packet. Packed
// little-endian, copied raw into signals and out of push packets.

#include <cstddef>
#include <cstdint>

namespace Orvex {

#pragma pack(push, 1)

// One level-2 trade (41 bytes).
struct TickDataB {
  int64_t time;  // QuoteTime
  double price;
  double volume;
  double value1;
  double value2;
  int8_t directionFlag;  // 0 buy, 1 sell, 3 shown as "P"
};

// A pushed trade: its stock, its index in that stock's stream of the day
// and the trade (53 bytes).
struct Push_TickB {
  int64_t stockKey;
  int32_t streamIndex;
  TickDataB tick;
};

// The request a pushed time-share packet answers (40 bytes).
struct combzst_req {
  int16_t type;
  int16_t market;  // the low byte is the market number
  char code[32];
  uint32_t requestId;
};

// The count of a pushed time-share packet; the coded minutes follow it.
struct combzst_ans {
  int16_t count;
  char reserved[2];
};

#pragma pack(pop)

static_assert(sizeof(TickDataB) == 41 && offsetof(TickDataB, price) == 8 && offsetof(TickDataB, volume) == 16 &&
                  offsetof(TickDataB, directionFlag) == 40,
              "TickDataB layout");
static_assert(sizeof(Push_TickB) == 53 && offsetof(Push_TickB, streamIndex) == 8 && offsetof(Push_TickB, tick) == 12,
              "Push_TickB layout");
static_assert(sizeof(combzst_req) == 40 && offsetof(combzst_req, market) == 2 && offsetof(combzst_req, code) == 4 &&
                  offsetof(combzst_req, requestId) == 36,
              "combzst_req layout");
static_assert(sizeof(combzst_ans) == 4, "combzst_ans layout");

}  // namespace Orvex
