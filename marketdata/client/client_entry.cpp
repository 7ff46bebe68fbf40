// The library's C entry point of the transport facade.
#include "marketdata/client/client.h"
#include "marketdata/client/logger.h"

extern "C" fmdc::client* create_client(int32_t level) {
  auto log = Logger::GetInstance()->GetLogger();
  log->info("========================================================\n");
  log->info("=================   fmdc start...   ====================");
  Logger::GetInstance()->SetLogLevel(level);
  return new fmdc::client;
}
