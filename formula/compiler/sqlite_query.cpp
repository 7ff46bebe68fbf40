/*
 * Reads query results in two ways: SQLite3Query steps through a live statement one row at a time,
 * while SQLite3Table holds a complete result in memory and can go to any row. In both, access by
 * name first finds the column index and then uses the access by index, where the range is checked.
 * Numbers are parsed from the column's text, with a caller's default for NULL. Once a statement or
 * table is released or moved away, its accessors throw instead of touching the old pointer.
 */
#include "formula/compiler/sqlite_db.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Being noreturn lets fieldIndex and indexOf end in this call without a return value.
[[noreturn]] void raise(const char* text)
{
    throw SQLite3Exception(CPPSQLITE_ERROR, text);
}

}  // namespace

// No step is taken here: the caller passes in whether the statement is already at its end, and
// nextRow keeps that flag current.
SQLite3Query::SQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownStmt)
    : m_pDB(db), m_pVM(stmt), m_bEof(eof), m_nCols(sqlite3_column_count(stmt)), m_bOwnVM(ownStmt)
{
}

SQLite3Query::SQLite3Query(SQLite3Query&& other) noexcept
{
    *this = std::move(other);
}

SQLite3Query& SQLite3Query::operator=(SQLite3Query&& other) noexcept
{
    if (this != &other) {
        // finalize can throw, and an exception leaving a noexcept function would end the process,
        // so the old statement's error is dropped.
        try {
            finalize();
        } catch (...) {
        }
        m_pDB = other.m_pDB;
        // The source loses its statement, so it cannot finalize it a second time.
        m_pVM = std::exchange(other.m_pVM, nullptr);
        m_bEof = other.m_bEof;
        m_nCols = other.m_nCols;
        m_bOwnVM = other.m_bOwnVM;
    }
    return *this;
}

SQLite3Query::~SQLite3Query()
{
    // Destructors are noexcept by default; call finalize directly where its error matters.
    try {
        finalize();
    } catch (...) {
    }
}

void SQLite3Query::checkVM() const
{
    if (!m_pVM)
        raise("Null Virtual Machine pointer");
}

void SQLite3Query::checkField(int i) const
{
    checkVM();
    if (i < 0 || i >= m_nCols)
        raise("Invalid field index requested");
}

bool SQLite3Query::eof() const
{
    checkVM();
    return m_bEof;
}

void SQLite3Query::nextRow()
{
    checkVM();
    int rc = sqlite3_step(m_pVM);
    if (rc == SQLITE_DONE) {
        m_bEof = true;
    } else if (rc == SQLITE_ROW) {
        m_bEof = false;
    } else {
        // Reset returns the error of the failed step and leaves a statement owned by someone else
        // ready for reuse.
        rc = sqlite3_reset(m_pVM);
        const char* msg = sqlite3_errmsg(m_pDB);
        // The message is copied before the finalize below, which may overwrite or free SQLite's
        // text.
        SQLite3Exception error(rc, msg);
        if (m_bOwnVM) {
            sqlite3_finalize(m_pVM);
            m_pVM = nullptr;
        }
        throw error;
    }
}

int SQLite3Query::numFields() const
{
    checkVM();
    return m_nCols;
}

int SQLite3Query::fieldIndex(const char* name) const
{
    checkVM();
    if (name) {
        for (int i = 0; i < m_nCols; ++i) {
            const char* col = sqlite3_column_name(m_pVM, i);
            // The comparison is case-sensitive, and when a join yields two columns of the same
            // name the first one wins.
            if (col && strcmp(name, col) == 0)
                return i;
        }
    }
    raise("Invalid field name requested");
}

const char* SQLite3Query::fieldName(int i) const
{
    checkField(i);
    return sqlite3_column_name(m_pVM, i);
}

const char* SQLite3Query::fieldDeclType(int i) const
{
    checkField(i);
    return sqlite3_column_decltype(m_pVM, i);
}

int SQLite3Query::fieldDataType(int i) const
{
    checkField(i);
    return sqlite3_column_type(m_pVM, i);
}

const char* SQLite3Query::fieldValue(int i) const
{
    checkField(i);
    // SQLite owns this text: it is valid only until the next step, reset or finalize, or another
    // conversion of the column. A NULL value gives a null pointer.
    return reinterpret_cast<const char*>(sqlite3_column_text(m_pVM, i));
}

const char* SQLite3Query::fieldValue(const char* name) const
{
    return fieldValue(fieldIndex(name));
}

bool SQLite3Query::fieldIsNull(int i) const
{
    return fieldDataType(i) == SQLITE_NULL;
}

bool SQLite3Query::fieldIsNull(const char* name) const
{
    return fieldIsNull(fieldIndex(name));
}

int64_t SQLite3Query::getIntField(int i, int64_t nullValue) const
{
    // Must come first, as strtoll cannot take the null pointer of a NULL value.
    if (fieldIsNull(i))
        return nullValue;
    // Parsing stops at the first character that does not fit: a real 3.7 gives 3, and text without
    // a leading number gives 0.
    return strtoll(fieldValue(i), nullptr, 10);
}

int64_t SQLite3Query::getIntField(const char* name, int64_t nullValue) const
{
    return getIntField(fieldIndex(name), nullValue);
}

double SQLite3Query::getFloatField(int i, double nullValue) const
{
    if (fieldIsNull(i))
        return nullValue;
    return strtod(fieldValue(i), nullptr);
}

