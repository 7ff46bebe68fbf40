/*
 * Compares the bracketed names of a column list with the columns of the existing table and
 * rebuilds the table only when they differ. A rebuild creates a second table, copies the shared
 * columns, drops the old table and renames the new one. The names are checked first because they
 * are pasted into the SQL text.
 */
#include "quote/services/create_table.h"

#include <QRegularExpression>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

namespace Orvex {

namespace {

bool isIdentifier(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

void requireIdentifier(const std::string& name) {
  if (!isIdentifier(name))
    throw CSQLite3Exception(CPPSQLITE_ERROR, ("Invalid identifier: " + name).c_str());
}

// The names of the list: every match of \[([^\[]+)\], left to right.
std::vector<std::string> bracketedNames(const std::string& columns) {
  static const QRegularExpression bracketed(QStringLiteral(R"(\[([^\[]+)\])"));
  std::vector<std::string> names;
  auto it = bracketed.globalMatch(QString::fromStdString(columns));
  while (it.hasNext()) names.push_back(it.next().captured(1).toStdString());
  return names;
}

}  // namespace

bool CreateTable(CSQLite3DB& db, const char* table, const char* columns, bool temp) {
  // A null name becomes empty and so fails the identifier check.
  const std::string name = table ? table : "";
  const std::string list = columns ? columns : "";
  requireIdentifier(name);
  const std::vector<std::string> names = bracketedNames(list);
  for (const std::string& column : names) requireIdentifier(column);

  const std::string create = temp ? "create temp table " : "create table ";
  if (!db.tableExists(name.c_str(), temp)) {
    db.execDML((create + name + "(" + list + ");").c_str());
    return true;
  }

  const std::string schema = temp ? "temp." : "";
  std::string common;
  int count = 0;
  bool missing = false;
  {
    // The query lives in its own block so that it is closed before the drop below; SQLite refuses
    // to drop a table while a statement is still reading it.
    CSQLite3Query current = db.execQuery(("select * from " + (temp ? schema : "main.") + name).c_str());
    for (const std::string& column : names) {
      if (current.fieldExists(column.c_str())) {
        common += column + ",";
        ++count;
      } else {
        missing = true;
      }
    }
    if (!missing && count == current.numFields()) return true;
  }
  if (!common.empty()) common.pop_back();

  // The clock count keeps the interim name apart from the real one and adds only digits, so it
  // remains a plain identifier.
  const std::string rebuilt =
      name + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  db.execDML((create + rebuilt + "(" + list + ");").c_str());
  // With columns a, b and the list [b], [c], only b is copied and c takes its default. With no
  // shared column nothing is copied and the new table starts empty.
  if (!common.empty())
    db.execDML(("insert into " + schema + rebuilt + "(" + common + ") select " + common + " from " +
                schema + name + ";")
                   .c_str());
  db.execDML(("drop table " + schema + name + ";").c_str());
  db.execDML(("alter table " + schema + rebuilt + " rename to " + name + ";").c_str());
  return true;
}

}  // namespace Orvex
