#pragma once
// ThreadSanitizer builds (make tsan) only: makes Qt's locks and its
// hand-overs between threads visible to TSan (testing/tsan_qt.cpp).

namespace orvex::testing {

// Lets every event delivery acquire what posting released. Call once,
// before the application object exists.
void watchQtHandOvers();

}  // namespace orvex::testing
