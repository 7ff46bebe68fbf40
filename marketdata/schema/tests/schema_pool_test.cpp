// The generated descriptor pool: which files and messages the library
// registers, the lite bar outside it, and every field's designed number,
// type and spelling.
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/tests/protoc_oracle.h"
#include "marketdata/schema/tests/schema_fields.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>
#include <gtest/gtest.h>

#include <set>
#include <type_traits>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;

namespace {

// Builds the one-line form used in kMessageFields from a descriptor, so a difference in order,
// name, number, type or packing shows up as a string mismatch. A message without fields gives an
// empty string.
std::string signature(const Descriptor* d)
{
    std::string out;
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (!out.empty())
            out += ' ';
        out += f->name() + '=' + std::to_string(f->number()) + ':';
        // The map test must come first. A map field also has a message type, its generated entry,
        // and would otherwise print as "ParamEntry" instead of "map".
        if (f->is_map())
            out += "map";
        else if (f->message_type())
            out += f->message_type()->name();
        else
            out += f->type_name();
        // Maps count as repeated as well, so without the exclusion param would end in "map[]".
        // Numeric lists are packed by default in proto3; lists of messages cannot be and get "[]".
        if (f->is_repeated() && !f->is_map())
            out += f->is_packed() ? "[packed]" : "[]";
    }
    return out;
}

// Adds a message before its nested ones and goes down through all levels. Map entry types count as
// nested types, so they are collected too.
void collectNested(const Descriptor* d, std::vector<std::string>* out)
{
    out->push_back(d->full_name());
    for (int i = 0; i < d->nested_type_count(); ++i)
        collectNested(d->nested_type(i), out);
}

// Messages of a file in declaration order, each followed by its nested ones.
void collectMessages(const google::protobuf::FileDescriptor* file, std::vector<std::string>* out)
{
    for (int i = 0; i < file->message_type_count(); ++i)
        collectNested(file->message_type(i), out);
}

}  // namespace

TEST(SchemaPool, HoldsTheFullRuntimeFilesAndMessages)
{
    // This pool holds what the generated code linked into the program has registered, so the
    // lookups test the library itself and not the .proto sources.
    const DescriptorPool* pool = DescriptorPool::generated_pool();
    int files = 0;
    for (const auto& file : quorin::testing::kSchemaFiles) {
        SCOPED_TRACE(file.name);
        const auto* fd = pool->FindFileByName(file.name);
        // Lite code registers no descriptors, so here a missing file is the expected result and
        // there is nothing further to look up.
        if (!file.fullRuntime) {
            EXPECT_EQ(fd, nullptr);
            continue;
        }
        // An assertion and not an expectation, because the pointer is used right below.
        ASSERT_NE(fd, nullptr);
        ++files;
        EXPECT_EQ(fd->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(fd->package(), file.package);
        for (const char* message : file.messages) {
            const Descriptor* d = pool->FindMessageTypeByName(message);
            ASSERT_NE(d, nullptr) << message;
            // Comparing pointers is enough: within one pool a file has a single descriptor. It
            // shows that the message is declared in this file and not just somewhere in the pool.
            EXPECT_EQ(d->file(), fd) << message;
        }
    }
    // The 20 listed files less the lite one. The count catches a row removed from the table or a
    // flag switched by mistake.
    EXPECT_EQ(files, 19);
    EXPECT_NE(pool->FindMessageTypeByName("station.message.TimeChart.TimeChatRow"), nullptr);
    EXPECT_NE(pool->FindMessageTypeByName("repository.message.CurrStockDataEx"), nullptr);
    EXPECT_EQ(pool->FindMessageTypeByName("station.message.KLine"), nullptr);
    EXPECT_EQ(pool->FindFileByName("PBCurrStockAndCalcData.proto")->dependency(0)->name(),
              "PBCurrStockDataEx.proto");
}

// The base classes are checked at compile time, so a change of runtime for the bar stops the
// build. Type names work in both runtimes, and a nested type has dots in its name although its C++
// class is TimeChart_TimeChatRow.
TEST(SchemaPool, LiteBarDerivesFromMessageLiteOnly)
{
    static_assert(std::is_base_of_v<google::protobuf::MessageLite, station::message::KLine>);
    static_assert(!std::is_base_of_v<google::protobuf::Message, station::message::KLine>);
    static_assert(std::is_base_of_v<google::protobuf::Message, repository::message::CurrStockDataEx>);
    EXPECT_EQ(station::message::KLine().GetTypeName(), "station.message.KLine");
    EXPECT_EQ(station::message::TimeChart_TimeChatRow().GetTypeName(),
              "station.message.TimeChart.TimeChatRow");
}

TEST(SchemaPool, EveryFieldHasItsDesignedNumberTypeAndName)
{
    // The lite file is not in the generated pool: take all files as protoc reads them.
    google::protobuf::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(quorin::testing::protocDescriptorSet()));
    google::protobuf::SimpleDescriptorDatabase database;
    for (const auto& file : set.file())
        ASSERT_TRUE(database.Add(file));
    // The pool builds files from the database on demand, so the database must outlive it;
    // declaring it first ensures that. Imports are resolved by name, whatever the order in which
    // files were added.
    DescriptorPool fromProtoc(&database);
    // The lookup makes the pool build each file, so a broken one stops the test here, before
    // collectMessages follows the pointer.
    for (const auto& file : quorin::testing::kSchemaFiles)
        ASSERT_NE(fromProtoc.FindFileByName(file.name), nullptr) << file.name;
    EXPECT_EQ(set.file_size(), 20);

    // Every message of the files is listed, and listed in its own file.
    std::set<std::string> listed;
    for (const auto& expected : quorin::testing::kMessageFields)
        listed.insert(expected.fullName);
    for (const auto& file : quorin::testing::kSchemaFiles) {
        std::vector<std::string> found;
        collectMessages(fromProtoc.FindFileByName(file.name), &found);
        // The vectors must match in order as well as content, so a new, removed or moved message
        // fails here even if its fields are right.
        EXPECT_EQ(found, std::vector<std::string>(file.messages.begin(), file.messages.end()));
        for (const auto& name : found)
            EXPECT_EQ(listed.count(name), 1u) << name;
    }

    for (const auto& expected : quorin::testing::kMessageFields) {
        SCOPED_TRACE(expected.fullName);
        const Descriptor* fromSource = fromProtoc.FindMessageTypeByName(expected.fullName);
        ASSERT_NE(fromSource, nullptr);
        EXPECT_EQ(signature(fromSource), expected.fields);
        const Descriptor* generated = DescriptorPool::generated_pool()->FindMessageTypeByName(expected.fullName);
        // KLine has no generated descriptor and is checked against protoc's reading alone. Another
        // message missing from the generated pool would be passed over here, but the first test in
        // this file reports it.
        if (generated) {
            EXPECT_EQ(signature(generated), expected.fields);
        }
    }
}
