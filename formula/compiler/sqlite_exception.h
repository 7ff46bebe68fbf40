#pragma once

// The one error type of the SQLite layer: SQLite's result code (or
// CPPSQLITE_ERROR for the layer's own failures) and "<NAME>[<code>]: <text>".

#include <string>

constexpr int CPPSQLITE_ERROR = 1000;

class SQLite3Exception {
public:
    // sqliteMessage, when given, was allocated by SQLite; it is freed here.
    SQLite3Exception(int code, char* sqliteMessage, bool freeMessage);
    SQLite3Exception(int code, const char* message);
    virtual ~SQLite3Exception() = default;

    int errorCode() const { return m_nCode; }
    const char* errorMessage() const { return m_sMessage.c_str(); }
    static const char* errorCodeAsString(int code);

private:
    int m_nCode;
    std::string m_sMessage;
};
