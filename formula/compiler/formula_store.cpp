#include "formula/compiler/formula_store.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/gbk_text.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/protection_keys.h"
#include "formula/compiler/row_replace.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/store_codec.h"
#include "formula/compiler/store_failure.h"
#include "formula/compiler/store_schema.h"
#include "formula/compiler/text_protection.h"
#include "formula/compiler/user_store.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace calvex {

namespace {

// Formular's columns as the user store writes them.
const KeyedTable kFormularRows = {
    "Formular",
    {"nset", "code"},
    {"nset", "code", "name", "level", "userlevel", "flag", "nparam", "nout", "status", "author", "ndrawmode",
     "ndelstatus", "expiredate", "date", "crypt", "passwd", "digest", "szgrp", "ngrp", "amtlimit", "vollimit",
     "fHuaDian", "timevalid", "param", "source", "frmdll", "introdue", "binary", "other"}};

std::string fixed(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

std::string decimals3(double v)
{
    char text[64];
    snprintf(text, sizeof(text), "%.3f", v);
    return text;
}

bool createStore(const char* function, const std::string& path, bool recreate)
{
    try {
        if (recreate)
            remove(path.c_str());
        // The store holds formula passwords: a new file is private to the user.
        int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd >= 0)
            close(fd);
        SQLite3DB db;
        db.open(path.c_str());
        for (int i = 0; i < kStoreTableCount; ++i) {
            if (!db.tableExists(kStoreTables[i].name))
                db.execDML(kStoreTables[i].createSql);
        }
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        return false;
    }
}

void readRow(const SQLite3Query& q, short set, bool systemStore, SelfIndex& rec, std::string& src,
             std::string& info)
{
    copyField(rec.name, sizeof(rec.name), q.getStringField("name"));
    std::string intro = decodeColumn(q.getStringField("introdue"));
    info.assign(intro.c_str());
    std::string other = decodeColumn(q.getStringField("other"));
    if (other.size() >= kSelfIndexAttrSize)
        memcpy(reinterpret_cast<char*>(&rec) + kSelfIndexAttrOffset, other.data(), kSelfIndexAttrSize);
    rec.ngrp = uint32_t(strtoul(q.getStringField("ngrp", "0"), nullptr, 10));
    rec.level = int8_t(q.getIntField("level"));

    const std::string& storageKey = protectionKeys().storageKey;
    std::string password;
    if (*q.getStringField("passwd"))
        password = fromStorageForm(storageKey, q.getStringField("passwd"));
    src = toMemoryForm(fromStorageForm(storageKey + password, q.getStringField("source")));
    copyField(rec.passwd, sizeof(rec.passwd), password.empty() ? "" : toMemoryForm(password).c_str());

    rec.nset = set;
    rec.ndrawmode = int32_t(q.getIntField("ndrawmode"));
    int32_t status = int32_t(q.getIntField("ndelstatus"));
    rec.ndelstatus = systemStore ? (status | kStatusSystem) : ((status | kStatusUser) & ~kStatusSystem);
    rec.userlevel = uint16_t(q.getIntField("userlevel"));
    rec.expiredate = uint32_t(q.getIntField("expiredate"));
    rec.date = uint32_t(q.getIntField("date"));
    copyField(rec.author, sizeof(rec.author), q.getStringField("author"));
    rec.amtlimit = q.getFloatField("amtlimit");
    rec.vollimit = uint32_t(q.getIntField("vollimit"));
    rec.fHuaDian = q.getFloatField("fHuaDian");
    rec.timevalid = int32_t(q.getIntField("timevalid"));
}

// A live record read again from the store it came from takes the row as it
// is now; a changed source drops the code compiled from the old one, so the
// next load compiles the new definition.
void refreshRecord(const SQLite3Query& q, short set, bool systemStore, SelfIndex& live)
{
    SelfIndex rec;
    memset(&rec, 0, sizeof(rec));
    copyField(rec.code, sizeof(rec.code), live.code);
    rec.hash = live.hash;
    std::string src, info;
    readRow(q, set, systemStore, rec, src, info);
    SIdxMap& entry = bufferEntry(set, live.code);
    const bool changed = src != entry.GetSrc();
    live = rec;
    entry.SetSrc(src.c_str());
    entry.SetInfo(info.c_str());
    if (changed) {
        entry.DropCompiled();
        CCalvexCompiler::GetInstance()->FreeELFBuffer(set, live.code);
    }
    entry.Attach(&live);
}

bool fromStore(const SelfIndex& rec, bool systemStore)
{
    return !rec.noSave && bool(rec.ndelstatus & kStatusSystem) == systemStore;
}

bool loadSet(const char* function, const std::string& path, short set, bool systemStore)
{
    if (!isFormulaSet(set))
        return false;
    printf("open db[%s] for load index[nset=%hd]\n", path.c_str(), set);
    try {
        SQLite3DB db;
        db.open(path.c_str());
        SQLite3Statement stmt = db.compileStatement("select * from Formular where nset=? order by code asc;");
        stmt.bind(1, int(set));
        for (SQLite3Query q = stmt.execQuery(); !q.eof(); q.nextRow()) {
            if (g_nGSIndex[set] >= kMaxSelfPerSet)
                break;
            SelfIndex rec;
            memset(&rec, 0, sizeof(rec));
            copyField(rec.code, sizeof(rec.code), q.getStringField("code"));
            rec.hash = Code2Hash(set, rec.code);
            SelfIndex* present = nullptr;
            for (int i = 0; i < g_nGSIndex[set] && !present; ++i)
                if (g_aGSIndex[set][i].hash == rec.hash)
                    present = &g_aGSIndex[set][i];
            if (present) {
                if (fromStore(*present, systemStore) && strcasecmp(present->code, rec.code) == 0)
                    refreshRecord(q, set, systemStore, *present);
                continue;
            }
            std::string src, info;
            readRow(q, set, systemStore, rec, src, info);
            SelfIndex* slot = appendRecord(set, rec);
            SIdxMap& entry = bufferEntry(set, slot->code);
            entry.SetSrc(src.c_str());
            entry.SetInfo(info.c_str());
        }
        printf("load success!\n");
        fflush(stdout);
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        return false;
    }
}

bool writableRecord(const SelfIndex* rec)
{
    return rec && !rec->noSave && !(rec->ndelstatus & kStatusSystem);
}

}  // namespace

