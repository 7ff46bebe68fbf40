/*
 * Stores fixed-size records under numeric keys in a temporary data file and checks what comes
 * back. The tests compare three views of one state: counts and reads through the store, the data
 * file's size in whole blocks, and the raw 25-byte entries of the index file beside it. The
 * fixture's reopen() closes and reopens the same path between steps, so what is found afterwards
 * has come from disk. Freed blocks, damaged entries and two writing threads are covered the same
 * way.
 */
#include <gtest/gtest.h>

#include "formula/compiler/real_file_block_data.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRecord = 4096;
// A block holds 16384 / 4096 = 4 records. The block numbers, used counts and file sizes expected
// below follow from this ratio.
constexpr int kBlock = 16384;

// Records whose bytes tell key and record number apart.
std::vector<char> records(uint64_t key, long first, long count)
{
    std::vector<char> out(size_t(count) * kRecord);
    // The fill byte is key * 31 plus the record number, cut to eight bits: key 7 gives 217 for
    // record 0 and 218 for record 1. Because first is added, records(3, 6, 3) matches the tail of
    // records(3, 0, 9), so separate writes can be compared with one read.
    for (long r = 0; r < count; ++r)
        memset(out.data() + size_t(r) * kRecord, int((key * 31 + uint64_t(first + r)) & 0xff), kRecord);
    return out;
}

std::vector<tagBlockIndex> readIndex(const QString& path)
{
    QFile f(path + ".idx");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size() % 25, 0);
    std::vector<tagBlockIndex> out(size_t(bytes.size()) / 25);
    // Copying whole entries over the structs relies on tagBlockIndex being packed to 25 bytes;
    // padding would shift every field after it.
    memcpy(out.data(), bytes.constData(), out.size() * 25);
    return out;
}

class BlockDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        reopen();
    }
    void reopen()
    {
        // A fresh object each time, opened and then given its geometry.
        file.CloseFile();
        // The one object is reused. The real geometry is set only after opening, so each reopen
        // also covers changing it on an open file.
        file.SetBlockInfo(1, 32768, 1);
        ASSERT_TRUE(file.OpenFile(path().toLocal8Bit().constData(), "r+b"));
        file.SetBlockInfo(kRecord, kBlock, 1);
    }
    void writeOneByOne(uint64_t key, long count)
    {
        for (long i = 0; i < count; ++i)
            ASSERT_EQ(file.WriteFile(key, 1, records(key, i, 1).data()), 1);
    }
    QString path() const { return dir.filePath("dump.dat"); }

    // Declared before file and so destroyed after it, which keeps the directory in place until the
    // store is gone.
    QTemporaryDir dir;
    CRealFileBlockData file;
};

}  // namespace

TEST_F(BlockDumpTest, OneRecordWritesFillBlocksAndSurviveAReopen)
{
    writeOneByOne(7, 5);
    EXPECT_EQ(file.GetRecordNum(7), 5);
    EXPECT_EQ(QFileInfo(path()).size(), 2 * kBlock);
    std::vector<tagBlockIndex> index = readIndex(path());
    ASSERT_EQ(index.size(), 2u);
    // The unary plus makes a copy of the field, since the check macros take references and a
    // packed field cannot be bound to one.
    EXPECT_EQ(+index[0].state, 1);
    EXPECT_EQ(+index[0].key, 7u);
    EXPECT_EQ(+index[0].used, 4);
    EXPECT_EQ(+index[0].block, 0);
    EXPECT_EQ(+index[1].used, 1);
    EXPECT_EQ(+index[1].block, 1);

    reopen();
    EXPECT_EQ(file.GetRecordNum(7), 5);
    std::vector<char> got(5 * kRecord);
    EXPECT_EQ(file.ReadFile(7, 0, 5, got.data()), 5);
    EXPECT_EQ(got, records(7, 0, 5));
}

