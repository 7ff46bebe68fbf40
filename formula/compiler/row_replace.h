#pragma once

// The one way the stores replace rows: the rows of a table that hold a key
// (a formula's row, its parameter rows, a set's groups) are deleted and
// written anew, unless the table already holds exactly the rows to be
// written. Then nothing is written at all, so a formula, parameter list or
// group list stored again unchanged leaves the file as it was, byte for
// byte. Values are compared as SQLite compares them with `IS`, the
// column's affinity applied (so "5.000" in a REAL column is 5).
// Throws SQLite3Exception; the caller holds the transaction.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class SQLite3DB;

namespace calvex {

using RowValue = std::variant<std::nullptr_t, int64_t, std::string>;
using Row = std::vector<RowValue>;

struct KeyedTable {
    const char* name;
    std::vector<const char*> key;      // the columns that select the rows replaced
    std::vector<const char*> columns;  // of every row written, in Row order
};

// False when the rows were there already and nothing was written.
bool ReplaceRows(SQLite3DB& db, const KeyedTable& table, const Row& key, const std::vector<Row>& rows);

}  // namespace calvex
