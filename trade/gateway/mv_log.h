#pragma once
// The gateway log: plain text lines in rts/mvlog/ under the working
// directory, one file per day. Safe from every thread without a lock: each
// line is one append to a file opened for that line. Lines carry sizes,
// codes and ids only, never payloads or key material.

namespace zocomm {

enum log_file_mode_enum {
  LOG_FILE_PER_MINUTE = 0,
  LOG_FILE_PER_HOUR = 1,
  LOG_FILE_PER_DAY = 2,
  LOG_FILE_PER_MONTH = 3,
};

// Opens (appending, creating with mode 0600) the log file of the current
// time at the granularity `mode`; the descriptor or -1. The folder is never
// created here.
int init_log_file_handle(int mode);

// Creates rts/ and rts/mvlog/ under the working directory when missing
// (mode 0700); 0, or -1 with a line on standard output.
int mv2018_make_log_folder();

// Appends "[time] [file:<module> line:<number>] <message>" to the daily file
// and echoes it to standard output. Formats end with "\n" themselves.
// 0, or -1 (message over 4000 characters, no folder, short write).
int write_log(const char* module, int number, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Standard output only; 0.
int write_log_cmd(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zocomm