void printStoreFailure(const char* function, const std::string& path, const SQLite3Exception& error)
{
    noteStoreFailure(function, path, error.code(), error.message());
}

void printStoreFailure(const char* function, const std::string& path, const char* message)
{
    noteStoreFailure(function, path, 0, message);
}

std::string systemStorePath()
{
    return g_szRootDir + "/data/systemlab.dat";
}

std::string userStorePath()
{
    return g_szUserDir + "/userlab.dat";
}

bool CreateFormular(const char* root, bool recreate)
{
    return createStore("CreateFormular", std::string(root ? root : "") + "/data/systemlab.dat", recreate);
}

bool CreateFormularUS(const char* userDir, bool recreate)
{
    const std::string path = std::string(userDir ? userDir : "") + "/userlab.dat";
    if (recreate)
        remove(path.c_str());
    SQLite3DB db;
    return OpenUserStore("CreateFormularUS", path, db);
}

bool LoadDBSelfIndex(short set)
{
    return loadSet("LoadDBSelfIndex", systemStorePath(), set, true);
}

bool LoadDBSelfIndexUS(short set)
{
    return loadSet("LoadDBSelfIndexUS", userStorePath(), set, false);
}

bool WriteSelfIndexToDB(SQLite3DB& db, const SelfIndex& rec)
{
    const std::string& storageKey = protectionKeys().storageKey;
    std::string group = groupNameOf(rec.nset, rec.ngrp);
    std::string password = fromMemoryForm(fixed(rec.passwd, sizeof(rec.passwd)));
    std::string storedPassword = password.empty() ? std::string() : toStorageForm(storageKey, password);
    std::string source;
    if (rec.source && *rec.source)
        source = toStorageForm(storageKey + password, fromMemoryForm(rec.source));
    std::string info = rec.introdue && *rec.introdue ? encodeColumn(std::string(rec.introdue) + '\0') : "";
    std::string attributes = encodeColumn(std::string(reinterpret_cast<const char*>(&rec) + kSelfIndexAttrOffset,
                                                      kSelfIndexAttrSize));
    const int64_t set = rec.nset;
    std::string code = fixed(rec.code, sizeof(rec.code));
    const Row row = {set, code, fixed(rec.name, sizeof(rec.name)), int64_t(rec.level), int64_t(rec.userlevel),
                     int64_t(0), int64_t(0), int64_t(0), std::string(gbkText("编译成功")),
                     fixed(rec.author, sizeof(rec.author)), int64_t(rec.ndrawmode), int64_t(rec.ndelstatus),
                     int64_t(rec.expiredate), int64_t(rec.date), int64_t(0), storedPassword, int64_t(0), group,
                     int64_t(hhlhash(group.c_str())), decimals3(rec.amtlimit), int64_t(rec.vollimit),
                     decimals3(rec.fHuaDian), int64_t(rec.timevalid), nullptr, source, int64_t(0), info, nullptr,
                     attributes};
    return ReplaceRows(db, kFormularRows, {set, code}, {row});
}

bool SaveOneSelfIndex(SelfIndex* rec)
{
    if (!writableRecord(rec))
        return false;
    return WriteUserStore("SaveOneSelfIndex", [rec](SQLite3DB& db) {
        db.execDML("begin transaction;");
        WriteSelfIndexToDB(db, *rec);
        db.execDML("commit transaction;");
    });
}

void WriteUserSet(SQLite3DB& db, short set)
{
    for (int i = 0; i < g_nGSIndex[set]; ++i) {
        const SelfIndex& rec = g_aGSIndex[set][i];
        if (writableRecord(&rec) && rec.code[0])
            WriteSelfIndexToDB(db, rec);
    }
}

bool SaveSelfToDB(short set)
{
    if (!isFormulaSet(set))
        return false;
    return WriteUserStore("SaveSelfToDB", [set](SQLite3DB& db) {
        db.execDML("begin transaction;");
        WriteUserSet(db, set);
        db.execDML("commit transaction;");
    });
}

bool DelOneSelfIndexUS(const SelfIndex* rec)
{
    if (!rec)
        return false;
    const std::string code = fixed(rec->code, sizeof(rec->code));
    return WriteUserStore("DelOneSelfIndexUS", [&](SQLite3DB& db) {
        db.execDML("begin transaction;");
        for (const char* sql : {"delete from Formular where nset=? and code=?;",
                                "delete from ParaInfo where nset=? and code=?;"}) {
            SQLite3Statement stmt = db.compileStatement(sql);
            stmt.bind(1, int(rec->nset));
            stmt.bind(2, code.c_str());
            stmt.execDML();
        }
        db.execDML("commit transaction;");
    });
}

}  // namespace calvex
