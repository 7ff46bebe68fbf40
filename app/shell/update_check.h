#pragma once
// The update check at start-up. True only when the user accepted an update
// and the download page was handed to the system browser; the program then
// ends with 0 before anything else starts. GUI thread.
//
// This first version has no update source configured and always reports
// that no update is needed.

bool checkUpdateMac();
