#pragma once
// Log lines of the market-data client: "[=><Class>::<operation>:<source
// line>] …" through the client log. `where` and `format` are literals.

#include "marketdata/client/logger.h"

#define QUORIN_LOG(level, where, format, ...) \
  ::Logger::GetInstance()->GetLogger()->level("[=>" where ":{}] " format, __LINE__, ##__VA_ARGS__)

#define QUORIN_INFO(where, format, ...) QUORIN_LOG(info, where, format, ##__VA_ARGS__)
#define QUORIN_WARN(where, format, ...) QUORIN_LOG(warn, where, format, ##__VA_ARGS__)
#define QUORIN_ERROR(where, format, ...) QUORIN_LOG(error, where, format, ##__VA_ARGS__)
