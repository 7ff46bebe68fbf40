/*
 * Loads whole query results and formats text through SQLite, with each result object owning the
 * memory SQLite allocated for it.
 */
#include "formula/compiler/sqlite_db.h"

#include <sqlite3.h>

#include <cstdarg>

SQLite3Table SQLite3DB::getTable(const char* sql)
{
    checkDB();
    char** results = nullptr;
    int rows = 0;
    int cols = 0;
    char* err = nullptr;
    int rc = sqlite3_get_table(handle(), sql, &results, &rows, &cols, &err);
    // The exception copies err into its message and then frees it.
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, err, true);
    return SQLite3Table(results, rows, cols);
}

SQLite3Buffer::~SQLite3Buffer()
{
    clear();
}

const char* SQLite3Buffer::format(const char* fmt, ...)
{
    // Frees the previous text, so a pointer from an earlier call ends here.
    clear();
    va_list args;
    va_start(args, fmt);
    m_pBuf = sqlite3_vmprintf(fmt, args);
    va_end(args);
    return m_pBuf;
}

void SQLite3Buffer::clear()
{
    if (m_pBuf) {
        sqlite3_free(m_pBuf);
        m_pBuf = nullptr;
    }
}
