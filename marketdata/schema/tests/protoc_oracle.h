#pragma once
// Reference encodings for the schema tests. Expected bytes come from the
// protoc tool run over the schema's own .proto files, never from the code
// under test.

#include <google/protobuf/message_lite.h>

#include <functional>
#include <string>
#include <vector>

namespace quorin::testing {

// Encodes `text` (protobuf text format) as message `fullName` with
// `protoc --encode`. Adds a test failure and returns "" when protoc fails.
std::string protocEncode(const std::string& fullName, const std::string& text);

// The schema files as protoc reads them: a serialized FileDescriptorSet.
std::string protocDescriptorSet();

// "08 C1 B8 02" for the bytes 0x08 0xC1 0xB8 0x02, and back (spaces ignored).
std::string hex(const std::string& bytes);
std::string unhex(const std::string& text);

// Wire fixtures: a double's eight little-endian bytes; a length-delimited
// field (tag given in hex, body shorter than 128 bytes).
std::string dbl(double v);
std::string lengthDelimited(const std::string& tagHex, const std::string& body);

// One row of an encoding table: a message filled through the generated
// setters must serialize exactly as protoc encodes `text`.
template <class M>
struct WireCase {
    const char* name;
    std::string text;
    std::function<void(M&)> fill;
};

// For every case: ours == protoc's bytes, and protoc's bytes parse and
// serialize again to the same bytes.
void expectSameBytes(const char* name, const google::protobuf::MessageLite& filled,
                     const std::string& text);

template <class M>
void expectMatchesProtoc(const std::vector<WireCase<M>>& cases)
{
    for (const auto& c : cases) {
        M msg;
        c.fill(msg);
        expectSameBytes(c.name, msg, c.text);
    }
}

}  // namespace quorin::testing
