#pragma once

// Formula groups in memory (g_aGroup) and in the stores. Same failure
// convention as formula_store.h.

#include <cstdint>

class SQLite3DB;

namespace calvex {

// Group table of a set: "GroupInfo1".."GroupInfo5" for sets 1..5, else "GroupInfo".
const char* groupTableName(short set);

bool LoadGruopInfo();
bool LoadGruopInfoUS();
bool AddGroup(short gtype, const char* name, short subtype);
bool DelGroup(short gtype, uint32_t key, short subtype);
bool SaveGroup2DB(short gtype, int ignored);
bool SaveGroupDB(short set);
bool SaveGroupDBUS(short set);
bool LoadDBGroup(short set);
bool LoadDBGroupUS(short set);
// The in-memory groups of gtype in place of its rows of an open store;
// throws SQLite3Exception.
void WriteGroups(SQLite3DB& db, short gtype, bool withSubtype);
// Name of the group of set whose key is key; empty when none.
const char* groupNameOf(short set, uint32_t key);

}  // namespace calvex
