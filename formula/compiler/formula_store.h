#pragma once

// The formula stores: the shipped system store (<root>/data/systemlab.dat)
// and the user store (<user dir>/userlab.dat), of one schema. Each function
// opens the file, works and closes it; failures are caught, printed as
// "<function> faild,path=<path>,error=<message>" and reported by the result.
// Callers hold g_gsLock; the functions take no lock of their own.

#include "formula/compiler/formula_records.h"

#include <string>
#include <vector>

class CSQLite3Exception;
class SQLite3DB;

namespace calvex {

std::string systemStorePath();
std::string userStorePath();

// Create the tables that are missing; recreate deletes the file first. A
// damaged user store is set aside and made afresh (user_store.h).
bool CreateFormular(const char* root, bool recreate);
bool CreateFormularUS(const char* userDir, bool recreate);

// Append the set's stored formulas not yet live (by hash), and give the live
// ones read from the same store their stored rows again (a changed source
// is compiled afresh on its next load); false when the store could not be
// read (records read so far stay).
bool LoadDBSelfIndex(short set);
bool LoadDBSelfIndexUS(short set);

// Stores one user record; false for null, noSave and system records.
bool SaveOneSelfIndex(SelfIndex* rec);
bool SaveSelfToDB(short set);
// The set's user records (neither noSave nor system, with a code) into an
// open store; throws SQLite3Exception.
void WriteUserSet(SQLite3DB& db, short set);
// The one writer of Formular rows; false when the row was stored as it is
// already and nothing was written (row_replace.h). Throws SQLite3Exception.
bool WriteSelfIndexToDB(SQLite3DB& db, const SelfIndex& rec);
// Deletes the formula's Formular and ParaInfo rows from the user store.
bool DelOneSelfIndexUS(const SelfIndex* rec);

bool WriteParamToDB(short set, const char* code, const std::vector<ParamInfoEx*>& params);
// A compile's parameters (their defaults as current values) stored for the
// formula, keeping the current values the user store holds for parameters
// of the same name (ASCII case ignored), as the parameter panels merge
// them: storing a formula again resets none of the user's values. The
// values kept are written into the records given.
bool WriteCompiledParams(short set, const char* code, const std::vector<ParamInfoEx*>& params);
// With out null, counts the rows; else fills at most max records.
int LoadParamToDB(short set, const char* code, int max, ParamInfoEx* out);

// Prints the store failure line to standard output and the log and keeps
// it as the thread's last store failure (store_failure.h).
void printStoreFailure(const char* function, const std::string& path, const CSQLite3Exception& error);
void printStoreFailure(const char* function, const std::string& path, const char* message);

}  // namespace calvex
