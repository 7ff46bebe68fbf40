#pragma once

// The user store's rule for a damaged file: when "userlab.dat" says it is
// no database, or is malformed (at creation, with a quick integrity check,
// or when a write meets it), the file is set aside beside the new one as
// "userlab.dat.damaged-<yyyyMMdd-HHmmss>" (common/sqlite/sqlite3_store.h)
// and an empty store takes its place; the notice set here is told. A write
// that met the damage first puts the formulas and groups held in memory
// into the new store, then runs again.
// Callers hold g_gsLock, as for every store function.

#include <functional>
#include <string>

class SQLite3DB;

namespace calvex {

// Told once per damaged file kept aside: the store's path and where the
// damaged file now lies. Null: nobody is told.
using UserStoreNotice = void (*)(const char* path, const char* keptAs);
void SetUserStoreNotice(UserStoreNotice notice);

// Opens (creating it private to the user when missing) the user store at
// `path` and creates the tables it lacks. False, printed under `function`,
// when it can be neither opened nor made afresh.
bool OpenUserStore(const char* function, const std::string& path, SQLite3DB& db);

// Opens the user store and runs `work` on it (work throws SQLite3Exception
// on failure). False, printed under `function`, on failure.
bool WriteUserStore(const char* function, const std::function<void(SQLite3DB& db)>& work);

}  // namespace calvex
