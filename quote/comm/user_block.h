#pragma once
// One named stock list of the local block store (a user block, the watch
// list 9002 or the pick result 9999) as the store hands it out. Name and key
// are UTF-8 copied with at most 32 bytes each, so a text of 32 bytes
// arrives without a terminating zero: read them with userBlockText.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvex {

struct UserBlock {
  int32_t id;
  char name[32];
  char key[32];  // a second unique text of the block, typed with the name
};
static_assert(sizeof(UserBlock) == 68 && offsetof(UserBlock, name) == 4 &&
                  offsetof(UserBlock, key) == 36,
              "UserBlock layout");

// The text of a 32-byte field, terminated or not.
template <std::size_t N>
QString userBlockText(const char (&field)[N]) {
  return QString::fromUtf8(field, int(strnlen(field, N)));
}

}  // namespace Orvex
