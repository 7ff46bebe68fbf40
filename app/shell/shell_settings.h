#pragma once
// The shell's fixed waits in one record, so tests can shrink them. The
// defaults are the designed values. GUI thread only.

struct ShellSettings {
  int toastShowMs = 5000;   // toast: from the start of the slide-in to the fade-out
  int toastSlideMs = 1000;  // toast: slide-in
  int toastFadeMs = 1000;   // toast: fade-out
  // Initialisation: how long a connection attempt may go without reaching a
  // quote server before it counts as failed (the communicator keeps probing
  // silently while no server answers).
  int quoteConnectWaitMs = 15000;
};

// The process's record; change it before the waits it holds start.
ShellSettings& shellSettings();
