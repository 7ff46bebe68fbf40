#include "formula/compiler/user_store.h"

#include "common/sqlite/sqlite3_store.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/store_schema.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calvex {

namespace {

UserStoreNotice g_notice = nullptr;

// The store holds formula passwords: a new file is private to the user.
void createPrivate(const std::string& path)
{
    // A folder in the store's place is left to the store, which sets it aside.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return;
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        throw SQLite3Exception(SQLITE_CANTOPEN, strerror(errno));
    close(fd);
}

CSQLite3StoreRecipe userStoreRecipe()
{
    CSQLite3StoreRecipe recipe;
    recipe.seed = &createPrivate;
    recipe.prepare = [](CSQLite3DB& db) {
        for (int i = 0; i < kStoreTableCount; ++i) {
            if (!db.tableExists(kStoreTables[i].name))
                db.execDML(kStoreTables[i].createSql);
        }
    };
    return recipe;
}

void report(const char* function, const std::string& path, const CSQLite3StoreOutcome& outcome)
{
    if (outcome.recreated()) {
        const std::string line = DescribeSQLite3Store("user store", path, outcome);
        printf("%s\n", line.c_str());
        fflush(stdout);
        qWarning("%s", line.c_str());
        if (g_notice)
            g_notice(path.c_str(), outcome.keptAs.c_str());
    } else if (!outcome.open && !outcome.reason.empty()) {
        printStoreFailure(function, path, outcome.reason.c_str());
    }
}

// What the catalogue holds in memory, into a store made afresh: the
// user's formulas of every set and the group lists.
void writeMemory(SQLite3DB& db)
{
    db.execDML("begin transaction;");
    for (short set = 0; set < kFormulaSetCount; ++set) {
        WriteUserSet(db, set);
        WriteGroups(db, set, true);
    }
    db.execDML("commit transaction;");
}

}  // namespace

void SetUserStoreNotice(UserStoreNotice notice)
{
    g_notice = notice;
}

bool OpenUserStore(const char* function, const std::string& path, SQLite3DB& db)
{
    try {
        createPrivate(path);
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        return false;
    }
    const CSQLite3StoreOutcome outcome = OpenSQLite3Store(db, path, userStoreRecipe());
    report(function, path, outcome);
    return outcome.open;
}

bool WriteUserStore(const char* function, const std::function<void(SQLite3DB& db)>& work)
{
    const std::string path = userStorePath();
    SQLite3DB db;
    try {
        db.open(path.c_str());
        work(db);
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        const CSQLite3StoreOutcome outcome = RecreateDamagedSQLite3Store(db, path, userStoreRecipe(), e);
        report(function, path, outcome);
        if (!outcome.open)
            return false;
    }
    try {
        writeMemory(db);
        work(db);
        return true;
    } catch (const SQLite3Exception& e) {
        printStoreFailure(function, path, e);
        return false;
    }
}

}  // namespace calvex
