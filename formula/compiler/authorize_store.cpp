/*
 * Reads and writes one activation row per company in the user's SQLite store. The code travels
 * through two conversions: reading takes it from storage form to plain text to memory form, and
 * writing goes the other way with the same storage key. Both directions create the table when it
 * is missing, and a true result says only that the record was not null.
 */
#include "formula/compiler/authorize_store.h"

#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/protection_keys.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/store_codec.h"
#include "formula/compiler/text_protection.h"
#include "formula/compiler/user_store.h"

#include <cstring>

namespace calvex {
namespace {

const char kCreateTable[] =
    "create table AuthorizeCode (Company varchar(128) not null primary key, "
    "AuthorizeCode varchar(128) not null, Activate int not null);";

// The table has to exist before a statement on it is compiled, because SQLite resolves table names
// at that point.
void openWithTable(SQLite3DB& db, const std::string& path)
{
    db.open(path.c_str());
    if (!db.tableExists("AuthorizeCode"))
        db.execDML(kCreateTable);
}

// Stops at the field's size, so a name filling the whole array without a terminating zero is still
// read within bounds.
std::string companyOf(const AuthorizeInfo& record)
{
    return std::string(record.Company, strnlen(record.Company, sizeof record.Company));
}

}  // namespace

bool GetAuthorizeCode(AuthorizeInfo* record)
{
    if (!record)
        return false;
    const std::string path = userStorePath();
    try {
        SQLite3DB db;
        openWithTable(db, path);
        SQLite3Statement stmt =
            db.compileStatement("select AuthorizeCode, Activate from AuthorizeCode where Company=?;");
        const std::string company = companyOf(*record);
        stmt.bind(1, company.c_str());
        SQLite3Query q = stmt.execQuery();
        // No row for this company counts as success and leaves the record's fields alone.
        if (q.eof())
            return true;
        // Read both before touching the record, so a bad row leaves it whole.
        const std::string plain = fromStorageForm(protectionKeys().storageKey, q.getStringField("AuthorizeCode"));
        const int32_t activate = int32_t(q.getIntField("Activate"));
        copyField(record->AuthorizeCode, sizeof record->AuthorizeCode, toMemoryForm(plain).c_str());
        record->Activate = activate;
    } catch (const SQLite3Exception& e) {
        printStoreFailure("GetAuthorizeCode", path, e);
    }
    return true;
}

bool SetAuthorizeCode(AuthorizeInfo* record)
{
    if (!record)
        return false;
    const std::string memory(record->AuthorizeCode, strnlen(record->AuthorizeCode, sizeof record->AuthorizeCode));
    WriteUserStore("SetAuthorizeCode", [&](SQLite3DB& db) {
        const std::string stored = toStorageForm(protectionKeys().storageKey, fromMemoryForm(memory));
        if (!db.tableExists("AuthorizeCode"))
            db.execDML(kCreateTable);
        // Company is the primary key, so a second store for the same company replaces its row
        // instead of failing on the duplicate.
        SQLite3Statement stmt =
            db.compileStatement("replace into AuthorizeCode (Company,AuthorizeCode,Activate) values (?,?,?);");
        const std::string company = companyOf(*record);
        stmt.bind(1, company.c_str());
        stmt.bind(2, stored.c_str());
        stmt.bind(3, int(record->Activate));
        stmt.execDML();
    });
    return true;
}

}  // namespace calvex
