#pragma once
// The update check at start-up: fetches the update manifest
// (shellSettings().updateManifestUrl, https; waits at most updateWaitMs),
// compares its "Version" with the installed product version and, when it is
// newer, shows CUpdateNotice. True only when the user accepted and the
// download page was handed to the system browser; the program then ends
// with 0 before anything else starts. Every failure (no answer, status other
// than 200, bad JSON, unreadable product version) is logged and counts as
// no update. GUI thread, before the skin and the quote library exist.
//
// The update is forced (no "skip") only while the installed version is
// below "MinVersion". The download page comes from the manifest only when
// it is https on a trusted host (isTrustedServerUrl); otherwise the fixed
// download page opens.

#include <QJsonObject>
#include <QString>

bool checkUpdateMac();

// What the manifest asks of an installed version `local` (as
// productVersionNumber counts).
struct UpdateDecision {
  bool update = false;  // the manifest names a newer version
  bool force = false;   // the installed version is below "MinVersion"
  int remote = 0;
  int minimum = 0;
  QString shown;        // "VersionString"
  QString page;         // the download page to open
};
UpdateDecision decideUpdate(const QJsonObject& manifest, int local);