double SQLite3Query::getFloatField(const char* name, double nullValue) const
{
    return getFloatField(fieldIndex(name), nullValue);
}

const char* SQLite3Query::getStringField(int i, const char* nullValue) const
{
    if (fieldIsNull(i))
        return nullValue;
    return fieldValue(i);
}

const char* SQLite3Query::getStringField(const char* name, const char* nullValue) const
{
    return getStringField(fieldIndex(name), nullValue);
}

const unsigned char* SQLite3Query::getBlobField(int i, int& len) const
{
    checkField(i);
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(m_pVM, i));
    // Asked for after the blob, so the length belongs to the form just fetched. A zero-length blob
    // gives a null pointer with len 0.
    len = sqlite3_column_bytes(m_pVM, i);
    return bytes;
}

const unsigned char* SQLite3Query::getBlobField(const char* name, int& len) const
{
    return getBlobField(fieldIndex(name), len);
}

void SQLite3Query::finalize()
{
    if (m_pVM && m_bOwnVM) {
        int rc = sqlite3_finalize(m_pVM);
        // Cleared before the throw, so a second call, such as the destructor's, does nothing. A
        // statement that is not owned is left alone and the query stays usable.
        m_pVM = nullptr;
        if (rc != SQLITE_OK)
            throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    }
}

SQLite3Table::SQLite3Table(char** results, int rows, int cols)
    : m_paszResults(results), m_nRows(rows), m_nCols(cols)
{
}

SQLite3Table::SQLite3Table(SQLite3Table&& other) noexcept
{
    *this = std::move(other);
}

SQLite3Table& SQLite3Table::operator=(SQLite3Table&& other) noexcept
{
    if (this != &other) {
        finalize();
        // The source's null pointer makes its later calls throw and keeps the result from being
        // freed twice.
        m_paszResults = std::exchange(other.m_paszResults, nullptr);
        m_nRows = other.m_nRows;
        m_nCols = other.m_nCols;
        m_nCurrentRow = other.m_nCurrentRow;
    }
    return *this;
}

SQLite3Table::~SQLite3Table()
{
    finalize();
}

void SQLite3Table::finalize()
{
    if (m_paszResults) {
        // An array from sqlite3_get_table must be released by this function, not by sqlite3_free.
        sqlite3_free_table(m_paszResults);
        m_paszResults = nullptr;
    }
}

void SQLite3Table::checkResults() const
{
    if (!m_paszResults)
        raise("Null Results pointer");
}

int SQLite3Table::numFields() const
{
    checkResults();
    return m_nCols;
}

int SQLite3Table::numRows() const
{
    checkResults();
    return m_nRows;
}

void SQLite3Table::setRow(int row)
{
    checkResults();
    if (row < 0 || row >= m_nRows)
        raise("Invalid row index requested");
    // Rows count from 0 without the header, and may be visited in any order and more than once.
    m_nCurrentRow = row;
}

int SQLite3Table::indexOf(const char* name) const
{
    checkResults();
    if (name) {
        for (int i = 0; i < m_nCols; ++i) {
            // The first m_nCols entries of the array are the column names; they are matched with
            // case.
            if (m_paszResults[i] && strcmp(name, m_paszResults[i]) == 0)
                return i;
        }
    }
    raise("Invalid field name requested");
}

const char* SQLite3Table::fieldValue(int i) const
{
    checkResults();
    if (i < 0 || i >= m_nCols)
        raise("Invalid field index requested");
    // The + 1 skips the row of names: with 3 columns, field 2 of row 1 is entry (1 + 1) * 3 + 2 =
    // 8.
    return m_paszResults[(m_nCurrentRow + 1) * m_nCols + i];
}

const char* SQLite3Table::fieldValue(const char* name) const
{
    return fieldValue(indexOf(name));
}

bool SQLite3Table::fieldIsNull(int i) const
{
    // A NULL value is a null entry; an empty string is not null.
    return fieldValue(i) == nullptr;
}

bool SQLite3Table::fieldIsNull(const char* name) const
{
    return fieldIsNull(indexOf(name));
}

int64_t SQLite3Table::getIntField(int i, int64_t nullValue) const
{
    const char* v = fieldValue(i);
    return v ? strtoll(v, nullptr, 10) : nullValue;
}

int64_t SQLite3Table::getIntField(const char* name, int64_t nullValue) const
{
    return getIntField(indexOf(name), nullValue);
}

double SQLite3Table::getFloatField(int i, double nullValue) const
{
    const char* v = fieldValue(i);
    return v ? strtod(v, nullptr) : nullValue;
}

double SQLite3Table::getFloatField(const char* name, double nullValue) const
{
    return getFloatField(indexOf(name), nullValue);
}

const char* SQLite3Table::getStringField(int i, const char* nullValue) const
{
    const char* v = fieldValue(i);
    // The text belongs to the table and lasts until its result is freed; nullValue is handed back
    // as the same pointer, so it must live as long as the caller uses it.
    return v ? v : nullValue;
}

const char* SQLite3Table::getStringField(const char* name, const char* nullValue) const
{
    return getStringField(indexOf(name), nullValue);
}

const char* SQLite3Table::fieldName(int i) const
{
    checkResults();
    if (i < 0 || i >= m_nCols)
        raise("Invalid field index requested");
    // Names do not depend on the current row.
    return m_paszResults[i];
}
