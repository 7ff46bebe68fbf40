/*
 * Collects the small helpers the gateway client builds on. The date texts and the weekday come
 * from the settings clock, while the packed clock value reads the system time, because it needs
 * milliseconds. The random functions share one source, which ends the process when OpenSSL's
 * generator fails, so their callers get no error for that. The mutex and directory helpers report
 * failures as negative codes and leave the reaction to the caller.
 */
#include "trade/gateway/mv_runtime.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <openssl/rand.h>
#include <sys/time.h>
#include <unistd.h>

namespace zocomm {
namespace {

// Uses localtime_r with its own record, so threads do not overwrite each other's result.
struct tm localNow() {
  time_t now = gatewaySettings().clock();
  struct tm parts {};
  localtime_r(&now, &parts);
  return parts;
}

uint32_t randomWord() {
  uint32_t word = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&word), sizeof word) != 1) {
    // No entropy means no keys: the client cannot run safely.
    fprintf(stderr, "random generator failed\n");
    mv2018_clean_exit();
  }
  return word;
}

// The remainder 0 to 254 is moved up by one, so the byte cannot be zero: 254 gives 255, and 255
// gives 1.
unsigned char randomNonZeroByte() { return static_cast<unsigned char>(randomWord() % 255 + 1); }

}  // namespace

