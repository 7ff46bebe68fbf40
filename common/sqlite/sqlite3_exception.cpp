/*
 * Builds the layer's error text by looking up the name of an SQLite result code and joining it
 * with the number and the detail text. The lookup is static and touches no object, so the
 * constructor can call it while the members are still being initialized.
 */
#include "common/sqlite/sqlite3_exception.h"

#include <sqlite3.h>

CSQLite3Exception::CSQLite3Exception(int code, const char* text, bool freeText)
    : code_(code),
      message_(std::string(errorCodeAsString(code)) + "[" + std::to_string(code) +
               "]: " + (text ? text : "")) {
  // The initializer above has already copied the text, so releasing it here leaves message_
  // intact.
  if (text && freeText) sqlite3_free(const_cast<char*>(text));
}

const char* CSQLite3Exception::errorCodeAsString(int code) {
  static const char* const kNames[] = {
      "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",
      "SQLITE_ABORT",    "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",
      "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",    "SQLITE_CORRUPT",
      "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",
      "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
      "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",
      "SQLITE_FORMAT",   "SQLITE_RANGE",
  };
  // The table is indexed by the code itself, so its order must stay SQLite's numbering: 25 gives
  // "SQLITE_RANGE", the last entry.
  if (code >= 0 && code < int(sizeof kNames / sizeof *kNames)) return kNames[code];
  switch (code) {
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
  }
}
