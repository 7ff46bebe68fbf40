#pragma once

// Fixture helpers for tests of the formula stores and the catalogue: fresh
// root and user folders and empty process-wide tables.

#include "formula/compiler/formula_tables.h"
#include "formula/compiler/text_protection.h"
#include "testing/iconv_reference.h"
#include "testing/sqlite_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace formula_test {

inline void clearFormulaTables()
{
    for (int s = 0; s < kFormulaSetCount; ++s) {
        memset(g_aGSIndex[s], 0, sizeof(g_aGSIndex[s]));
        g_nGSIndex[s] = 0;
        g_aSIdxMap[s].clear();
        g_aGroup[s].clear();
    }
}

// A user record of set with the given code and plain password.
inline SelfIndex makeRecord(short set, const char* code, const std::string& password = "")
{
    SelfIndex rec;
    memset(&rec, 0, sizeof(rec));
    rec.nset = set;
    copyField(rec.code, sizeof(rec.code), code);
    copyField(rec.passwd, sizeof(rec.passwd), toMemoryForm(password).c_str());
    rec.ndelstatus = 2;
    return rec;
}

// Runs the sqlite3 tool on a database; returns its standard output as
// bytes, for texts that are not UTF-8.
inline QByteArray sqliteToolBytes(const QString& db, const QString& sql)
{
    return orvex::testing::sqliteOutput(db, sql).trimmed();
}

// The sqlite3 tool's standard output as text.
inline QString sqliteTool(const QString& db, const QString& sql)
{
    return QString::fromUtf8(sqliteToolBytes(db, sql)).trimmed();
}

// The GBK bytes of a UTF-8 text, as the iconv tool makes them.
inline std::string gbkOf(const char* utf8)
{
    return orvex::testing::iconvBytes(utf8, "UTF-8", "GBK").toStdString();
}

class FolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && user.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("data"));
        g_szRootDir = root.path().toStdString();
        g_szUserDir = user.path().toStdString();
        clearFormulaTables();
    }
    void TearDown() override { clearFormulaTables(); }

    QString userStore() const { return user.filePath("userlab.dat"); }
    QString systemStore() const { return root.filePath("data/systemlab.dat"); }

    QTemporaryDir root;
    QTemporaryDir user;
};

}  // namespace formula_test
