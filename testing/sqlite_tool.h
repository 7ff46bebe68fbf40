#pragma once
// The sqlite3 tool as the reference reader of database files.

#include <QByteArray>
#include <QString>

namespace orvex::testing {

// The tool's standard output for `sql` on the database at `path`, as
// printed (no trimming). It waits up to two seconds for a writer's lock.
// When the tool fails or does not finish, the text says so and starts with
// "(sqlite3", so it equals no expected output.
QByteArray sqliteOutput(const QString& path, const QString& sql);

}  // namespace orvex::testing
