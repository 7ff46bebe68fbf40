#include "formula/compiler/row_replace.h"

#include "formula/compiler/sqlite_db.h"

#include <algorithm>

namespace calvex {

namespace {

std::string joined(const std::vector<const char*>& columns, const char* tail, const char* separator)
{
    std::string out;
    for (const char* column : columns) {
        if (!out.empty())
            out += separator;
        out += column;
        out += tail;
    }
    return out;
}

std::string keyCondition(const KeyedTable& table)
{
    return joined(table.key, " IS ?", " and ");
}

void bindValues(SQLite3Statement& stmt, int first, const Row& values)
{
    int n = first;
    for (const RowValue& value : values) {
        if (std::holds_alternative<int64_t>(value))
            stmt.bind(n, static_cast<long long>(std::get<int64_t>(value)));
        else if (std::holds_alternative<std::string>(value))
            stmt.bind(n, std::get<std::string>(value).c_str());
        else
            stmt.bindNull(n);
        ++n;
    }
}

// Every row to be written is there as often as it is to be written, and no
// other row holds the key: one query per row gives both counts.
bool holdsExactly(SQLite3DB& db, const KeyedTable& table, const Row& key, const std::vector<Row>& rows)
{
    const std::string from = " from " + std::string(table.name) + " where " + keyCondition(table) + ";";
    if (rows.empty()) {
        SQLite3Statement all = db.compileStatement(("select count(*)" + from).c_str());
        bindValues(all, 1, key);
        SQLite3Query q = all.execQuery();
        return !q.eof() && q.getInt64Field(0) == 0;
    }
    // The row's values come first in the statement, the key after them.
    SQLite3Statement same = db.compileStatement(
        ("select count(*), total(" + joined(table.columns, " IS ?", " and ") + ")" + from).c_str());
    for (const Row& row : rows) {
        bindValues(same, 1, row);
        bindValues(same, int(row.size()) + 1, key);
        SQLite3Query q = same.execQuery();
        const bool exact = !q.eof() && q.getInt64Field(0) == int64_t(rows.size()) &&
                           q.getInt64Field(1) == int64_t(std::count(rows.begin(), rows.end(), row));
        q.finalize();
        same.reset();
        if (!exact)
            return false;
    }
    return true;
}

}  // namespace

bool ReplaceRows(SQLite3DB& db, const KeyedTable& table, const Row& key, const std::vector<Row>& rows)
{
    if (holdsExactly(db, table, key, rows))
        return false;
    SQLite3Statement del = db.compileStatement(("delete from " + std::string(table.name) + " where " +
                                                keyCondition(table) + ";").c_str());
    bindValues(del, 1, key);
    del.execDML();
    std::string marks;
    for (size_t i = 0; i < table.columns.size(); ++i)
        marks += i ? ", ?" : "?";
    SQLite3Statement ins = db.compileStatement(("insert into " + std::string(table.name) + " (" +
                                                joined(table.columns, "", ", ") + ") values (" + marks + ");")
                                                   .c_str());
    for (const Row& row : rows) {
        bindValues(ins, 1, row);
        ins.execDML();
    }
    return true;
}

}  // namespace calvex
