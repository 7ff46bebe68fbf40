/*
 * Looks stocks up through one shared, replaceable directory pointer and gives the invalid record
 * whenever the lookup fails.
 */
#include "app/views/stock_lookup.h"

#include <atomic>

namespace orvex::views {

namespace {
std::atomic<const Orvex::IStockDirectory*> g_directory{nullptr};
}  // namespace

void setStockDirectory(const Orvex::IStockDirectory* directory) { g_directory = directory; }

bool GetStock(short setcode, const char* code, Orvex::tagCodeWithMultiNames& out) {
  // Read once, so the null check and the calls use the same directory.
  const Orvex::IStockDirectory* directory = g_directory;
  if (directory && setcode != -1 && code && *code &&
      directory->GetStock(directory->GetNKey(setcode, code), out))
    return true;
  out = Orvex::invalidStockRecord();
  return false;
}

}  // namespace orvex::views
