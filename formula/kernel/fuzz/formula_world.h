#pragma once
// The formula engine as the program starts it, for the fuzz targets: the
// catalogue over the built application folder (the function plug-in in
// extern/, the shipped system store in data/), a per-user home folder of its
// own, and a data callback serving a fixed series of day bars.

#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"

#include <QByteArray>
#include <QList>

#include <vector>

namespace orvex::fuzzing {

class FormulaWorld {
public:
    // Starts the engine once per process.
    static FormulaWorld& start();

    // Feeds the bars to a loaded kernel, recalculates, reads every output,
    // then updates the last bar and appends one, as a chart does.
    void run(ICalcKernel* k);
    // The shipped formulas (sets 0 to 3) as the catalogue holds them.
    std::vector<const SelfIndex*> systemFormulas() const;

    ISelfFace* face = nullptr;

private:
    FormulaWorld();
    std::vector<tag_HISDAT> m_bars;
};

}  // namespace orvex::fuzzing
