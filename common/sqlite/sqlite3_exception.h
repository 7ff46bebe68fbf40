#pragma once
// The one error type of the SQLite layer: an SQLite result code (or
// CPPSQLITE_ERROR for the layer's own failures) and the text
// "<NAME>[<code>]: <text>". It does not derive from std::exception; catch it
// by its own type where a database is used.

#include <string>

constexpr int CPPSQLITE_ERROR = 1000;

class CSQLite3Exception {
 public:
  // With freeText set, text was allocated by SQLite and is released with
  // sqlite3_free once it has been copied into the message.
  CSQLite3Exception(int code, const char* text, bool freeText = false);
  virtual ~CSQLite3Exception() = default;

  int code() const { return code_; }
  const char* message() const { return message_.c_str(); }

  // "SQLITE_BUSY" for 5, "CPPSQLITE_ERROR" for 1000, "UNKNOWN_ERROR" for
  // codes without a name (extended codes included).
  static const char* errorCodeAsString(int code);

 private:
  int code_;
  std::string message_;
};
