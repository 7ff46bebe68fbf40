// A stand-in of the outside password encoder "pelvox1": "mv_encode" answers
// "P", the byte count it was given, ":" and those bytes as upper-case hex
// (deterministic), so a test sees exactly what reached the encoder. The
// answer stays valid until the next call on the same thread.
#include <cstdio>
#include <string>

extern "C" __attribute__((visibility("default"))) const char* mv_encode(const char* input, int count) {
  static thread_local std::string answer;
  answer = "P" + std::to_string(count) + ":";
  for (int i = 0; input && i < count; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(input[i]));
    answer += hex;
  }
  return answer.c_str();
}
