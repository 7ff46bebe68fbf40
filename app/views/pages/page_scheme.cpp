#include "app/views/pages/page_scheme.h"

#include "app/shell/main_frame.h"

namespace orvex::pages {

void saveCurrentScheme() {}
void setCurrentSchemeSaved(bool) {}

}  // namespace orvex::pages
