#pragma once

// Tables of the formula stores, created in this order when missing.

struct StoreTable {
    const char* name;
    const char* createSql;
};

extern const StoreTable kStoreTables[];
extern const int kStoreTableCount;
