#pragma once
// Every function id the credit pages send, for the tables that give each
// one an answer of a kind (an error, a time-out).

#include <cstddef>

namespace orvex::testing {

inline constexpr const char* kCreditPageFuncids[] = {
    "11360031", "11360032", "11360033", "410224", "410225", "410338", "410410", "410427", "410523", "410601",
    "410605",   "410606",   "410608",   "410609", "411511", "411513", "411518", "411519", "411520", "411521",
    "420410",   "420411",   "420413",   "420414", "420415", "420417", "420419", "420421", "420433", "420434",
    "420435",   "420502",   "420503",   "420510", "420512", "420516", "420530", "420618", "420619", "420620",
    "420625",   "420902",   "420903",   "420911", "420913", "420920", "420921", "420923", "420924", "420928"};
inline constexpr std::size_t kCreditPageFuncidCount = sizeof kCreditPageFuncids / sizeof kCreditPageFuncids[0];

}  // namespace orvex::testing
