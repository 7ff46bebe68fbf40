#pragma once
// Stock keys, price decimals and the code-chain files of the market-data
// API, as plain functions.
//
// A code-chain file ("<home>/data/codechain_sz.dat", "codechain_sh.dat";
// also read by the credit pages) is an 8-byte version stamp followed by
// 120-byte security records in ascending order of their market+code text,
// little-endian, no padding. Records are zero-filled; a text fills its
// field without a NUL only when it is as long as the field.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace quorin {

#pragma pack(push, 1)
struct CodeChainRecord {
  char market[4];  // at most 3 characters
  char code[12];
  char name[32];  // UTF-8
  char engName[32];
  char engAbbr[32];
  uint64_t key;
};
#pragma pack(pop)
static_assert(sizeof(CodeChainRecord) == 120);
static_assert(offsetof(CodeChainRecord, code) == 4 && offsetof(CodeChainRecord, name) == 16 &&
              offsetof(CodeChainRecord, engName) == 48 && offsetof(CodeChainRecord, engAbbr) == 80 &&
              offsetof(CodeChainRecord, key) == 112);

constexpr std::size_t kCodeChainHeader = 8;
// Fewer records than this make a file incomplete: its stamp counts as 0.
constexpr std::size_t kCodeChainMinimum = 1000;

// hash = hash × seed + byte (the byte signed), modulo 2^32.
uint32_t GenHash(const char* text, std::size_t length, unsigned seed);
// The key of a market number and a code: the hashes of "<number><code>"
// (at most 99 characters) with seeds 131 (high half) and 31 (low half).
uint64_t stockKey(int16_t market, const std::string& code);
// Price decimals of a security.
int GetDecimal(const std::string& market, const std::string& code);

// Copies at most `width` bytes of `text` into a zero-filled field.
void copyField(char* field, std::size_t width, const std::string& text);
// The text of a field: up to its first NUL, at most `width` bytes.
std::string fieldText(const char* field, std::size_t width);

// Reads a code-chain file from its start: the stamp (0 for a file shorter
// than the header) and, for each whole record in order, its key and its
// market+code text. Returns the number of records read.
std::size_t readCodeChain(std::FILE* file, uint64_t& stamp,
                          const std::function<void(uint64_t key, const std::string& text)>& each);

// Writes `records` behind `stamp` into a new file in the folder of `path`,
// then renames it over `path`: a reader sees the old file or the new one,
// never a part. False, with `path` unchanged, when any step fails.
bool writeCodeChainFile(const std::string& path, uint64_t stamp, const std::vector<CodeChainRecord>& records);

}  // namespace quorin
