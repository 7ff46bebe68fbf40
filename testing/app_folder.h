#pragma once
// Application folders for end-to-end flows that need make run's folder
// with a file left out (an outside library the build ships, say): a
// folder of links to every entry of build/bin but the one, which the
// session then runs with (ORVEX_APPDIR). The caller owns the folder.
#include <QString>

namespace orvex::testing {

class HostSession;

// Fills `folder` (made when missing) with links to build/bin's entries
// except `left`, and points `host` at it; false when a link cannot be made.
bool applicationFolderWithout(HostSession& host, const QString& folder, const QString& left);

}  // namespace orvex::testing
