#pragma once
// The configuration cache: every INI file named by "rts/conf/mv_conf_file.ini"
// loaded once into a fixed table of 8888 items in 28 files, looked up by
// (file name as given, section, key). Each loaded file keeps 88 spare items
// for values added later. Nothing is ever removed.
//
// Thread safety: every operation holds the cache lock while it reads or
// writes the tables, and a full reload holds it throughout. Pointers handed
// out point into the cache and are overwritten in place by reloads; a
// reader that may run beside a reload copies with MV_mvconf_copy instead.

#include <string>

namespace zocomm {

constexpr int kMvConfItems = 8888;
constexpr int kMvConfFiles = 28;
constexpr int kMvConfSpare = 88;
extern const char* const kMvConfListFile;  // "rts/conf/mv_conf_file.ini"

int MV_mvconf_init();
// 0, or -1; nothing (0) when the cache is already filled.
int MV_load_allconf();
// Entries stored (8888 when stopped at the table limit), or -1.
int MV_load_mvconf(const char* file);

// Pointer to the cached value or null; waits (bounded) while a full reload
// runs. An unknown file name takes one of the 28 file entries.
char* MV_mvconf(const char* file, const char* section, const char* key);
char* MV_mvconf_1(const char* file, const char* section, const char* key, int wait);
// Copies the value (zero-terminated) under the lock: 0; -1 absent or when
// it does not fit `size`.
int MV_mvconf_copy(const char* file, const char* section, const char* key, char* out, int size);
// Decimal value cut to its low 32 bits; 0 when absent, not a number or out
// of 64-bit range (then logged).
long MV_mvconf_long(const char* file, const char* section, const char* key);
// Section of the first entry whose key starts with `prefix` and whose value
// up to its first ':' equals `value`; null when none.
char* MV_mvconf_section(const char* file, const char* prefix, const char* value);

// The value copied under the lock; empty when absent or longer than 1023.
std::string MV_mvconf_text(const char* file, const char* section, const char* key);
// Overwrites the cached value in place, or adds it; 0, or -1 (no room).
int MV_put_mvconf(const char* file, const char* section, const char* key, const char* value);

// 0, or -1 when the file's range has no free item.
int MV_add_mvconf(const char* file, const char* section, const char* key, const char* value);
// Entries read from the file (updated in place or added), or -1.
int MV_reload_mvconf(const char* file);
int MV_reload_allconf();

int find_mvconf_file_index(const char* file);
// Empties the cache; tests only (the client never clears it).
void mvconfResetForTesting();
int find_mvconf_index();
int find_mvconf_index_for_add_runtime(const char* file);

}  // namespace zocomm
