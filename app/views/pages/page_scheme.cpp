/*
 * Forwards save requests and the save switch to CMainFrame's static functions.
 */
#include "app/views/pages/page_scheme.h"

#include "app/shell/main_frame.h"

namespace orvex::pages {

void saveCurrentScheme() { CMainFrame::SaveCurrentScheme(); }
void setCurrentSchemeSaved(bool on) { CMainFrame::SetCurrentSchemeSaved(on); }

}  // namespace orvex::pages
