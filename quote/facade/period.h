#pragma once
// Chart periods, as numbers in layout files, attributes and requests.

namespace Orvex {

enum Period : int {
  PERIOD_MIN5 = 0,
  PERIOD_MIN15 = 1,
  PERIOD_MIN30 = 2,
  PERIOD_MIN60 = 3,
  PERIOD_DAY = 4,
  PERIOD_WEEK = 5,
  PERIOD_MONTH = 6,
  PERIOD_MIN1 = 7,
  PERIOD_MULTIMIN = 8,
  PERIOD_MULTIDAY = 9,
  PERIOD_QUARTER = 10,
  PERIOD_YEAR = 11,
  PERIOD_MIN120 = 12,
  PERIOD_TIMESHARE = 21,  // the minute series of the intraday chart
};

}  // namespace Orvex
