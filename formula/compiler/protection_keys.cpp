#include "formula/compiler/protection_keys.h"

#include <mutex>

namespace {

std::mutex g_keysLock;

ProtectionKeys& keysRecord()
{
    static ProtectionKeys keys;
    return keys;
}

}  // namespace

const ProtectionKeys& protectionKeys()
{
    return keysRecord();
}

void setProtectionKeys(const ProtectionKeys& keys)
{
    std::lock_guard<std::mutex> hold(g_keysLock);
    keysRecord() = keys;
}
