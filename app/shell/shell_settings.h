#pragma once
// The shell's fixed waits, built-in key and server addresses in one record,
// so tests can shrink the waits and point the shell at loopback peers. The
// defaults are the designed values. GUI thread only.

#include <QString>
#include <QStringList>

struct ShellSettings {
  int toastShowMs = 5000;   // toast: from the start of the slide-in to the fade-out
  int toastSlideMs = 1000;  // toast: slide-in
  int toastFadeMs = 1000;   // toast: fade-out
  // Initialisation: how long a connection attempt may go without reaching a
  // quote server before it counts as failed (the communicator keeps probing
  // silently while no server answers).
  int quoteConnectWaitMs = 15000;
  int updateWaitMs = 10000;    // the update manifest
  int bindingWaitMs = 60000;   // each phone-binding request
  int popupWaitMs = 5000;      // the content of a pop-up notice
  // Screen schemes: the quiet time after the last change before the save,
  // and the delay before a restored further frame is maximised.
  int schemeSaveDelayMs = 1000;
  int subFrameMaximizeMs = 311;

  // Key of the scrambled product version file "config/product_info.dat".
  quint64 productInfoKey = 0x5e71b6f38d4e17b5ULL;

  // The update manifest; ORVEX_UPDATE_URL in the environment replaces it.
  QString updateManifestUrl =
      QStringLiteral("https://download.kervona.com/public/zo-pro/update/mac/update.json");
  // Opened when the manifest names no acceptable download page.
  QString downloadPageUrl = QStringLiteral("https://www.kervona.com/content/download.html");
  QString aboutPageUrl =
      QStringLiteral("https://download.kervona.com/public/zo/zohelp/aboutzo.html");
  // Hosts whose pages the shell opens when a server names them (pop-up
  // content, update download page); only over https.
  QStringList trustedWebHosts = {QStringLiteral("download.kervona.com"),
                                 QStringLiteral("www.kervona.com")};
  // Tests only: plain http to 127.0.0.1 counts as secure and trusted.
  // ORVEX_SHELL_LOOPBACK_HTTP=1 in the environment turns it on.
  bool allowLoopbackHttp = false;
};

// The process's record; change it before the waits it holds start.
ShellSettings& shellSettings();
// Restores the defaults (tests).
void resetShellSettings();

// Whether the shell may open or fetch a URL that a server supplied: https
// to a host of trustedWebHosts (case-insensitive), or, with
// allowLoopbackHttp, http or https to 127.0.0.1.
bool isTrustedServerUrl(const QString& url);
