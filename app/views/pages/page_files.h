#pragma once
// Folders and file names of the page editor: the system configuration
// folder (toolbox.json, default_view.json) and the signed-in user's data
// folder (custom_view.json, page thumbnails), both taken from the program's
// configuration object g_config; without one there are no paths (empty
// results). Page JSON is exported and shared, so the names it carries for
// thumbnails and icons are used only when they are bare file names.

#include <QDir>
#include <QString>

namespace Orvex {
class COrvexGlobal;
}

namespace orvex::pages {

// The quote-analysis context the page editor's panel hosts draw through:
// the process's (COrvexGlobal::Instance) unless one was set (tests; null
// restores the process's). It must outlive the panels made with it.
Orvex::COrvexGlobal& panelContext();
void setPanelContext(Orvex::COrvexGlobal* context);

// The absolute path of a file of the system configuration folder.
QString systemFilePath(const QString& name);

// True for a non-empty name without a path separator (either slash, or a
// backslash), NUL, and that is not "." or "..".
bool isBareFileName(const QString& name);

// The path of `name` in the user data folder; empty when the name is not a
// bare file name.
QString userFilePath(const QString& name);

}  // namespace orvex::pages
