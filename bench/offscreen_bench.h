#pragma once
// The main of the benchmark programs that time widgets: a QApplication on
// the offscreen platform, the program's set-up made after it and reachable
// through a global pointer while the benchmarks run, then the ratios.

#include <QApplication>
#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_support.h"

namespace orvex::bench {

enum class DebugLines { Shown, Off };

template <class Setup>
int runOffscreen(int argc, char** argv, Setup*& global, DebugLines lines,
                 const std::initializer_list<std::pair<std::string, std::string>>& pairs) {
  if (lines == DebugLines::Off)
    qputenv("QT_LOGGING_RULES", "*.debug=false");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Setup>();
  global = setup.get();
  const int result = runWithRatios(argc, argv, pairs);
  global = nullptr;
  return result;
}

}  // namespace orvex::bench
