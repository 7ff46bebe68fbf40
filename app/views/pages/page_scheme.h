#pragma once
// The page editor's share of the screen-scheme saving of the main frames:
// every change of a page asks for a (coalesced) save; loading a page
// switches the saving off and on again around its frames.

namespace orvex::pages {

void saveCurrentScheme();
void setCurrentSchemeSaved(bool on);

}  // namespace orvex::pages
