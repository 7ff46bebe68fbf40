#include "formula/compiler/store_codec.h"

#include "formula/compiler/sqlite_binary.h"
#include "formula/compiler/text_protection.h"

std::string encodeColumn(const std::string& bytes)
{
    SQLite3Binary bin;
    bin.setBinary(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    return reinterpret_cast<const char*>(bin.getEncoded());
}

std::string decodeColumn(const char* text)
{
    if (!text || !*text)
        return {};
    SQLite3Binary bin;
    bin.setEncoded(reinterpret_cast<const unsigned char*>(text));
    int n = bin.getBinaryLength();
    return std::string(reinterpret_cast<const char*>(bin.getBinary()), size_t(n));
}

std::string toStorageForm(const std::string& key, const std::string& plain)
{
    std::string cipher = plain;
    RC5_encrypt(key, cipher);
    return encodeColumn(cipher);
}

std::string fromStorageForm(const std::string& key, const char* stored)
{
    std::string bytes = decodeColumn(stored);
    RC5_decrypt(key, bytes);
    return bytes;
}
