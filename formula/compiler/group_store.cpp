/*
 * Moves formula groups between the lists in g_aGroup and the group tables of the system and user
 * stores. LoadGruopInfo rebuilds the lists from the system store and LoadGruopInfoUS then adds the
 * user's groups, so they must run in that order. AddGroup and DelGroup change one group in the
 * user store and in memory, while the save functions replace the rows of one type through
 * WriteGroups. LoadDBGroup and LoadDBGroupUS refill a single list from names alone. The lists are
 * used here without taking g_gsLock, so the caller has to hold it.
 */
#include "formula/compiler/group_store.h"

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/row_replace.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/user_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace calvex {

namespace {

// Covers types 0 to 7; the lists of sets 8 to 10 are not touched by loadAll.
constexpr int kLoadedGroupTypes = 8;

std::string selectRows(short gtype)
{
    // Types outside 1 to 5 share the table GroupInfo, and the condition on gtype keeps their rows
    // apart.
    return std::string("select gtype, subtype, nkey, szgrp from ") + groupTableName(gtype) + " where gtype=?;";
}

bool hasKey(short gtype, uint32_t key)
{
    const auto& list = g_aGroup[gtype];
    return std::any_of(list.begin(), list.end(), [key](const FGroupInfo& g) { return g.nkey == key; });
}

// Only types 0 and 6 have built-in groups. A function group takes its place in the list as
// subtype, so the third name gets 2; indicator groups all get 0.
void appendDefaults(short gtype)
{
    if (gtype == 0) {
        for (int i = 0; *g_aZBGroupNames[i]; ++i)
            g_aGroup[0].emplace_back(0, 0, hhlhash(g_aZBGroupNames[i]), g_aZBGroupNames[i]);
    } else if (gtype == 6) {
        for (int i = 0; *g_szFunGP[i]; ++i)
            g_aGroup[6].emplace_back(6, int16_t(i), hhlhash(g_szFunGP[i]), g_szFunGP[i]);
    }
}

// Reads the rows of one group type; with replace the list is rebuilt.
void readGroups(SQLite3DB& db, short gtype, bool replace)
{
    if (replace)
        g_aGroup[gtype].clear();
    SQLite3Statement stmt = db.compileStatement(selectRows(gtype).c_str());
    stmt.bind(1, int(gtype));
    bool any = false;
    for (SQLite3Query q = stmt.execQuery(); !q.eof(); q.nextRow()) {
        any = true;
        // Keys are unsigned 32-bit hashes, so they are read as text: 3000000000 would not fit a
        // signed int. A null field counts as 0.
        auto key = uint32_t(strtoul(q.getStringField(2, "0"), nullptr, 0));
        // When merging, the group already in memory wins, which also drops repeated keys among the
        // rows being read.
        if (!replace && hasKey(gtype, key))
            continue;
        g_aGroup[gtype].emplace_back(gtype, int16_t(q.getIntField(1)), key, q.getStringField(3));
    }
    // Defaults stand in only when the list is being rebuilt and the store has no row of this type.
    if (replace && !any)
        appendDefaults(gtype);
}

bool loadAll(const char* function, const std::string& path, bool replace)
{
    // A failure stops at the type being read: types before it keep their new lists and those after
    // it their old ones.
    try {
        SQLite3DB db;
        db.open(path.c_str());
        for (short t = 0; t < kLoadedGroupTypes; ++t)
            readGroups(db, t, replace);
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        return false;
    }
}

// An exception in WriteGroups skips the commit, so a half-replaced set of rows is not committed.
void writeGroupsInTransaction(SQLite3DB& db, short gtype, bool withSubtype)
{
    db.execDML("begin transaction;");
    WriteGroups(db, gtype, withSubtype);
    db.execDML("commit transaction;");
}

bool saveSystemGroups(short gtype)
{
    if (!isFormulaSet(gtype))
        return false;
    const std::string path = systemStorePath();
    try {
        SQLite3DB db;
        db.open(path.c_str());
        writeGroupsInTransaction(db, gtype, false);
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure("SaveGroupDB", path, e);
        return false;
    }
}

bool saveUserGroups(const char* function, short gtype, bool withSubtype)
{
    if (!isFormulaSet(gtype))
        return false;
    return WriteUserStore(function, [=](SQLite3DB& db) { writeGroupsInTransaction(db, gtype, withSubtype); });
}

// Only names are read: the key is hashed anew from each name, and type and subtype become 0
// whatever the set.
bool loadNamesOnly(const char* function, const std::string& path, short set)
{
    if (!isFormulaSet(set))
        return false;
    try {
        SQLite3DB db;
        db.open(path.c_str());
        SQLite3Statement stmt =
            db.compileStatement((std::string("select szgrp from ") + groupTableName(set) + ";").c_str());
        // The names are gathered aside, so a failure halfway leaves the current list as it was.
        std::vector<FGroupInfo> groups;
        for (SQLite3Query q = stmt.execQuery(); !q.eof(); q.nextRow())
            groups.emplace_back(0, 0, hhlhash(q.getStringField(0)), q.getStringField(0));
        // An empty table does not clear the list in memory; only set 0 falls back to its defaults.
        if (!groups.empty())
            g_aGroup[set] = std::move(groups);
        else if (set == 0)
            appendDefaults(0);
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        return false;
    }
}

}  // namespace

const char* groupTableName(short set)
{
    static const char* const names[] = {"GroupInfo", "GroupInfo1", "GroupInfo2",
                                        "GroupInfo3", "GroupInfo4", "GroupInfo5"};
    return (set >= 1 && set <= 5) ? names[set] : names[0];
}

// The text belongs to the list entry, so the pointer holds only until the list changes.
const char* groupNameOf(short set, uint32_t key)
{
    if (!isFormulaSet(set))
        return "";
    for (const FGroupInfo& g : g_aGroup[set]) {
        if (g.nkey == key)
            return g.szgrp;
    }
    return "";
}

bool LoadGruopInfo()
{
    return loadAll("LoadGruopInfo", systemStorePath(), true);
}

bool LoadGruopInfoUS()
{
    return loadAll("LoadGruopInfoUS", userStorePath(), false);
}

bool AddGroup(short gtype, const char* name, short subtype)
{
    if (!isFormulaSet(gtype) || !name)
        return false;
    uint32_t key = hhlhash(name);
    // Groups are identified by the hash of their name alone. One already in memory is refused
    // before the store is opened.
    if (hasKey(gtype, key))
        return false;
    g_aGroup[gtype].emplace_back(gtype, subtype, key, name);
    // The store receives the name as the record holds it, not the argument, so that both copies
    // agree.
    const FGroupInfo added = g_aGroup[gtype].back();
    const bool stored = WriteUserStore("AddGroup", [&](SQLite3DB& db) {
        db.execDML("begin transaction;");
        std::string table = groupTableName(gtype);
        SQLite3Statement del = db.compileStatement(("delete from " + table + " where gtype=? and nkey=?;").c_str());
        // The user store may hold a row with this key that is not in memory; deleting it first
        // avoids a second one.
        del.bind(1, int(gtype));
        del.bind(2, int64_t(key));
        del.execDML();
        SQLite3Statement ins = db.compileStatement(
            ("insert into " + table + " (gtype, subtype, nkey, szgrp, intro) values (?, ?, ?, ?, '');").c_str());
        ins.bind(1, int(gtype));
        ins.bind(2, int(subtype));
        // Widening the unsigned key to 64 bits keeps keys above 2147483647 positive, here as in
        // the delete.
        ins.bind(3, int64_t(key));
        ins.bind(4, added.szgrp);
        ins.execDML();
        db.execDML("commit transaction;");
    });
    // A group that was not stored is not kept in memory either.
    if (!stored)
        g_aGroup[gtype].pop_back();
    return stored;
}

bool DelGroup(short gtype, uint32_t key, short subtype)
{
    if (!isFormulaSet(gtype))
        return false;
    // The store comes first, so a failed write leaves the memory list unchanged. A single delete
    // is atomic in SQLite and needs no explicit transaction.
    const bool deleted = WriteUserStore("DelGroup", [&](SQLite3DB& db) {
        SQLite3Statement del = db.compileStatement(
            (std::string("delete from ") + groupTableName(gtype) + " where gtype=? and nkey=?;").c_str());
        del.bind(1, int(gtype));
        del.bind(2, int64_t(key));
        del.execDML();
    });
    if (!deleted)
        return false;
    auto& list = g_aGroup[gtype];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const FGroupInfo& g) { return g.nkey == key && g.subtype == subtype; });
    // A group that is not in memory is no error once the store has been written.
    if (it != list.end())
        list.erase(it);
    return true;
}

