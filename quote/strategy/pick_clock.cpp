/*
 * Keeps one replaceable clock function in a function-local static; PickNow uses the system time
 * while it is empty.
 */
#include "quote/strategy/pick_clock.h"

namespace Orvex {

namespace {

std::function<QDateTime()>& clock() {
  static std::function<QDateTime()> c;
  return c;
}

}  // namespace

QDateTime PickNow() { return clock() ? clock()() : QDateTime::currentDateTime(); }

void SetPickClock(std::function<QDateTime()> c) { clock() = std::move(c); }

}  // namespace Orvex
