/*
 * Appends a line of text to a file and reads the start of a file back as a zero-ended string. Both
 * functions open and close the file within the call, so no state lasts between them.
 */
#include "trade/gateway/mv_info.h"

#include "trade/gateway/mv_ini_reader.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zocomm {

int MV_W_Info(const char* path, const char* text) {
  if (!path) return -1;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  int result = 0;
  if (text && *text) {
    size_t n = strlen(text);
    // A short write counts as failure too, and the newline is tried only after the whole text went
    // out.
    if (write(fd, text, n) != static_cast<ssize_t>(n) || write(fd, "\n", 1) != 1) result = -1;
  }
  if (close(fd) != 0) result = -1;
  return result;
}

int MV_R_Info(const char* path, char* buffer, int size) {
  if (!path || !buffer || size < 1) return -1;
  FILE* file = nullptr;
  if (S_OpenFile(path, "r", &file) != 0) return -1;
  int count = 0;
  int c;
  while (count < size - 2 && (c = fgetc(file)) != EOF) buffer[count++] = static_cast<char>(c);
  buffer[count] = '\0';
  fclose(file);
  return count;
}

}  // namespace zocomm
