#pragma once
// Two small text-file helpers.

namespace zocomm {

// Appends `text` and "\n" (nothing for an empty text) to `path`, creating it
// with mode 0600. 0, or -1 when the file cannot be opened or written.
int MV_W_Info(const char* path, const char* text);
// Copies up to size - 2 characters of the file and a zero into `buffer`;
// the count, or -1 when the file cannot be opened or size is below 1.
int MV_R_Info(const char* path, char* buffer, int size);

}  // namespace zocomm