TEST_F(BlockDumpTest, DeletedRecordsStayDeletedAfterReopening)
{
    writeOneByOne(7, 5);
    file.DelFileAll(7);
    EXPECT_EQ(file.GetRecordNum(7), 0);
    reopen();
    EXPECT_EQ(file.GetRecordNum(7), 0);
    std::vector<char> got(kRecord);
    EXPECT_EQ(file.ReadFile(7, 0, 1, got.data()), 0);
    // Deleting keeps the entries and marks them 2, where an entry in use has 1.
    for (const tagBlockIndex& e : readIndex(path()))
        EXPECT_EQ(+e.state, 2);
}

TEST_F(BlockDumpTest, FreedBlocksAreReusedInIndexOrderBeforeTheFileGrows)
{
    writeOneByOne(1, 8);  // blocks 0, 1
    writeOneByOne(2, 4);  // block 2
    file.DelFileAll(1);
    reopen();  // the free marks come back from the index file
    ASSERT_EQ(file.WriteFile(3, 6, records(3, 0, 6).data()), 6);
    EXPECT_EQ(QFileInfo(path()).size(), 3 * kBlock);
    std::vector<tagBlockIndex> index = readIndex(path());
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(+index[0].key, 3u);
    EXPECT_EQ(+index[0].block, 0);
    EXPECT_EQ(+index[0].used, 4);
    EXPECT_EQ(+index[1].key, 3u);
    EXPECT_EQ(+index[1].block, 1);
    EXPECT_EQ(+index[1].used, 2);

    ASSERT_EQ(file.WriteFile(3, 3, records(3, 6, 3).data()), 3);  // two fill block 1, one grows
    EXPECT_EQ(QFileInfo(path()).size(), 4 * kBlock);
    // Key 3 now owns blocks 0, 1 and 3, so this read must step over key 2's block 2.
    std::vector<char> got(9 * kRecord);
    ASSERT_EQ(file.ReadFile(3, 0, 9, got.data()), 9);
    std::vector<char> expected = records(3, 0, 9);
    EXPECT_EQ(got, expected);
    std::vector<char> key2(4 * kRecord);
    ASSERT_EQ(file.ReadFile(2, 0, 4, key2.data()), 4);
    EXPECT_EQ(key2, records(2, 0, 4));
}

// A key's records are read back in the order of its index entries, so the
// blocks it takes must keep that order however the free ones were released.
TEST_F(BlockDumpTest, ReusedBlocksKeepTheRecordOrderAfterReopening)
{
    writeOneByOne(1, 4);  // entry 0
    writeOneByOne(2, 4);  // entry 1
    writeOneByOne(3, 4);  // entry 2
    writeOneByOne(4, 4);  // entry 3
    file.DelFileAll(3);
    file.DelFileAll(1);
    ASSERT_EQ(file.WriteFile(5, 6, records(5, 0, 6).data()), 6);
    // With entries 0 and 2 taken by key 5, this frees entry 1 between them. Records 6 and 7 fill
    // entry 2; putting records 8 to 11 into entry 1 would make them read back before records 4 to
    // 7.
    file.DelFileAll(2);
    ASSERT_EQ(file.WriteFile(5, 6, records(5, 6, 6).data()), 6);  // grows an existing key
    std::vector<char> got(12 * kRecord);
    ASSERT_EQ(file.ReadFile(5, 0, 12, got.data()), 12);
    EXPECT_EQ(got, records(5, 0, 12));
    reopen();
    // Clears the first read's bytes, which would otherwise let a failed second read pass.
    std::fill(got.begin(), got.end(), 0);
    ASSERT_EQ(file.ReadFile(5, 0, 12, got.data()), 12);
    EXPECT_EQ(got, records(5, 0, 12));
    std::vector<char> key4(4 * kRecord);
    ASSERT_EQ(file.ReadFile(4, 0, 4, key4.data()), 4);
    EXPECT_EQ(key4, records(4, 0, 4));
}

