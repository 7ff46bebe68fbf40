#pragma once
// The engine's invariant check: always on, it stops the program naming the
// operation and the condition that failed.

#include <QtGlobal>

#define STRATEGY_CHECK(operation, condition) \
  do {                                       \
    if (!(condition))                        \
      qFatal("%s: %s", operation, #condition); \
  } while (false)
