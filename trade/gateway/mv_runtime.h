#pragma once
// Small services of the gateway client: date and time texts, the packed
// clock value, random numbers, bit helpers, mutex wrappers, sleeping,
// process exit and the working-directory check at start-up.

#include <cstdint>
#include <ctime>
#include <pthread.h>

namespace zocomm {

// Date texts into caller buffers (local time of the settings clock).
void CurDate(char* out);   // YYYYMMDD
void CurTime(char* out);   // HH:MM:SS
void CDate(char* out);     // YYYY-MM-DD
void DateTime(char* out);  // YYYYMMDD HH:MM:SS
int now_wday();            // 0 = Sunday

// ((weekday + 1) * 10 + hour) * 10^7 + (minute + 10) * 10^5
//   + (second + 10) * 10^3 + milliseconds, of the current local time.
uint32_t mv2018_get_uint_hhnnn();
uint32_t mv2018_pack_clock(const struct tm& parts, int milliseconds);

// Cryptographically strong: 0 .. 2^31 - 1.
int mv2018_rand();
// Fills the buffer (whole 4-byte groups from one random word each, other
// bytes 1..255); 0, or -1 for a missing buffer.
int mv2018_rand_bytes(unsigned char* buffer, int length);

// Bits j..i of v moved down to bit 0; 0xFFFFFFFF when i < j or one is > 31.
uint32_t mv2018_get_int_bit_i_j(uint32_t v, uint32_t i, uint32_t j);
// v with bits j+1..i-1 cleared, ORed with x; 0xFFFFFFFF as above.
uint32_t mv2018_set_int_bit_i_j(uint32_t v, uint32_t i, uint32_t j, uint32_t x);
// Bit n of v, 255 when n > 31.
uint32_t mv2018_int_bit_n(uint32_t v, uint32_t n);
uint32_t int_bit_n(uint32_t v, uint32_t n);
// ORs `bit` into position n; 0, or -1 when bit > 1 or n > 31.
int mv2018_set_int_bit_n(uint32_t* v, uint32_t n, uint32_t bit);
int set_int_bit_n(uint32_t* v, uint32_t n, uint32_t bit);

// A plain, non-recursive mutex.
struct mv2018_mutex_t {
  pthread_mutex_t mutex;
};
int mv2018_lock_init(mv2018_mutex_t* lock, const char* name);
// 0; -1 missing mutex; -2 when the call fails (callers end the process).
int mv2018_lock_lock(mv2018_mutex_t* lock);
int mv2018_lock_unlock(mv2018_mutex_t* lock);
int mv2018_lock_free(mv2018_mutex_t* lock);

void mv2018_sleep_us(long microseconds);
// Sleeps the whole seconds contained in `microseconds`.
void s_sleep_us(long microseconds);

[[noreturn]] void mv2018_clean_exit();
[[noreturn]] void mv2018_clean_exit(int);
[[noreturn]] void mv2018_clean_exit_success();

// 0, or -22.
int get_current_wk_dir(char* buffer, int size);
// 0; -36 null or empty; -43 not a folder; -51 chdir failed.
int set_current_wk_dir(const char* path);
// Re-enters the working directory; 0, -70, -76.
int init_run_environment_path();
int mv2018_conf_ctx_init(const char* text);

}  // namespace zocomm
