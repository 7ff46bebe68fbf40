// Folder registry, loading of container folders and value lookup.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_runtime.h"
#include "trade/gateway/mv_sm3.h"

namespace zocomm {

// Process-wide registry (see the header for its threading rule).
unsigned char uc_gcfg_dir_name[kGcfgDirSlots][88];
// A negative count means that the registry has not been used since start or reset; the first
// mv2018_gcfg_add_dir_name then clears it. Names are registered first, mv2018_gcfg_load_init loads
// the containers of each named folder into the array slot of the same number, and lookups go from
// folder to container to INI file to row. Results point into the loaded arrays, so they last until
// the next load or release.
int i_gcfg_dir_name_count_wk = -999999;
mv2018_gcfg_ctx_t* pa_gcfg_ctx_root[kGcfgDirSlots];
int i_gcfg_count_wk = -999999;

namespace {

constexpr int kColIndex = 0, kColSection = 1, kColName = 2, kColValue = 3;
constexpr const char* kFolderList = "mv2018_gcfg_filelist.ini";

// Context arrays handed out by the loader, with their sizes. Never
// destroyed: the trade manager, a static itself, releases them from its
// destructor when the process ends through exit().
std::vector<std::pair<mv2018_gcfg_ctx_t*, int>>& loadedArrays() {
  static auto& arrays = *new std::vector<std::pair<mv2018_gcfg_ctx_t*, int>>;
  return arrays;
}

// Entries without an image are unused or were already wiped by their user. The closing wipe covers
// names, key ids and digests in the whole array, so count must be the allocated size.
void releaseArray(mv2018_gcfg_ctx_t* array, int count) {
  if (!array) return;
  for (int i = 0; i < count; ++i) {
    if (array[i].image) {
      mv2018_wipe(array[i].image, static_cast<unsigned long>(array[i].image_len));
      free(array[i].image);
    }
  }
  mv2018_wipe(array, sizeof *array * static_cast<unsigned long>(count));
  free(array);
}

const char* fieldText(const mv2018_gset_table_ctx_t* t, int row, int col, int* len) {
  const unsigned char* v = nullptr;
  *len = mv2018_gset_table_get_field_value(t, row, col, &v);
  return *len > 0 ? reinterpret_cast<const char*>(v) : nullptr;
}

bool fieldEquals(const mv2018_gset_table_ctx_t* t, int row, int col, const char* text) {
  int len = 0;
  const char* v = fieldText(t, row, col, &len);
  // Stored texts carry their zero: "pri" matches a field of exactly 4 bytes. Comparing the length
  // first rules out prefixes.
  return v && static_cast<size_t>(len) == strlen(text) + 1 && memcmp(v, text, len) == 0;
}

// Big-endian INI_INDEX of a row; false when the field is under 4 bytes.
bool rowIndex(const mv2018_gset_table_ctx_t* t, int row, uint32_t* index) {
  int len = 0;
  const char* v = fieldText(t, row, kColIndex, &len);
  if (!v || len < 4) return false;
  auto* b = reinterpret_cast<const unsigned char*>(v);
  *index = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  return true;
}

}  // namespace

// Only records the name; nothing is loaded until mv2018_gcfg_load_init runs. The limit of 86
// leaves a closing zero in the 88 byte slot.
int mv2018_gcfg_add_dir_name(const char* name, int length) {
  if (!name || length < 0 || length > 86) return -1;
  if (i_gcfg_dir_name_count_wk < 0) {
    mv2018_gcfg_ctx_relase();
    memset(uc_gcfg_dir_name, 0, sizeof uc_gcfg_dir_name);
    i_gcfg_dir_name_count_wk = 0;
  }
  // When the usable slots are full, counting starts again at 0 and the name there is replaced.
  if (i_gcfg_dir_name_count_wk > kGcfgUsedDirSlots - 1) i_gcfg_dir_name_count_wk = 0;
  unsigned char* slot = uc_gcfg_dir_name[i_gcfg_dir_name_count_wk];
  memset(slot, 0, 88);
  memcpy(slot, name, static_cast<size_t>(length));
  i_gcfg_dir_name_count_wk += 1;
  return 0;
}

// Reloads all registered folders with one key, so contexts fetched earlier become invalid. If a
// folder fails, the ones before it stay loaded and -1 is returned.
int mv2018_gcfg_load_init(const unsigned char* key, int keylen) {
  mv2018_gcfg_ctx_relase();
  i_gcfg_count_wk = 0;
  if (i_gcfg_dir_name_count_wk < 0) return -1;
  // Slots are filled from 0 upwards, so the first empty name ends the list.
  for (int i = 0; i < kGcfgUsedDirSlots && uc_gcfg_dir_name[i][0]; ++i) {
    char path[100];
    // "crt/gcfg_users/" becomes "rts/crt/gcfg_users/". The longest result is 91 characters and
    // fits.
    snprintf(path, sizeof path, "rts/%.87s", reinterpret_cast<const char*>(uc_gcfg_dir_name[i]));
    if (mv2018_gcfg_load_from_gcfg(&pa_gcfg_ctx_root[i], path, key, keylen) != 0) return -1;
    i_gcfg_count_wk += 1;
  }
  return i_gcfg_count_wk > 0 ? 0 : -1;
}

int mv2018_gcfg_load_from_gcfg(mv2018_gcfg_ctx_t** out, const char* folder,
                               const unsigned char* key, int keylen) {
  if (!out || !folder || strlen(folder) > 886) return -1;
  char list[1024];
  snprintf(list, sizeof list, "%s%s", folder, kFolderList);
  // A non-negative draw gives 18 to 25 entries. The name lookup walks kGcfgNameLookup entries
  // without knowing this size, so that constant must not exceed 18.
  int n = 18 + mv2018_rand() % 8;
  auto* array = static_cast<mv2018_gcfg_ctx_t*>(calloc(static_cast<size_t>(n), sizeof **out));
  if (!array) return -1;
  int loaded = 0;
  for (int j = 0; j < n; ++j) {
    char section[16], file[888] = {0}, name[88] = {0};
    snprintf(section, sizeof section, "%d", j);
    // Sections are numbered "0", "1" and so on; the first one lacking either key ends the list, so
    // entries after a gap are not loaded. The file name is used as written, without putting the
    // folder in front.
    if (mv2018_ini_get_key_value(list, section, "file_name", "c", file, 887) != 0 ||
        mv2018_ini_get_key_value(list, section, "gcfg_name", "c", name, 87) != 0)
      break;
    if (mv2018_gcfg_load_gcfg(&array[j], name, file, key, keylen) != 0) {
      write_log("gcfg", __LINE__, "mv2018_gcfg_load_gcfg:%d    %s error!\n", j, file);
      // One bad container drops the whole folder, including the images loaded before it and the
      // one that was decrypted but failed to parse.
      releaseArray(array, n);
      return -1;
    }
    ++loaded;
  }
  if (loaded == 0) {
    releaseArray(array, n);
    return -1;
  }
  // Records n, not loaded, because the release has to wipe the full allocation.
  loadedArrays().emplace_back(array, n);
  *out = array;
  return 0;
}

int mv2018_gcfg_load_gcfg(mv2018_gcfg_ctx_t* ctx, const char* name, const char* path,
                          const unsigned char* key, int keylen) {
  if (!ctx || !name) return -723;
  if (mv2018_gcfg_f2m(ctx, key, keylen, path) != 0) return -723;
  if (mv2018_gcfg_f2m_set_wkset(ctx) != 0) return -726;
  if (mv2018_gcfg_set_name(ctx, name, static_cast<int>(strlen(name))) != 0) return -729;
  return 0;
}

// Compares only length bytes, which is why "crt/gcfg_roots" finds the slot "crt/gcfg_roots/". The
// lowest matching slot wins.
int mv2018_gcfg_get_ctx_index_by_dir_name(const char* folder, int length) {
  if (!folder || length < 0 || length >= 87) return -1;
  for (int i = 0; i < kGcfgUsedDirSlots; ++i)
    if (memcmp(uc_gcfg_dir_name[i], folder, static_cast<size_t>(length)) == 0 &&
        uc_gcfg_dir_name[i][0])
      return i;
  return -1;
}

mv2018_gcfg_ctx_t* mv2018_gcfg_get_root_ctx_by_index(int index) {
  return index >= 0 && index < kGcfgDirSlots ? pa_gcfg_ctx_root[index] : nullptr;
}

mv2018_gcfg_ctx_t* mv2018_gcfg_get_ctx_wk_by_gcfg_name(mv2018_gcfg_ctx_t* array, const char* name,
                                                       int length) {
  if (!array || !name || length < 0 || length >= 87) return nullptr;
  for (int i = 0; i < kGcfgNameLookup; ++i)
    if (array[i].name[0] && memcmp(array[i].name, name, static_cast<size_t>(length)) == 0)
      return &array[i];
  return nullptr;
}

// Rows with index 0 list the INI files: VALUE holds the name and SECTION the number. A row with
// index 0, SECTION "3" and VALUE "mv2018_upub" gives 3 for that name.
int mv2018_gcfg_get_ini_index_by_name(mv2018_gcfg_ctx_t* ctx, const char* name, int length) {
  if (!ctx || !name || length < 0) return -1;
  const mv2018_gset_table_ctx_t* t = &ctx->ini_table;
  int rows = mv2018_gset_table_get_row_count(t);
  std::string wanted(name, static_cast<size_t>(length));
  for (int r = 2; r < rows; ++r) {
    uint32_t index = 1;
    // The list rows stand together from row 2 on; the first row of another file ends the search.
    if (!rowIndex(t, r, &index) || index != 0) return -1;
    if (fieldEquals(t, r, kColValue, wanted.c_str())) {
      int len = 0;
      const char* section = fieldText(t, r, kColSection, &len);
      return section ? static_cast<int>(strtol(section, nullptr, 10)) : -1;
    }
  }
  return -1;
}

mv2018_gcfg_ctx_t* mv2018_gcfg_get_gcfg_st(const char* folder, const char* container,
                                           const char* ini) {
  if (!folder || !container || !ini) return nullptr;
  int slot = mv2018_gcfg_get_ctx_index_by_dir_name(folder, static_cast<int>(strlen(folder)));
  // A slot of -1 needs no test here: it gives a null array, and the name lookup turns that into
  // null.
  mv2018_gcfg_ctx_t* array = mv2018_gcfg_get_root_ctx_by_index(slot);
  mv2018_gcfg_ctx_t* ctx =
      mv2018_gcfg_get_ctx_wk_by_gcfg_name(array, container, static_cast<int>(strlen(container)));
  if (!ctx || mv2018_gcfg_get_ini_index_by_name(ctx, ini, static_cast<int>(strlen(ini))) < 0)
    return nullptr;
  return ctx;
}

// The first matching row wins. *out points into the table and *outlen counts the stored zero, so
// copy the value before the next load. The unnamed parameter has no effect on the search.
int mv2018_gcfg_get_key_value(const char* folder, const char* container, const char* ini,
                              const char* section, const char*, const char* key, const char** out,
                              int* outlen) {
  if (!folder || !container || !ini || !section || !key || !out || !outlen) return -1;
  int slot = mv2018_gcfg_get_ctx_index_by_dir_name(folder, static_cast<int>(strlen(folder)));
  mv2018_gcfg_ctx_t* array = mv2018_gcfg_get_root_ctx_by_index(slot);
  mv2018_gcfg_ctx_t* ctx =
      mv2018_gcfg_get_ctx_wk_by_gcfg_name(array, container, static_cast<int>(strlen(container)));
  if (!ctx) return -1;
  *out = nullptr;
  *outlen = -1;
  int file = mv2018_gcfg_get_ini_index_by_name(ctx, ini, static_cast<int>(strlen(ini)));
  if (file < 0) return -1;
  const mv2018_gset_table_ctx_t* t = &ctx->ini_table;
  int rows = mv2018_gset_table_get_row_count(t);
  for (int r = 1; r < rows; ++r) {
    uint32_t index = 0;
    if (!rowIndex(t, r, &index)) return -1;
    if (index != static_cast<uint32_t>(file) || !fieldEquals(t, r, kColSection, section) ||
        !fieldEquals(t, r, kColName, key))
      continue;
    *out = fieldText(t, r, kColValue, outlen);
    return *out ? 0 : -1;
  }
  return -1;
}

// Only pointers handed out by the loader are released; null or an array already released is
// ignored.
void mv2018_gcfg_release_array(mv2018_gcfg_ctx_t* array) {
  auto& arrays = loadedArrays();
  for (auto it = arrays.begin(); it != arrays.end(); ++it) {
    if (it->first != array) continue;
    releaseArray(it->first, it->second);
    // erase invalidates the iterator, so the loop must end here.
    arrays.erase(it);
    return;
  }
}

// The folder names stay registered, which lets mv2018_gcfg_load_init call this and then load the
// same folders again.
void mv2018_gcfg_ctx_relase() {
  for (mv2018_gcfg_ctx_t*& array : pa_gcfg_ctx_root) {
    mv2018_gcfg_release_array(array);
    array = nullptr;
  }
}

// Forgets the names as well and restores the unused state, so folders must be added again before a
// load.
void mv2018_gcfg_registry_reset() {
  mv2018_gcfg_ctx_relase();
  memset(uc_gcfg_dir_name, 0, sizeof uc_gcfg_dir_name);
  i_gcfg_dir_name_count_wk = -999999;
  i_gcfg_count_wk = -999999;
}

}  // namespace zocomm
