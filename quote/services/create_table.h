#pragma once
// Creates an SQLite table from a column list, or brings an existing table to
// a new list: columns the list keeps keep their data, dropped ones lose it,
// new ones start NULL (or their default). Only names are compared (ignoring
// case); the names are the texts in square brackets of the list. The table
// name and every bracketed name must be plain identifiers ([A-Za-z0-9_]+),
// or CSQLite3Exception "Invalid identifier" is thrown before anything runs.
// Run it inside the caller's transaction, so a failed rebuild rolls back.

#include "common/sqlite/sqlite3_db.h"

#include <quote/orvex_global.h>

namespace Orvex {

// True; SQLite failures pass on as CSQLite3Exception.
ORVEX_EXPORT bool CreateTable(CSQLite3DB& db, const char* table, const char* columns, bool temp);

}  // namespace Orvex
