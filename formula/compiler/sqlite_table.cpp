#include "formula/compiler/sqlite_db.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

[[noreturn]] void raise(const char* text)
{
    throw SQLite3Exception(CPPSQLITE_ERROR, text);
}

}  // namespace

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
    m_nCurrentRow = row;
}

int SQLite3Table::indexOf(const char* name) const
{
    checkResults();
    if (name) {
        for (int i = 0; i < m_nCols; ++i) {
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
    return m_paszResults[(m_nCurrentRow + 1) * m_nCols + i];
}

const char* SQLite3Table::fieldValue(const char* name) const
{
    return fieldValue(indexOf(name));
}

bool SQLite3Table::fieldIsNull(int i) const
{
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
    return m_paszResults[i];
}
