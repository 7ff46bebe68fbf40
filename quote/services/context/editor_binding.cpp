// The library's formula editor is the context's default: the editor hooks
// call libedlane's set-up and release, its formula manager and its editor
// on one formula.
#include "formula/editor/ide_entry.h"
#include "quote/services/context/context_hooks.h"

namespace {

const bool kBound = [] {
  Orvex::SetFormulaEditorBinding({&IDE_Initial, &IDE_UnInitial, &IDE_ShowFormularTree, &IDE_PopFormularInfo});
  return true;
}();

}  // namespace
