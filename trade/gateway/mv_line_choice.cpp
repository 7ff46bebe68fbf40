/*
 * Picks the next gateway address for a link from a local list or from weighted lines. A
 * preparation first calls mv2018_clt_local_switch and mv2018_clt_get_line_count, which fill the
 * counts and cumulative weights that mv2018_clt_get_remote_ip relies on. Rotors in the
 * client-thread context remember the position between attempts, so successive calls move on
 * through lines and addresses. A successful choice clears the weights, so they must be rebuilt
 * before the next weighted one.
 */
#include "trade/gateway/mv_line_choice.h"

#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_runtime.h"

#include <cstring>

namespace zocomm {
namespace {

constexpr long kWeightLimit = 200000;

std::string unitOf(int slot) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  return link ? std::string(link->unit_id) : std::string();
}

// Counting stops at the first empty entry: with IP.0, IP.1 and IP.3 the result is 2 and IP.3 is
// out of reach.
int countList(const char* file, const std::string& section, const char* prefix) {
  int n = 0;
  while (n < kListLimit && !MV_mvconf_text(file, section.c_str(), mv2018_indexed(prefix, n).c_str())
                               .empty())
    ++n;
  return n;
}

// Moves a rotor: seeded when 0, stepped, reseeded past `top`.
void turn(int32_t& rotor, int seedModulo, int seedOffset, int step, int top) {
  // A rotor of 0 means not yet seeded. With `top` 888888 and step 1, a rotor at 888888 steps to
  // 888889 and is drawn afresh from the random source.
  if (rotor == 0) rotor = mv2018_rand() % seedModulo + seedOffset;
  rotor += step;
  if (rotor > top) rotor = mv2018_rand() % top + 1;
}

// Takes `value` as the address when it is not empty and its IP part fits
// the remote IP text.
bool takeAddress(mv2018_clt_thd_ctx_t* ctx, const std::string& value) {
  // A text starting with ':' has no IP part. A refused value leaves the context as it was.
  if (value.empty() || value.find(':') == 0) return false;
  size_t ip = value.find(':');
  if ((ip == std::string::npos ? value.size() : ip) > static_cast<size_t>(kRemoteIpChars))
    return false;
  ctx->address = value;
  ctx->line_weights.clear();
  return true;
}

// "CountOfIP" of a line; 0 when missing, empty, 0 or no number.
int addressCount(const std::string& line) {
  long n = MV_mvconf_long(kLineIni, line.c_str(), "CountOfIP");
  return n > 0 ? static_cast<int>(n) : 0;
}

int chooseLocal(mv2018_clt_thd_ctx_t* ctx) {
  MV_reload_mvconf(kLocalIni);
  std::string unit = unitOf(ctx->slot);
  if (ctx->local_ip_count != 0) {
    turn(ctx->address_rotor, 888888, 0, 1, 888888);
    // The remainder maps the rotor to an entry: rotor 7 with 3 addresses gives IP.1. When that
    // entry is missing or unfit, the local lines below are tried.
    std::string key = mv2018_indexed("IP.", ctx->address_rotor % ctx->local_ip_count);
    if (takeAddress(ctx, MV_mvconf_text(kLocalIni, unit.c_str(), key.c_str()))) return 0;
  }
  if (ctx->local_line_count == 0) return -1;
  turn(ctx->line_rotor, 888888, 0, 1, 888888);
  std::string line = MV_mvconf_text(
      kLocalIni, unit.c_str(),
      mv2018_indexed("Line.", ctx->line_rotor % ctx->local_line_count).c_str());
  if (line.empty()) return -1;
  int n = addressCount(line);
  if (n == 0) return -1103;
  // The same rotor serves the direct addresses and those of a line; only the divisor differs.
  turn(ctx->address_rotor, 888888, 1, 1, 888888);
  std::string key = mv2018_indexed("IP.", ctx->address_rotor % n);
  return takeAddress(ctx, MV_mvconf_text(kLineIni, line.c_str(), key.c_str())) ? 0 : -1;
}

int chooseWeighted(mv2018_clt_thd_ctx_t* ctx) {
  int count = ctx->line_count;
  if (count <= 0 || ctx->line_weights.size() < static_cast<size_t>(count)) return -1;
  // The weights are running sums, so the last entry is the total.
  int total = ctx->line_weights[count - 1];
  if (total <= 0) return -1;
  // The step is the average weight. Three lines of 10000 give 30000 / 3 = 10000, so each attempt
  // lands on the next line. A total smaller than the count would give 0 and stop the rotor, hence
  // the fixed step.
  int step = total / count;
  if (step == 0) step = 20000;
  turn(ctx->line_rotor, 88888888, 0, step, 88888888);
  // The search accepts only values from 0 to total - 1.
  ctx->line_rotor %= total;
  int index = mv2018_find_index_array(ctx->line_weights.data(), count, ctx->line_rotor);
  if (index < 0) return -1;
  // A repeated line is replaced by its neighbour. With a single line (0 + 1) % 1 is 0, so that
  // line is used again.
  if (index == ctx->last_line) index = (index + 1) % count;
  ctx->last_line = index;
  mv2018_net_thd_ctx_t* link = mv2018_link(ctx->slot);
  std::string key = mv2018_indexed("Line.", index);
  // The name must come from the section the weights were built from; own_lines records which one
  // that was.
  std::string line =
      ctx->own_lines != 0
          ? MV_mvconf_text(kInitIni, mv2018_client_section(link->client_no).c_str(), key.c_str())
          : MV_mvconf_text(kUnitIni, unitOf(ctx->slot).c_str(), key.c_str());
  if (line.empty()) return -1;
  int n = addressCount(line);
  if (n == 0) return -1153;
  turn(ctx->address_rotor, 8888888, 1, 1, 8888888);
  std::string ip = mv2018_indexed("IP.", ctx->address_rotor % n);
  return takeAddress(ctx, MV_mvconf_text(kLineIni, line.c_str(), ip.c_str())) ? 0 : -1;
}

// Weights of the Line.<j> names of one section: 10000 for a first line
// without "MaxClient", 0 for later ones. A weight is held to 200000 so that
// sums and rotors stay inside 32 bits.
std::vector<int32_t> lineWeights(const char* file, const std::string& section) {
  std::vector<int32_t> weights;
  for (int j = 0; j < kListLimit; ++j) {
    std::string line = MV_mvconf_text(file, section.c_str(), mv2018_indexed("Line.", j).c_str());
    if (line.empty()) break;
    std::string name = line;
    // `trimmed` points into `name`, a copy that has to live through the lookups below.
    char* trimmed = TrimSpace(&name[0]);
    std::string weight = MV_mvconf_text(kLineIni, trimmed, "MaxClient");
    // The default for the first line keeps a lone line without a weight selectable. A line of
    // weight 0 adds nothing to the running sum, so the search passes over it.
    long w = weight.empty() ? (j == 0 ? 10000 : 0) : MV_mvconf_long(kLineIni, trimmed, "MaxClient");
    weights.push_back(w > 0 ? static_cast<int32_t>(w < kWeightLimit ? w : kWeightLimit) : 0);
  }
  return weights;
}

}  // namespace

