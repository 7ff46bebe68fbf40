#pragma once
// A fixed local time zone while it lives (TZ set and applied), so tests of
// local-time conversions get exact results; the previous zone comes back
// afterwards. Default: eight hours east of UTC without daylight saving.

#include <QByteArray>

namespace orvex::testing {

class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* zone = "CST-8");
  ~FixedTimeZone();
  FixedTimeZone(const FixedTimeZone&) = delete;
  FixedTimeZone& operator=(const FixedTimeZone&) = delete;

 private:
  QByteArray old_;
  bool hadZone_;
};

}  // namespace orvex::testing
