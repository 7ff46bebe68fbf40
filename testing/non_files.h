#pragma once
// Things that are not plain files, made where a test expects one: a folder
// with a file inside, a named pipe nobody opens, a socket, and a symbolic
// link to a device.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_files.h"

namespace orvex::testing {

enum class NonFile { Folder, Pipe, Socket, LinkToDevice };

inline std::vector<NonFile> nonFileCases() {
  return {NonFile::Folder, NonFile::Pipe, NonFile::Socket, NonFile::LinkToDevice};
}

inline const char* nonFileName(NonFile kind) {
  switch (kind) {
    case NonFile::Folder: return "Folder";
    case NonFile::Pipe: return "Pipe";
    case NonFile::Socket: return "Socket";
    case NonFile::LinkToDevice: return "LinkToDevice";
  }
  return "?";
}

inline std::string nonFileCaseName(const ::testing::TestParamInfo<NonFile>& info) {
  return nonFileName(info.param);
}

// Whether a named pipe itself (not a link to one) is at `path`.
inline bool isPipe(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Makes `kind` at `path` (its folder made first); a folder holds "inner".
inline void makeNonFile(const QString& path, NonFile kind) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  const QByteArray native = QFile::encodeName(path);
  switch (kind) {
    case NonFile::Folder:
      writeFile(path + "/inner", "kept");
      break;
    case NonFile::Pipe:
      ASSERT_EQ(::mkfifo(native.constData(), 0600), 0) << native.constData();
      break;
    case NonFile::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(size_t(native.size()), sizeof address.sun_path) << native.constData();
      std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      ::close(fd);
      ASSERT_EQ(bound, 0) << native.constData();
      break;
    }
    case NonFile::LinkToDevice:
      ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0) << native.constData();
      break;
  }
}

}  // namespace orvex::testing
