// A stand-in of the outside password encoder "DllEncode": "encode" writes
// "E" and the 32-bit FNV-1a hash of the input as 8 upper-case hex digits
// (9 characters, deterministic), or "E" alone for an empty input. Built
// with ENCODER_PADS_ANSWER it puts two blanks before and one after (12).
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" __attribute__((visibility("default"))) void encode(const char* input, char* output) {
  if (!input || !*input) {
    std::strcpy(output, "E");
    return;
  }
  uint32_t hash = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(input); *p; ++p)
    hash = (hash ^ *p) * 16777619u;
#ifdef ENCODER_PADS_ANSWER
  std::snprintf(output, 13, "  E%08X ", hash);
#else
  std::snprintf(output, 12, "E%08X", hash);
#endif
}
