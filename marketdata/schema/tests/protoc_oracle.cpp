#include "marketdata/schema/tests/protoc_oracle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cctype>
#include <cstring>
#include <memory>

namespace quorin::testing {

namespace {

QStringList protoFiles()
{
    return QDir(QStringLiteral(QUORIN_SCHEMA_DIR))
        .entryList({QStringLiteral("*.proto")}, QDir::Files, QDir::Name);
}

}  // namespace

std::string protocEncode(const std::string& fullName, const std::string& text)
{
    QStringList args;
    args << QStringLiteral("--encode=%1").arg(QString::fromStdString(fullName))
         << QStringLiteral("-I") << QStringLiteral(QUORIN_SCHEMA_DIR) << protoFiles();
    QProcess protoc;
    protoc.start(QStringLiteral(QUORIN_PROTOC), args);
    if (!protoc.waitForStarted(10000)) {
        ADD_FAILURE() << "protoc did not start";
        return {};
    }
    protoc.write(text.data(), static_cast<qint64>(text.size()));
    protoc.closeWriteChannel();
    if (!protoc.waitForFinished(30000) || protoc.exitStatus() != QProcess::NormalExit
        || protoc.exitCode() != 0) {
        ADD_FAILURE() << "protoc --encode=" << fullName << " failed: "
                      << protoc.readAllStandardError().toStdString() << "\ninput: " << text;
        return {};
    }
    return protoc.readAllStandardOutput().toStdString();
}

std::string protocDescriptorSet()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("schema.desc"));
    QStringList args;
    args << QStringLiteral("--descriptor_set_out=%1").arg(out) << QStringLiteral("-I")
         << QStringLiteral(QUORIN_SCHEMA_DIR) << protoFiles();
    QProcess protoc;
    protoc.start(QStringLiteral(QUORIN_PROTOC), args);
    if (!protoc.waitForFinished(30000) || protoc.exitCode() != 0) {
        ADD_FAILURE() << "protoc --descriptor_set_out failed: "
                      << protoc.readAllStandardError().toStdString();
        return {};
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no descriptor set written";
        return {};
    }
    return file.readAll().toStdString();
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string unhex(const std::string& text)
{
    std::string out;
    int high = -1;
    for (char ch : text) {
        if (ch == ' ')
            continue;
        const int v = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                                                                   : std::toupper(ch) - 'A' + 10;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    EXPECT_LT(high, 0) << "odd number of hex digits in " << text;
    return out;
}

std::string dbl(double v)
{
    std::string out(sizeof v, '\0');
    std::memcpy(&out[0], &v, sizeof v);  // the host is little-endian
    return out;
}

std::string lengthDelimited(const std::string& tagHex, const std::string& body)
{
    EXPECT_LT(body.size(), 128u);
    return unhex(tagHex) + std::string(1, static_cast<char>(body.size())) + body;
}

void expectSameBytes(const char* name, const google::protobuf::MessageLite& filled,
                     const std::string& text)
{
    SCOPED_TRACE(name);
    std::string ours;
    ASSERT_TRUE(filled.SerializeToString(&ours));
    const std::string reference = protocEncode(filled.GetTypeName(), text);
    EXPECT_EQ(hex(ours), hex(reference));

    std::unique_ptr<google::protobuf::MessageLite> back(filled.New());
    ASSERT_TRUE(back->ParseFromString(reference));
    EXPECT_EQ(hex(back->SerializeAsString()), hex(reference));
}

}  // namespace quorin::testing