bool SaveGroup2DB(short gtype, int)
{
    return saveUserGroups("SaveGroup2DB", gtype, true);
}

bool SaveGroupDB(short set)
{
    return saveSystemGroups(set);
}

bool SaveGroupDBUS(short set)
{
    return saveUserGroups("SaveGroupDBUS", set, false);
}

// Opens no transaction of its own; writeGroupsInTransaction supplies it for the save functions.
void WriteGroups(SQLite3DB& db, short gtype, bool withSubtype)
{
    // Columns and row values must stay parallel. Without the subtype, index 1 is erased from both,
    // leaving gtype, nkey, szgrp and intro; intro is written empty.
    KeyedTable table = {groupTableName(gtype), {"gtype"}, {"gtype", "subtype", "nkey", "szgrp", "intro"}};
    if (!withSubtype)
        table.columns.erase(table.columns.begin() + 1);
    std::vector<Row> rows;
    for (const FGroupInfo& g : g_aGroup[gtype]) {
        Row row = {int64_t(g.gtype), int64_t(g.subtype), int64_t(g.nkey),
                   std::string(g.szgrp, strnlen(g.szgrp, sizeof(g.szgrp))), std::string()};
        if (!withSubtype)
            row.erase(row.begin() + 1);
        rows.push_back(std::move(row));
    }
    // The key value limits the replacement to this type, so other types in a shared table keep
    // their rows.
    ReplaceRows(db, table, {int64_t(gtype)}, rows);
}

bool LoadDBGroup(short set)
{
    return loadNamesOnly("LoadDBGroup", systemStorePath(), set);
}

bool LoadDBGroupUS(short set)
{
    return loadNamesOnly("LoadDBGroupUS", userStorePath(), set);
}

}  // namespace calvex
