#include "formula/compiler/formula_store.h"

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/gbk_text.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/protection_keys.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/store_codec.h"
#include "formula/compiler/store_schema.h"
#include "formula/compiler/text_protection.h"
#include "formula/compiler/user_store.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace calvex {

namespace {

const char kInsertFormular[] =
    "insert into Formular (nset, code, name, level, userlevel, flag, nparam, nout, status, author, "
    "ndrawmode, ndelstatus, expiredate, date, crypt, passwd, digest, szgrp, ngrp, amtlimit, "
    "vollimit, fHuaDian, timevalid, param, source, frmdll, introdue, binary, other) values "
    "(?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, NULL, ?, 0, ?, "
    "NULL, ?);";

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
        printStoreFailure(function, path, e.message());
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
            bool present = false;
            for (int i = 0; i < g_nGSIndex[set] && !present; ++i)
                present = g_aGSIndex[set][i].hash == rec.hash;
            if (present)
                continue;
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
        printStoreFailure(function, path, e.message());
        return false;
    }
}

bool writableRecord(const SelfIndex* rec)
{
    return rec && !rec->noSave && !(rec->ndelstatus & kStatusSystem);
}

}  // namespace

void printStoreFailure(const char* function, const std::string& path, const char* message)
{
    printf("%s faild,path=%s,error=%s\n", function, path.c_str(), message);
    fflush(stdout);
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

void WriteSelfIndexToDB(SQLite3DB& db, std::string& buffer, const SelfIndex& rec)
{
    const std::string& storageKey = protectionKeys().storageKey;
    std::string group = groupNameOf(rec.nset, rec.ngrp);
    std::string password = fromMemoryForm(fixed(rec.passwd, sizeof(rec.passwd)));
    std::string storedPassword = password.empty() ? std::string() : toStorageForm(storageKey, password);
    std::string source;
    if (rec.source && *rec.source)
        source = toStorageForm(storageKey + password, fromMemoryForm(rec.source));
    std::string info = rec.introdue && *rec.introdue ? encodeColumn(std::string(rec.introdue) + '\0') : "";
    buffer = encodeColumn(std::string(reinterpret_cast<const char*>(&rec) + kSelfIndexAttrOffset,
                                      kSelfIndexAttrSize));
    std::string code = fixed(rec.code, sizeof(rec.code));

    SQLite3Statement del = db.compileStatement("delete from Formular where nset=? and code=?;");
    del.bind(1, int(rec.nset));
    del.bind(2, code.c_str());
    del.execDML();

    SQLite3Statement ins = db.compileStatement(kInsertFormular);
    int p = 1;
    ins.bind(p++, int(rec.nset));
    ins.bind(p++, code.c_str());
    ins.bind(p++, fixed(rec.name, sizeof(rec.name)).c_str());
    ins.bind(p++, int(rec.level));
    ins.bind(p++, int(rec.userlevel));
    ins.bind(p++, gbkText("编译成功"));
    ins.bind(p++, fixed(rec.author, sizeof(rec.author)).c_str());
    ins.bind(p++, int(rec.ndrawmode));
    ins.bind(p++, int(rec.ndelstatus));
    ins.bind(p++, int64_t(rec.expiredate));
    ins.bind(p++, int64_t(rec.date));
    ins.bind(p++, storedPassword.c_str());
    ins.bind(p++, group.c_str());
    ins.bind(p++, int64_t(hhlhash(group.c_str())));
    ins.bind(p++, decimals3(rec.amtlimit).c_str());
    ins.bind(p++, int64_t(rec.vollimit));
    ins.bind(p++, decimals3(rec.fHuaDian).c_str());
    ins.bind(p++, int64_t(rec.timevalid));
    ins.bind(p++, source.c_str());
    ins.bind(p++, info.c_str());
    ins.bind(p++, buffer.c_str());
    ins.execDML();
}

bool SaveOneSelfIndex(SelfIndex* rec)
{
    if (!writableRecord(rec))
        return false;
    return WriteUserStore("SaveOneSelfIndex", [rec](SQLite3DB& db) {
        std::string buffer;
        db.execDML("begin transaction;");
        WriteSelfIndexToDB(db, buffer, *rec);
        db.execDML("commit transaction;");
    });
}

void WriteUserSet(SQLite3DB& db, short set)
{
    std::string buffer;
    for (int i = 0; i < g_nGSIndex[set]; ++i) {
        const SelfIndex& rec = g_aGSIndex[set][i];
        if (writableRecord(&rec) && rec.code[0])
            WriteSelfIndexToDB(db, buffer, rec);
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
