#pragma once
// The designed schema, written out independently of the .proto files:
// files with their packages and messages, and every message's fields as
// "name=number:type" ("[packed]" marks a packed repeated field).

#include <vector>

namespace quorin::testing {

struct SchemaFile {
    const char* name;
    const char* package;
    bool fullRuntime;
    std::vector<const char*> messages;
};

struct MessageFields {
    const char* fullName;
    const char* fields;
};

extern const std::vector<SchemaFile> kSchemaFiles;
extern const std::vector<MessageFields> kMessageFields;

}  // namespace quorin::testing
