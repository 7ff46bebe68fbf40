#pragma once
// The formula editor benchmarks' catalogue: 5 sets of 1,000 formulas and
// enough extra registry rows for 600 functions, with the editor context's
// snapshot rebuilt over them. Call after IDE_Initial; undo with
// clearEditorCatalogue before the program ends.

#include <cstdint>

namespace orvex::bench {

constexpr int kEditorFormulasPerSet = 1000;
constexpr int kEditorFunctions = 600;

bool fillEditorCatalogue();
void clearEditorCatalogue();

}  // namespace orvex::bench