// Needs room for 9 bytes with the ending zero. The C library counts years from 1900 and months
// from 0, hence the two additions.
void CurDate(char* out) {
  struct tm t = localNow();
  sprintf(out, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

void CurTime(char* out) {
  struct tm t = localNow();
  sprintf(out, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

void CDate(char* out) {
  struct tm t = localNow();
  sprintf(out, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// The order matters: the blank replaces the ending zero of the date at index 8, and the time then
// ends the text. The buffer needs 18 bytes.
void DateTime(char* out) {
  CurDate(out);
  out[8] = ' ';
  CurTime(out + 9);
}

int now_wday() { return localNow().tm_wday; }

// Adding 10 to minutes and seconds keeps both two digits wide. Wednesday 14:05:09.123 gives (3 +
// 1) * 10 + 14 = 54, then 15, 19 and 123, so 541519123.
uint32_t mv2018_pack_clock(const struct tm& parts, int milliseconds) {
  uint32_t weekday = parts.tm_wday > 6 ? 0 : static_cast<uint32_t>(parts.tm_wday);
  return ((weekday + 1) * 10 + parts.tm_hour) * 10000000u + (parts.tm_min + 10) * 100000u +
         (parts.tm_sec + 10) * 1000u + static_cast<uint32_t>(milliseconds);
}

uint32_t mv2018_get_uint_hhnnn() {
  struct timeval now {};
  gettimeofday(&now, nullptr);
  struct tm parts {};
  localtime_r(&now.tv_sec, &parts);
  return mv2018_pack_clock(parts, static_cast<int>(now.tv_usec / 1000));
}

// Clearing the top bit keeps the int from being negative.
int mv2018_rand() { return static_cast<int>(randomWord() & 0x7FFFFFFFu); }

// For 10 bytes, two random words fill bytes 0 to 7, which may contain zeros, and bytes 8 and 9 are
// non-zero. A length of zero or less writes nothing and still returns 0.
int mv2018_rand_bytes(unsigned char* buffer, int length) {
  if (!buffer) return -1;
  if (length < 4) {
    for (int i = 0; i < length; ++i) buffer[i] = randomNonZeroByte();
    return 0;
  }
  int whole = length - length % 4;
  for (int i = 0; i < whole; i += 4) {
    uint32_t word = randomWord();
    memcpy(buffer + i, &word, 4);
  }
  for (int i = whole; i < length; ++i) buffer[i] = randomNonZeroByte();
  return 0;
}

// For v = 0xABCD, i = 11 and j = 4 the result is 0xBC. The error value equals a full-width read of
// all ones, so callers should keep the positions in range.
uint32_t mv2018_get_int_bit_i_j(uint32_t v, uint32_t i, uint32_t j) {
  if (i < j || i > 31 || j > 31) return 0xFFFFFFFFu;
  uint32_t width = i - j + 1;
  // Shifting a 32-bit value by 32 is undefined, so the full width has its own case.
  uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
  return (v >> j) & mask;
}

// Bits i and j themselves are kept. With v = 0xFF, i = 6 and j = 2, bits 3 to 5 are cleared,
// giving 0xC7. x is neither shifted nor masked: 0x18 then gives 0xDF.
uint32_t mv2018_set_int_bit_i_j(uint32_t v, uint32_t i, uint32_t j, uint32_t x) {
  if (i < j || i > 31 || j > 31) return 0xFFFFFFFFu;
  uint32_t low = j >= 31 ? 0xFFFFFFFFu : ((1u << (j + 1)) - 1);  // bits 0..j
  uint32_t high = ~((1u << i) - 1);                               // bits i..31
  return (v & (low | high)) | x;
}

uint32_t mv2018_int_bit_n(uint32_t v, uint32_t n) { return n > 31 ? 255u : (v >> n) & 1u; }
uint32_t int_bit_n(uint32_t v, uint32_t n) { return mv2018_int_bit_n(v, n); }

int mv2018_set_int_bit_n(uint32_t* v, uint32_t n, uint32_t bit) {
  if (!v || bit > 1 || n > 31) return -1;
  *v |= bit << n;
  return 0;
}
int set_int_bit_n(uint32_t* v, uint32_t n, uint32_t bit) { return mv2018_set_int_bit_n(v, n, bit); }

int mv2018_lock_init(mv2018_mutex_t* lock, const char*) {
  if (!lock) return -1;
  return pthread_mutex_init(&lock->mutex, nullptr) == 0 ? 0 : -2;
}

int mv2018_lock_lock(mv2018_mutex_t* lock) {
  if (!lock) return -1;
  return pthread_mutex_lock(&lock->mutex) == 0 ? 0 : -2;
}

int mv2018_lock_unlock(mv2018_mutex_t* lock) {
  if (!lock) return -1;
  return pthread_mutex_unlock(&lock->mutex) == 0 ? 0 : -2;
}

int mv2018_lock_free(mv2018_mutex_t* lock) {
  if (!lock) return -1;
  // The mutex must be unlocked and no longer in use by any thread, since destroying a locked one
  // is undefined.
  pthread_mutex_destroy(&lock->mutex);
  return 0;
}

void mv2018_sleep_us(long microseconds) {
  // The test keeps a negative value from turning into a huge unsigned wait.
  if (microseconds > 0) usleep(static_cast<useconds_t>(microseconds));
}

// The fraction is dropped: 2500000 sleeps two seconds, and anything below 1000000 returns at once.
void s_sleep_us(long microseconds) {
  long seconds = microseconds / 1000000;
  if (seconds > 0) sleep(static_cast<unsigned>(seconds));
}

void mv2018_clean_exit() { exit(1); }
void mv2018_clean_exit(int) { exit(1); }
void mv2018_clean_exit_success() { exit(0); }

int get_current_wk_dir(char* buffer, int size) {
  if (!buffer || size <= 0 || !getcwd(buffer, static_cast<size_t>(size))) return -22;
  return 0;
}

int set_current_wk_dir(const char* path) {
  if (!path || !*path) {
    write_log("environment_set", __LINE__, "the path :%s is error\n", path ? path : "");
    return -36;
  }
  // Opening the folder first tells a path that cannot be opened as a folder (-43) from a failing
  // chdir (-51).
  DIR* dir = opendir(path);
  if (!dir) {
    write_log("environment_set", __LINE__, "open path :%s is error\n", path);
    return -43;
  }
  closedir(dir);
  if (chdir(path) != 0) {
    write_log("environment_set", __LINE__, "chdir path :%s is error\n", path);
    return -51;
  }
  return 0;
}

int init_run_environment_path() {
  // Holds a path of up to 255 characters; a longer one makes getcwd fail and ends in -70.
  char path[256] = {0};
  int code = get_current_wk_dir(path, sizeof path);
  if (code != 0) {
    write_log("environment_set", __LINE__, "get current wk_dir error i_ret_error :%d\n", code);
    return -70;
  }
  code = set_current_wk_dir(path);
  if (code != 0) {
    write_log("environment_set", __LINE__, "set current wk dir error i_ret_error:%d\n", code);
    return -76;
  }
  return 0;
}

int mv2018_conf_ctx_init(const char*) { return 0; }

}  // namespace zocomm
