#include <gtest/gtest.h>
#include "common/sqlite/sqlite3_db.h"
TEST(SqliteTmp, Builds) { CSQLite3DB db; EXPECT_FALSE(db.isDbOpen()); }
