/*
 * Builds the error text when the exception is created, so it stays readable after SQLite's own
 * message buffer is freed or reused.
 */
#include "formula/compiler/sqlite_exception.h"

#include <sqlite3.h>

#include <map>

namespace {

std::string formatMessage(int code, const char* text)
{
    // Code 5 with the text "database is locked" gives "SQLITE_BUSY[5]: database is locked"; a null
    // text leaves nothing after the colon.
    return std::string(SQLite3Exception::errorCodeAsString(code)) + "[" + std::to_string(code) +
           "]: " + (text ? text : "");
}

}  // namespace

SQLite3Exception::SQLite3Exception(int code, char* sqliteMessage, bool freeMessage)
    : m_nCode(code), m_sMessage(formatMessage(code, sqliteMessage))
{
    // The initializer list has already copied the text into m_sMessage, so the buffer can go now.
    if (sqliteMessage && freeMessage)
        sqlite3_free(sqliteMessage);
}

SQLite3Exception::SQLite3Exception(int code, const char* message)
    : m_nCode(code), m_sMessage(formatMessage(code, message))
{
}

const char* SQLite3Exception::errorCodeAsString(int code)
{
    static const std::map<int, const char*> names = {
        {0, "SQLITE_OK"},          {1, "SQLITE_ERROR"},     {2, "SQLITE_INTERNAL"},
        {3, "SQLITE_PERM"},        {4, "SQLITE_ABORT"},     {5, "SQLITE_BUSY"},
        {6, "SQLITE_LOCKED"},      {7, "SQLITE_NOMEM"},     {8, "SQLITE_READONLY"},
        {9, "SQLITE_INTERRUPT"},   {10, "SQLITE_IOERR"},    {11, "SQLITE_CORRUPT"},
        {12, "SQLITE_NOTFOUND"},   {13, "SQLITE_FULL"},     {14, "SQLITE_CANTOPEN"},
        {15, "SQLITE_PROTOCOL"},   {16, "SQLITE_EMPTY"},    {17, "SQLITE_SCHEMA"},
        {18, "SQLITE_TOOBIG"},     {19, "SQLITE_CONSTRAINT"}, {20, "SQLITE_MISMATCH"},
        {21, "SQLITE_MISUSE"},     {22, "SQLITE_NOLFS"},    {23, "SQLITE_AUTH"},
        {24, "SQLITE_FORMAT"},     {25, "SQLITE_RANGE"},    {100, "SQLITE_ROW"},
        {101, "SQLITE_DONE"},      {CPPSQLITE_ERROR, "CPPSQLITE_ERROR"},
    };
    // Only the listed codes have names. An extended result code such as 517 is not reduced to its
    // base code 5 and comes back as UNKNOWN_ERROR, with the number still in the message.
    auto it = names.find(code);
    return it == names.end() ? "UNKNOWN_ERROR" : it->second;
}
