#pragma once

// The formula stores' view of the shared SQLite layer: field names compare
// exactly, binding failures carry fixed texts, and a whole result can be
// loaded as a table. Every failure throws SQLite3Exception.

#include "common/sqlite/sqlite3_db.h"

#include <cstdint>

using SQLite3Exception = CSQLite3Exception;
using SQLite3Query = CSQLite3Query;
using SQLite3Statement = CSQLite3Statement;

class SQLite3Table {
public:
    SQLite3Table() = default;
    SQLite3Table(char** results, int rows, int cols);
    SQLite3Table(SQLite3Table&& other) noexcept;
    SQLite3Table& operator=(SQLite3Table&& other) noexcept;
    virtual ~SQLite3Table();

    int numFields() const;
    int numRows() const;
    void setRow(int row);
    // Null for a NULL value.
    const char* fieldValue(int i) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int i) const;
    bool fieldIsNull(const char* name) const;
    int64_t getIntField(int i, int64_t nullValue = 0) const;
    int64_t getIntField(const char* name, int64_t nullValue = 0) const;
    double getFloatField(int i, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const;
    const char* getStringField(int i, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    const char* fieldName(int i) const;
    void finalize();

private:
    void checkResults() const;
    int indexOf(const char* name) const;

    char** m_paszResults = nullptr;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nCurrentRow = 0;
};

class SQLite3DB : public CSQLite3DB {
public:
    SQLite3DB() : CSQLite3DB(CSQLite3Rules{true, true}) {}

    SQLite3Table getTable(const char* sql);
};

// One text made by SQLite's formatting.
class SQLite3Buffer {
public:
    SQLite3Buffer() = default;
    ~SQLite3Buffer();
    SQLite3Buffer(const SQLite3Buffer&) = delete;
    SQLite3Buffer& operator=(const SQLite3Buffer&) = delete;

    const char* format(const char* fmt, ...);
    const char* text() const { return m_pBuf; }
    void clear();

private:
    char* m_pBuf = nullptr;
};