TEST_F(BlockDumpTest, ReadsReturnOnlyTheRecordsHeld)
{
    ASSERT_EQ(file.WriteFile(9, 10, records(9, 0, 10).data()), 10);
    std::vector<char> got(20 * kRecord);
    EXPECT_EQ(file.ReadFile(9, 0, 20, got.data()), 10);
    struct Case {
        long first, count, expected;
    };
    // In turn: a span over the block boundary after record 3, a count cut at the end, the last
    // record, one past it, and nothing.
    for (const Case& c : {Case{3, 4, 4}, Case{5, 100, 5}, Case{9, 1, 1}, Case{10, 1, 0}, Case{0, 0, 0}}) {
        // At least one record is allocated so that a count of zero still passes a real buffer.
        std::vector<char> part(size_t(std::max(c.count, 1L)) * kRecord);
        ASSERT_EQ(file.ReadFile(9, c.first, c.count, part.data()), c.expected) << c.first;
        part.resize(size_t(c.expected) * kRecord);
        EXPECT_EQ(part, records(9, c.first, c.expected)) << c.first;
    }
    EXPECT_EQ(file.ReadFile(404, 0, 1, got.data()), 0);
    EXPECT_EQ(file.GetRecordNum(404), 0);
    EXPECT_EQ(file.WriteFile(9, 0, got.data()), 0);
}

TEST_F(BlockDumpTest, TwoPathsAreIndependent)
{
    CRealFileBlockData other(kRecord, kBlock);
    ASSERT_TRUE(other.OpenFile(dir.filePath("other.dat").toLocal8Bit().constData(), "r+b"));
    writeOneByOne(1, 2);
    ASSERT_EQ(other.WriteFile(1, 1, records(5, 0, 1).data()), 1);
    EXPECT_EQ(file.GetRecordNum(1), 2);
    EXPECT_EQ(other.GetRecordNum(1), 1);
    other.CloseFile();
    EXPECT_FALSE(other.IsOpen());
}

TEST_F(BlockDumpTest, DamagedIndexEntriesAreIgnored)
{
    writeOneByOne(1, 4);
    file.CloseFile();
    {
        // The inner scope closes this file and so flushes the entries before the store opens it
        // again.
        QFile idx(path() + ".idx");
        ASSERT_TRUE(idx.open(QIODevice::Append));
        // Four records fit a block and one block exists, so 999 used records and block 50 are both
        // impossible.
        tagBlockIndex tooMany{1, 1, 999, 0};
        tagBlockIndex beyond{1, 1, 1, 50};
        tagBlockIndex negative{2, 1, 1, -4};
        idx.write(reinterpret_cast<const char*>(&tooMany), 25);
        idx.write(reinterpret_cast<const char*>(&beyond), 25);
        idx.write(reinterpret_cast<const char*>(&negative), 25);
        idx.write("xyz", 3);  // a torn last entry
    }
    reopen();
    EXPECT_EQ(file.GetRecordNum(1), 4);
    std::vector<char> got(8 * kRecord);
    EXPECT_EQ(file.ReadFile(1, 0, 8, got.data()), 4);
    // The negative free entry is never handed out.
    ASSERT_EQ(file.WriteFile(2, 1, records(2, 0, 1).data()), 1);
    EXPECT_EQ(QFileInfo(path()).size(), 2 * kBlock);
}

TEST(BlockDump, OpeningInAMissingFolderFails)
{
    QTemporaryDir dir;
    CRealFileBlockData file(kRecord, kBlock);
    EXPECT_FALSE(file.OpenFile(dir.filePath("no/such/dump.dat").toLocal8Bit().constData(), "r+b"));
    EXPECT_FALSE(file.IsOpen());
    std::vector<char> rec(kRecord);
    EXPECT_EQ(file.WriteFile(1, 1, rec.data()), 0);
}

TEST_F(BlockDumpTest, ConcurrentWritersOfDifferentKeysKeepTheirRecords)
{
    auto writer = [this](uint64_t key) {
        // Results are not checked on the threads; a lost write shows up as a short or wrong read
        // after the joins.
        for (long i = 0; i < 20; ++i)
            file.WriteFile(key, 1, records(key, i, 1).data());
    };
    std::thread a(writer, 11), b(writer, 12);
    a.join();
    b.join();
    for (uint64_t key : {11u, 12u}) {
        std::vector<char> got(20 * kRecord);
        ASSERT_EQ(file.ReadFile(key, 0, 20, got.data()), 20);
        EXPECT_EQ(got, records(key, 0, 20));
    }
}
