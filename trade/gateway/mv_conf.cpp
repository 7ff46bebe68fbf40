/*
 * Caches INI entries in one fixed item table that the files share, each with a range of positions
 * in it. Loading appends a file's entries and leaves spare room behind them; reloads and puts
 * overwrite items in place or take free ones within the file's range. Lookups go through withFile,
 * which finds the file's index and runs the search under g_lock. Functions ending in Locked expect
 * the caller to hold that lock, exclusively where they register or store. g_loading only makes
 * readers pause; the lock is what guards the tables.
 */
#include "trade/gateway/mv_conf.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_conf_parser.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace zocomm {

const char* const kMvConfListFile = "rts/conf/mv_conf_file.ini";

namespace {

// used = 0 marks a free item. Section and key hold 87 characters and a value 1023, each with its
// zero.
struct ConfItem {
  int32_t file_index;
  char section[88];
  char key[88];
  char value[1024];
  int32_t used;
};

struct ConfFile {
  char name[512];
  // The file's items lie in first..last, both included; last below first is an empty range.
  int32_t first;
  int32_t last;
  int32_t used;
};

// Loading stops once the count reaches 8799, so that the spare items still fit: 8799 + 88 = 8887
// of 8888.
constexpr int kStopCount = 8799;
constexpr int kMaxListed = 8760;

ConfItem g_items[kMvConfItems];
ConfFile g_files[kMvConfFiles];
// Positions given out by loading, spare ones included, not the number of used items. Atomic
// because MV_load_allconf also reads it without the lock.
std::atomic<int> g_itemCount{0};
std::atomic<int> g_loading{0};
std::shared_mutex g_lock;

void copyText(char* out, const char* text, size_t size) {
  strncpy(out, text, size - 1);
  out[size - 1] = '\0';
}

int fileIndexLocked(const char* file) {
  for (int i = 0; i < kMvConfFiles; ++i)
    if (g_files[i].used && strcmp(g_files[i].name, file) == 0) return i;
  return -1;
}

// A new file starts with the empty range 0..-1, so until loadLocked gives it a range, lookups find
// nothing and there is no place to store.
int registerFileLocked(const char* file) {
  int index = fileIndexLocked(file);
  if (index >= 0) return index;
  for (int i = 0; i < kMvConfFiles; ++i) {
    if (g_files[i].used) continue;
    copyText(g_files[i].name, file, sizeof g_files[i].name);
    g_files[i].first = 0;
    g_files[i].last = -1;
    g_files[i].used = 1;
    return i;
  }
  return -1;
}

// The file_index test matters because neighbouring ranges can share a position: the last of one
// file may be the first of the next.
ConfItem* findLocked(int fileIndex, const char* section, const char* key) {
  const ConfFile& f = g_files[fileIndex];
  for (int i = f.first; i <= f.last && i < kMvConfItems; ++i) {
    ConfItem& item = g_items[i];
    if (item.used && item.file_index == fileIndex && strcmp(item.section, section) == 0 &&
        strcmp(item.key, key) == 0)
      return &item;
  }
  return nullptr;
}

int freeItemInRangeLocked(int fileIndex) {
  const ConfFile& f = g_files[fileIndex];
  for (int i = f.first; i <= f.last && i < kMvConfItems; ++i) {
    if (g_items[i].used) continue;
    memset(&g_items[i], 0, sizeof g_items[i]);
    return i;
  }
  return -1;
}

int nextLoadPositionLocked() {
  // Starts at the last counted position and takes the first free item from there. After a first
  // file with 3 entries the count is 3 + 88 = 91, so the next file begins at 90.
  for (int i = g_itemCount == 0 ? 0 : g_itemCount - 1; i < kMvConfItems; ++i) {
    if (g_items[i].used) continue;
    memset(&g_items[i], 0, sizeof g_items[i]);
    return i;
  }
  return -1;
}

void storeItem(int position, int fileIndex, const char* section, const char* key, const char* value) {
  ConfItem& item = g_items[position];
  item.file_index = fileIndex;
  copyText(item.section, section, sizeof item.section);
  copyText(item.key, key, sizeof item.key);
  copyText(item.value, value, sizeof item.value);
  item.used = 1;
}

// Waits in the configured steps while a full reload runs, then goes on.
void waitForReload() {
  // Sleeps in 5 ms naps up to each step's limit and ends early when the flag drops.
  for (int ms : gatewaySettings().confReloadWaitsMs) {
    if (g_loading.load() == 0) return;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (g_loading.load() != 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Runs `body(fileIndex)` under the shared lock; unknown names are
// registered under the exclusive lock first.
template <typename Body>
auto withFile(const char* file, Body body) -> decltype(body(0)) {
  if (!file) return decltype(body(0))();
  {
    std::shared_lock<std::shared_mutex> lock(g_lock);
    int index = fileIndexLocked(file);
    if (index >= 0) return body(index);
  }
  std::unique_lock<std::shared_mutex> lock(g_lock);
  // Looks the name up again, as another thread may have registered it between the two locks.
  int index = registerFileLocked(file);
  return index >= 0 ? body(index) : decltype(body(0))();
}

// Appends entries without looking for an equal pair, so a pair listed twice takes two items and
// findLocked returns the earlier. The result is the number stored, 8888 when the table limit
// stopped it, or -1; after a read error the entries stored so far stay.
int loadLocked(const char* file) {
  if (!file || !*file) return -1;
  FILE* in = nullptr;
  if (S_OpenFile(file, "r", &in) != 0) return -1;
  int fileIndex = registerFileLocked(file);
  if (fileIndex < 0) {
    fclose(in);
    std::string text = "load config file:" + std::string(file) +
                       " error!may be have too many ini file in " + kMvConfListFile + "!";
    write_log("conf", __LINE__, "find_mvconf_file_index error %s\n", text.c_str());
    return -1;
  }
  int stored = 0;
  bool firstSet = false;
  const bool read = parseConfFile(in, [&](const char* section, const char* key, const char* value) {
    int position = nextLoadPositionLocked();
    if (position >= 0) {
      storeItem(position, fileIndex, section, key, value);
      if (!firstSet) g_files[fileIndex].first = position;
      firstSet = true;
      ++g_itemCount;
      ++stored;
    }
    // Forces the result above kMaxListed, which MV_load_allconf treats as an error.
    if (g_itemCount >= kStopCount) stored = kMvConfItems;
    return stored >= kMvConfItems ? ConfParseAction::Stop : ConfParseAction::Continue;
  });
  fclose(in);
  if (!read) write_log("conf", __LINE__, "read error in config file:%s\n", file);
  // With a first file of 3 entries last is 3 - 1 + 88 = 90. The count then grows by 88 too, which
  // keeps later files from starting among the spare items.
  int last = g_itemCount - 1 + kMvConfSpare;
  g_files[fileIndex].last = last < kMvConfItems - 1 ? last : kMvConfItems - 1;
  g_itemCount += kMvConfSpare;
  return read ? stored : -1;
}

// The file needs the range of an earlier loadLocked: known pairs are overwritten, new ones take
// its free items. Entries gone from the file keep their old values.
int reloadLocked(const char* file) {
  if (!file || !*file) return -1;
  FILE* in = nullptr;
  if (S_OpenFile(file, "r", &in) != 0) return -1;
  int fileIndex = registerFileLocked(file);
  if (fileIndex < 0) {
    fclose(in);
    return -1;
  }
  int count = 0;
  const bool read = parseConfFile(in, [&](const char* section, const char* key, const char* value) {
    if (ConfItem* item = findLocked(fileIndex, section, key)) {
      if (strncmp(item->value, value, sizeof item->value) != 0)
        copyText(item->value, value, sizeof item->value);
    } else {
      int position = freeItemInRangeLocked(fileIndex);
      if (position < 0) return ConfParseAction::SkipSection;
      storeItem(position, fileIndex, section, key, value);
    }
    return ++count >= kMvConfItems ? ConfParseAction::Stop : ConfParseAction::Continue;
  });
  fclose(in);
  if (!read) write_log("conf", __LINE__, "read error in config file:%s\n", file);
  return read ? count : -1;
}

std::string listedFileLocked(int n) {
  int listIndex = fileIndexLocked(kMvConfListFile);
  if (listIndex < 0) return {};
  // Names are listed under sections "0", "1" and so on, each with the key "filename".
  ConfItem* item = findLocked(listIndex, std::to_string(n).c_str(), "filename");
  if (!item) return {};
  return std::string(item->value, strnlen(item->value, 254));
}

void logTooMany(const char* file) {
  write_log("conf", __LINE__, "error %s\n",
            ("load config file:" + std::string(file) +
             " error!may be have too many item in config file!").c_str());
}

}  // namespace

int MV_mvconf_init() {
  std::unique_lock<std::shared_mutex> lock(g_lock);
  if (g_itemCount == 0) {
    memset(g_items, 0, sizeof g_items);
    memset(g_files, 0, sizeof g_files);
  }
  return 0;
}

int MV_load_allconf() {
  if (g_itemCount != 0) return 0;
  // Called before the lock is taken, because it takes g_lock itself and the mutex is not
  // recursive.
  MV_mvconf_init();
  std::unique_lock<std::shared_mutex> lock(g_lock);
  // Another thread may have filled the cache since the first test.
  if (g_itemCount != 0) return 0;
  int listed = loadLocked(kMvConfListFile);
  if (listed <= 0 || listed == kMvConfItems) {
    write_log("conf", __LINE__, "error %s\n",
              ("load config file:" + std::string(kMvConfListFile) + " " + std::to_string(listed) +
               " error!may be have too many item in config file!").c_str());
    return -1;
  }
  // listed counts the entries of the list file and is only an upper bound: the first missing
  // number ends the walk with 0.
  for (int n = 0; n < listed; ++n) {
    std::string name = listedFileLocked(n);
    if (name.empty()) return 0;
    int result = loadLocked(name.c_str());
    if (result < 0 || result > kMaxListed) {
      logTooMany(name.c_str());
      return -1;
    }
  }
  return 0;
}

int MV_load_mvconf(const char* file) {
  std::unique_lock<std::shared_mutex> lock(g_lock);
  return loadLocked(file);
}

char* MV_mvconf(const char* file, const char* section, const char* key) {
  return MV_mvconf_1(file, section, key, 1);
}

// wait = 0 skips the pause only; the lookup still takes the lock.
char* MV_mvconf_1(const char* file, const char* section, const char* key, int wait) {
  if (!section || !key) return nullptr;
  if (wait) waitForReload();
  return withFile(file, [&](int index) -> char* {
    ConfItem* item = findLocked(index, section, key);
    return item ? item->value : nullptr;
  });
}

int MV_mvconf_copy(const char* file, const char* section, const char* key, char* out, int size) {
  if (!section || !key || !out || size < 1) return -1;
  waitForReload();
  return withFile(file, [&](int index) -> int {
    ConfItem* item = findLocked(index, section, key);
    if (!item) return -1;
    size_t n = strnlen(item->value, sizeof item->value);
    // The zero needs room too: a value of 4 characters needs size 5.
    if (n >= static_cast<size_t>(size)) return -1;
    memcpy(out, item->value, n + 1);
    return 0;
  });
}

long MV_mvconf_long(const char* file, const char* section, const char* key) {
  char text[1024];
  if (MV_mvconf_copy(file, section, key, text, sizeof text) != 0) return 0;
  errno = 0;
  char* end = nullptr;
  long long v = strtoll(text, &end, 10);
  if (errno == ERANGE) {
    write_log("conf", __LINE__, "strtol error\n");
    return 0;
  }
  if (end == text) return 0;
  // Keeps the low 32 bits as a signed number: "4294967301" gives 5 and "2147483648" gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

char* MV_mvconf_section(const char* file, const char* prefix, const char* value) {
  if (!prefix || !value) return nullptr;
  waitForReload();
  size_t prefixLength = strlen(prefix);
  return withFile(file, [&](int index) -> char* {
    const ConfFile& f = g_files[index];
    for (int i = f.first; i <= f.last && i < kMvConfItems; ++i) {
      ConfItem& item = g_items[i];
      if (!item.used || item.file_index != index) continue;
      // The whole head has to match: "gw1:9000" is found by "gw1" but not by "gw".
      size_t head = strcspn(item.value, ":");
      if (head == strlen(value) && strncmp(item.value, value, head) == 0 &&
          strncmp(item.key, prefix, prefixLength) == 0)
        return item.section;
    }
    return nullptr;
  });
}

std::string MV_mvconf_text(const char* file, const char* section, const char* key) {
  char value[1024];
  if (MV_mvconf_copy(file, section, key, value, sizeof value) != 0) return {};
  return value;
}

int MV_put_mvconf(const char* file, const char* section, const char* key, const char* value) {
  if (!file || !section || !key || !value) return -1;
  std::unique_lock<std::shared_mutex> lock(g_lock);
  int index = registerFileLocked(file);
  if (index < 0) return -1;
  if (ConfItem* item = findLocked(index, section, key)) {
    copyText(item->value, value, sizeof item->value);
    return 0;
  }
  int position = freeItemInRangeLocked(index);
  if (position < 0) return -1;
  storeItem(position, index, section, key, value);
  return 0;
}

// Does not look for an existing pair, unlike MV_put_mvconf; for a pair present twice, findLocked
// returns the lower position.
int MV_add_mvconf(const char* file, const char* section, const char* key, const char* value) {
  if (!file || !section || !key || !value) return -1;
  std::unique_lock<std::shared_mutex> lock(g_lock);
  int index = registerFileLocked(file);
  if (index < 0) return -1;
  int position = freeItemInRangeLocked(index);
  if (position < 0) return -1;
  storeItem(position, index, section, key, value);
  return 0;
}

int MV_reload_mvconf(const char* file) {
  std::unique_lock<std::shared_mutex> lock(g_lock);
  return reloadLocked(file);
}

int MV_reload_allconf() {
  // Raised before the lock is asked for, so readers begin to pause while the reload still waits
  // for it.
  g_loading.fetch_add(1);
  std::unique_lock<std::shared_mutex> lock(g_lock);
  int result = 0;
  // The list comes first, so names added to it are seen in this same run.
  int listed = reloadLocked(kMvConfListFile);
  if (listed <= 0 || listed == kMvConfItems) {
    logTooMany(kMvConfListFile);
    result = -1;
  }
  for (int n = 0; result == 0 && n < listed; ++n) {
    std::string name = listedFileLocked(n);
    if (name.empty()) break;
    int count = reloadLocked(name.c_str());
    if (count < 0 || count > kMaxListed) {
      logTooMany(name.c_str());
      result = -1;
    }
  }
  g_loading.store(0);
  return result;
}

void mvconfResetForTesting() {
  std::unique_lock<std::shared_mutex> lock(g_lock);
  g_itemCount = 0;
  g_loading = 0;
  memset(g_items, 0, sizeof g_items);
  memset(g_files, 0, sizeof g_files);
}

// Registers an unknown name, hence the exclusive lock.
int find_mvconf_file_index(const char* file) {
  if (!file) return -1;
  std::unique_lock<std::shared_mutex> lock(g_lock);
  return registerFileLocked(file);
}

// Clears the item it finds but does not reserve it, so a second call gives the same position if
// nothing was stored between.
int find_mvconf_index() {
  std::unique_lock<std::shared_mutex> lock(g_lock);
  return nextLoadPositionLocked();
}

// An unknown name is registered on the way, and its empty range then gives -1.
int find_mvconf_index_for_add_runtime(const char* file) {
  if (!file) return -1;
  std::unique_lock<std::shared_mutex> lock(g_lock);
  int index = registerFileLocked(file);
  return index < 0 ? -1 : freeItemInRangeLocked(index);
}

}  // namespace zocomm