void mv2018_clt_local_switch(mv2018_clt_thd_ctx_t* ctx) {
  std::string unit = unitOf(ctx->slot);
  if (mv2018_is_yes(MV_mvconf_text(kLocalIni, unit.c_str(), "UseLocalIP"))) {
    ctx->use_local = 1;
    ctx->local_ip_count = mv2018_get_local_ip_count(ctx->slot);
    ctx->local_line_count = mv2018_get_local_line_count(ctx->slot);
  } else {
    ctx->use_local = 0;
  }
}

int mv2018_clt_get_line_count(mv2018_clt_thd_ctx_t* ctx, int slot) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!ctx || !link) return 0;
  std::string section = mv2018_client_section(link->client_no);
  std::string unit = MV_mvconf_text(kInitIni, section.c_str(), "UnitID");
  if (unit.empty()) return 0;
  std::vector<int32_t> weights = lineWeights(kInitIni, section);
  // Set before the fallback to the unit, so 0 tells chooseWeighted that the names are in the unit
  // file.
  ctx->own_lines = static_cast<int32_t>(weights.size());
  if (weights.empty()) weights = lineWeights(kUnitIni, unit);
  // mv2018_change_array writes into existing elements, so the target gets its size first.
  ctx->line_weights.assign(weights.size(), 0);
  mv2018_change_array(weights.data(), static_cast<int>(weights.size()), ctx->line_weights.data());
  ctx->line_count = static_cast<int32_t>(weights.size());
  return ctx->line_count;
}

int mv2018_clt_get_remote_ip(mv2018_clt_thd_ctx_t* ctx) {
  if (!ctx) return -1055;
  return ctx->use_local ? chooseLocal(ctx) : chooseWeighted(ctx);
}

int mv2018_get_local_ip_count(int slot) { return countList(kLocalIni, unitOf(slot), "IP."); }

int mv2018_get_local_line_count(int slot) { return countList(kLocalIni, unitOf(slot), "Line."); }

int mv2018_change_array(const int* in, int count, int* out) {
  int sum = 0;
  // Weights 10000, 0, 20000 become 10000, 10000, 30000.
  for (int i = 0; i < count; ++i) out[i] = sum += in[i];
  return 0;
}

// Needs an array that does not fall. In 10000, 10000, 30000 the value 9999 gives 0 and 10000 gives
// 2, because the second entry covers no values.
int mv2018_find_index_array(const int* array, int count, int value) {
  if (count <= 0 || value < 0 || value >= array[count - 1]) return -1;
  for (int i = 0; i < count; ++i)
    if (value < array[i]) return i;
  return -1;
}

}  // namespace zocomm
