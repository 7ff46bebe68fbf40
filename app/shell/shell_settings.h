#pragma once
// The shell's fixed waits in one record, so tests can shrink them. The
// defaults are the designed values. GUI thread only.

struct ShellSettings {
  int toastShowMs = 5000;   // toast: from the start of the slide-in to the fade-out
  int toastSlideMs = 1000;  // toast: slide-in
  int toastFadeMs = 1000;   // toast: fade-out
};

// The process's record; change it before the waits it holds start.
ShellSettings& shellSettings();
