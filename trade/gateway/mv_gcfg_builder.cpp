#include "trade/gateway/mv_gcfg_builder.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_runtime.h"

namespace zocomm {
namespace {

constexpr const char* kIniList = "mv2018_gcfg_ini_filelist.ini";
constexpr int kMaxFiles = 888;
constexpr int kLine = 3880;
constexpr size_t kMaxSection = 82;
constexpr size_t kMaxKey = 91;
constexpr size_t kMaxValue = 8887;
const char* const kColumns[] = {"INI_INDEX", "SECTION", "NAME", "VALUE", "TYPE", "MARK", "FLAG"};
const int kColumnCodes[] = {-90, -92, -94, -96, -99, -101, -103};

const unsigned char* bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Section name of a header line (trailing blanks already cut), or false.
bool headerName(char* line, char* name) {
  char* p = FirstChar(line);
  size_t n = strlen(p);
  if (*p != '[' || n < 3 || n > kMaxSection + 3 || p[n - 1] != ']') return false;
  p[n - 1] = '\0';
  char* inner = TrimSpace(p + 1);
  strcpy(name, inner);
  return true;
}

int addRow(mv2018_gcfg_ctx_t* ctx, int index, const char* section, const char* key,
           const char* value) {
  unsigned char be[4] = {static_cast<unsigned char>(index >> 24),
                         static_cast<unsigned char>(index >> 16),
                         static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
  mv2018_gset_table_ctx_t* t = &ctx->ini_table;
  struct Field {
    const unsigned char* v;
    size_t n;
    int code;
  } fields[] = {{be, 4, -235},
                {bytes(section), strlen(section), -238},
                {bytes(key), strlen(key), -241},
                {bytes(value), strlen(value), -244},
                {bytes("IIII"), 4, -247},
                {bytes("1111"), 4, -250},
                {bytes("1111"), 4, -253}};
  for (const Field& f : fields)
    if (mv2018_gset_table_add_field_value(t, f.v, static_cast<int>(f.n)) != 0) return f.code;
  return 0;
}

// One entry line of a section; 0 when added or skipped, else the field code.
int addEntry(mv2018_gcfg_ctx_t* ctx, int index, const char* section, char* line) {
  char* p = FirstChar(line);
  if (*p == ';' || *p == '#' || *p == '\n' || *p == '\0') return 0;
  char* eq = strchr(p, '=');
  if (!eq) return 0;
  *eq = '\0';
  char* key = TrimRightSpace(p);
  char* value = TrimSpace(eq + 1);
  size_t n = strlen(value);
  if (n == 0 || n > kMaxValue || strlen(key) > kMaxKey) return 0;
  return addRow(ctx, index, section, key, value);
}

}  // namespace

int mv2018_gcfg_ctx_init(mv2018_gcfg_ctx_t* ctx) {
  if (!ctx) return -67;
  memset(ctx, 0, sizeof *ctx);
  auto fail = [ctx](int code) {
    mv2018_gcfg_ctx_free(ctx);
    return code;
  };
  mv2018_gset_ctx_t* sets[] = {&ctx->cfg_set, &ctx->sign_set, &ctx->gcfg_set};
  const int setCodes[] = {-73, -78, -82};
  for (int i = 0; i < 3; ++i) {
    if (mv2018_gset_ctx_init(sets[i]) != 0) return fail(setCodes[i]);
    ctx->parts += 1;
  }
  if (mv2018_gset_table_ctx_init(&ctx->ini_table, "no_table_name") != 0) return fail(-86);
  ctx->parts += 1;
  for (int i = 0; i < 7; ++i)
    if (mv2018_gset_table_add_col(&ctx->ini_table, kColumns[i], 'C', 18, 0) <= 0)
      return fail(kColumnCodes[i]);
  if (mv2018_gset_table_add_col_end(&ctx->ini_table) != 0) return fail(-105);
  return 0;
}

int mv2018_gcfg_data_load_from_ini(mv2018_gcfg_ctx_t* ctx, const char* folder) {
  if (!ctx || !folder || strlen(folder) > 886) return -1;
  char list[1024];
  snprintf(list, sizeof list, "%s%s", folder, kIniList);
  if (mv2018_ini_get_key_value(list, "0", "gcfg_sign", "c", ctx->sign_flag, 7) != 0 ||
      mv2018_ini_get_key_value(list, "0", "gcfg_sys", "c", ctx->key_id, 7) != 0 ||
      !ctx->sign_flag[0] || !ctx->key_id[0]) {
    memset(ctx->sign_flag, 0, sizeof ctx->sign_flag);
    ctx->sign_flag[0] = 'N';
  }
  for (int i = 0; i < kMaxFiles; ++i) {
    char section[16], path[888] = {0}, type[88] = {0};
    snprintf(section, sizeof section, "%d", i);
    if (mv2018_ini_get_key_value(list, section, "file_name", "c", path, 887) != 0) break;
    if (mv2018_ini_get_key_value(list, section, "file_type", "c", type, 87) != 0 || !type[0])
      type[0] = 'I';
    if (type[0] != 'I') continue;
    if (mv2018_gcfg_load_ini(ctx, path, i) != 0) {
      write_log("gcfg", __LINE__,
                "mv2018_gcfg_load_ini:%d    %s error!may be have too many item in config file!", i,
                path);
      return -1;
    }
  }
  unsigned char* table = nullptr;
  int len = 0;
  const unsigned char tag = 16;
  if (mv2018_gset_table_add_field_end(&ctx->ini_table) <= 0) return -1;
  if ((len = mv2018_gset_table_get_table(&ctx->ini_table, &table)) <= 0) return -1;
  if (mv2018_gset_add_app_data(&ctx->cfg_set, &tag, 1, table, len) <= 0) return -1;
  return mv2018_gcfg_data_load_from_file_x(ctx, folder) == 0 ? 0 : -1;
}

int mv2018_gcfg_load_ini(mv2018_gcfg_ctx_t* ctx, const char* path, int index) {
  FILE* file = nullptr;
  if (!ctx || S_OpenFile(path, "r", &file) != 0) return -1;
  std::vector<char> line(kLine + 1);
  char section[kMaxSection + 4] = {0};
  bool inSection = false;
  int rc = 0;
  while (rc == 0 && MoreLines(file)) {
    GetLine(line.data(), kLine, file);
    TrimRightSpace(line.data());
    if (*FirstChar(line.data()) == '[') {
      inSection = headerName(line.data(), section);
      continue;
    }
    if (inSection) rc = addEntry(ctx, index, section, line.data());
  }
  if (rc == 0 && ferror(file)) rc = -1;
  fclose(file);
  return rc;
}

int mv2018_gcfg_data_load_from_file_x(mv2018_gcfg_ctx_t* ctx, const char* folder) {
  if (!ctx || !folder || strlen(folder) > 1686) return -1;
  std::vector<char> list(strlen(folder) + strlen(kIniList) + 1);
  snprintf(list.data(), list.size(), "%s%s", folder, kIniList);
  std::vector<char> path(3888);
  for (int i = 0; i < kMaxFiles; ++i) {
    char section[16], type[88] = {0};
    snprintf(section, sizeof section, "%d", i);
    // The placeholder pass reads this key as it is spelled in the lists.
    if (mv2018_ini_get_key_value(list.data(), section, "flie_name", "c", path.data(), 3887) != 0)
      break;
    if (mv2018_ini_get_key_value(list.data(), section, "file_type", "c", type, 87) != 0 || !type[0])
      type[0] = 'I';
    if (type[0] == 'I') continue;
    const unsigned char tag[2] = {0x01, static_cast<unsigned char>(i)};
    if (mv2018_gset_add_app_data(&ctx->cfg_set, tag, 2, bytes("8888"), 5) <= 0) return -1;
  }
  char now[32] = {0};
  DateTime(now);
  const unsigned char tNow = 17, tKey = 26, tSign = 27;
  if (mv2018_gset_add_app_data_end(&ctx->cfg_set) <= 0) return -1;
  if (mv2018_gset_add_sys_data(&ctx->cfg_set, &tNow, 1, bytes(now),
                               static_cast<int>(strlen(now)) + 1) <= 0)
    return -1;
  if (mv2018_gset_add_sys_data(&ctx->cfg_set, &tKey, 1, bytes(ctx->key_id),
                               static_cast<int>(strlen(ctx->key_id)) + 1) <= 0)
    return -1;
  if (mv2018_gset_add_sys_data(&ctx->cfg_set, &tSign, 1, bytes(ctx->sign_flag),
                               static_cast<int>(strlen(ctx->sign_flag)) + 1) <= 0)
    return -1;
  return mv2018_gset_add_sys_data_end(&ctx->cfg_set) > 0 ? 0 : -1;
}

int mv2018_gcfg_load_file_x(mv2018_gcfg_ctx_t*, const char*) { return 0; }

int mv2018_gcfg_use_data(mv2018_gcfg_ctx_t*, int) { return 0; }

}  // namespace zocomm
