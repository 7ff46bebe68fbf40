// Market numbers, stock keys, price decimals and the code-chain files: what
// Init loads, when the files are written and what they hold.
#include "marketdata/client/code_chain.h"
#include "marketdata/client/tests/market_fixture.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "testing/quote_market.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace quorin_test {
namespace {

using namespace HQAPI;
using orvex::testing::QuoteMarket;

class CodeChainTest : public MarketApiTest {
 protected:
  QString chainFile(const char* market) const {
    return folders.homeFile(QStringLiteral("data/codechain_%1.dat").arg(QString::fromLatin1(market)));
  }
  // A file of `count` records of `market` behind `stamp`.
  void writeFile(const char* market, uint64_t stamp, int count, int extraBytes = 0) {
    std::vector<quorin::CodeChainRecord> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      quorin::CodeChainRecord& r = records[std::size_t(i)];
      std::memset(&r, 0, sizeof r);
      std::strcpy(r.market, market);
      std::snprintf(r.code, sizeof r.code, "%06d", i);
      r.key = quorin::stockKey(std::strcmp(market, "SZ") == 0 ? 0 : 1, r.code);
    }
    QDir().mkpath(folders.homeFile("data"));
    ASSERT_TRUE(quorin::writeCodeChainFile(chainFile(market == std::string("SZ") ? "sz" : "sh").toStdString(), stamp,
                                           records));
    if (extraBytes) {
      QFile f(chainFile(market == std::string("SZ") ? "sz" : "sh"));
      ASSERT_TRUE(f.open(QIODevice::Append));
      f.write(QByteArray(extraBytes, 'x'));
    }
  }
  std::string codeChainAnswer(const char* market, std::initializer_list<const char*> codes) {
    repository::message::PBCodeAns answer;
    for (const char* code : codes) {
      auto* e = answer.add_entrys();
      e->set_market(market);
      e->set_stkcode(code);
      e->set_name("名称");
    }
    return answer.SerializeAsString();
  }
};

TEST(MarketTable, NumbersAndTexts) {
  orvex::testing::TempFolders folders;
  CMarketApiImp& api = *static_cast<CMarketApiImp*>(CMarketApi::CreateCMarketApi());
  const std::pair<short, const char*> table[] = {{-1, "SZ,SH"}, {0, "SZ"}, {1, "SH"}, {2, "HK"}, {3, "SF"},
                                                 {4, "SC"},     {5, "DC"}, {6, "ZC"}, {8, "SG"}};
  for (const auto& [number, text] : table) {
    EXPECT_EQ(api.getMarketCode(number), text);
    EXPECT_EQ(api.getMarketCode(std::string(text)), number);
  }
  EXPECT_EQ(api.getMarketCode(short(7)), "");
  EXPECT_EQ(api.getMarketCode(short(-2)), "");
  EXPECT_EQ(api.getMarketCode(std::string("BJ")), -1);
  EXPECT_EQ(api.getMarketCode(std::string("sz")), -1);
  api.Release();
  Logger::Release();
}

TEST(StockKeys, KnownValuesAndTheServersOwnComputation) {
  orvex::testing::TempFolders folders;
  CMarketApiImp& api = *static_cast<CMarketApiImp*>(CMarketApi::CreateCMarketApi());
  EXPECT_EQ(api.GetHashKey("SZ", "000001"), 0x5B58C4F13FCEAE31ULL);
  EXPECT_EQ(api.GetHashKey("SH", "600000"), 0xF525257B7EF1FD2BULL);
  EXPECT_EQ(api.GetHashKey("XX", "000001"), 0x0CEE22B9B749CCA5ULL) << "an unknown market hashes -1";
  EXPECT_EQ(api.GetHashKey("XX", "000001"), quorin::stockKey(-1, "000001"));
  EXPECT_EQ(CMarketApiImpProbe::keyCount(api), 3u);
  EXPECT_EQ(api.GetHashKey("SZ", "000001"), 0x5B58C4F13FCEAE31ULL);
  EXPECT_EQ(CMarketApiImpProbe::keyCount(api), 3u) << "a second call adds no entry";
  // The loopback server computes keys on its own.
  for (const auto& s : QuoteMarket::standard().stocks) {
    if (s.setcode > 1) continue;
    EXPECT_EQ(api.GetHashKey(s.setcode ? "SH" : "SZ", s.code.toStdString()), uint64_t(QuoteMarket::stockKey(s.setcode, s.code)))
        << s.code.constData();
  }
  EXPECT_EQ(CMarketApiImp::GenHash("ab", 2, 31), uint32_t('a' * 31 + 'b'));
  EXPECT_EQ(CMarketApiImp::GenHash("\xff", 1, 131), 0xffffffffu) << "bytes are signed";
  EXPECT_EQ(CMarketApiImp::GenHash("abc", 0, 31), 0u);
  // A code of more than 99 characters hashes its first 98 behind the number.
  const std::string longCode(200, '9');
  EXPECT_EQ(quorin::stockKey(0, longCode), quorin::stockKey(0, longCode.substr(0, 98)));
  api.Release();
  Logger::Release();
}

TEST(PriceDecimals, ByMarketAndCode) {
  struct Case {
    const char* market;
    const char* code;
    int decimals;
  } cases[] = {{"SZ", "000001", 2}, {"SZ", "159915", 3}, {"SH", "10000001", 4}, {"HK", "00700", 3},
               {"SZ", "", 2},       {"SH", "600000", 2}, {"SH", "688001", 2}, {"SZ", "300750", 2},
               {"SZ", "12345", 3},  {"HK", "600000", 3}, {"SH", "510050", 3}, {"SH", "60", 2}};
  for (const Case& c : cases) EXPECT_EQ(CMarketApiImp::GetDecimal(c.market, c.code), c.decimals) << c.code;
}

TEST(CodeChainFiles, ReaderTakesWholeRecordsOnly) {
  std::string bytes(8, '\0');
  const uint64_t stamp = 20240102000093000ULL;
  std::memcpy(bytes.data(), &stamp, 8);
  quorin::CodeChainRecord r{};
  std::memcpy(r.market, "SZZZ", 4);              // no NUL: four characters at most
  std::memcpy(r.code, "123456789012", 12);       // twelve characters without NUL
  r.key = 42;
  bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  bytes.append(119, 'x');  // a partial record
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  uint64_t read = 0;
  std::vector<std::pair<uint64_t, std::string>> seen;
  EXPECT_EQ(quorin::readCodeChain(f, read, [&](uint64_t key, const std::string& text) { seen.emplace_back(key, text); }),
            1u);
  std::fclose(f);
  EXPECT_EQ(read, stamp);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(uint64_t(42), std::string("SZZZ123456789012")));

  std::string shortFile("\x01\x02\x03", 3);
  f = fmemopen(shortFile.data(), shortFile.size(), "rb");
  EXPECT_EQ(quorin::readCodeChain(f, read, [](uint64_t, const std::string&) {}), 0u);
  EXPECT_EQ(read, 0u) << "shorter than the header: empty";
  std::fclose(f);
}

TEST_F(CodeChainTest, InitLoadsTheKeysAndMarksShortFilesForReload) {
  writeFile("SZ", 777, 999, 60);
  writeFile("SH", 888, 1000);
  create();
  api->Init(&spi);
  EXPECT_EQ(CMarketApiImpProbe::keyCount(*api), 1999u);
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 0), 0u) << "999 records are too few";
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 1), 888u);
  // Keys from the files serve subscriptions by key; the key read equals the
  // key computed again.
  EXPECT_EQ(api->GetHashKey("SH", "000999"), quorin::stockKey(1, "000999"));
  EXPECT_EQ(CMarketApiImpProbe::keyCount(*api), 1999u);
}

TEST_F(CodeChainTest, MissingFolderAndFilesAreLoggedAndCreated) {
  create();
  api->Init(&spi);
  EXPECT_TRUE(QFileInfo(folders.homeFile("data")).isDir());
  release();
  create();
  api->Init(&spi);
  release();
  const QByteArray log = logText();
  EXPECT_EQ(log.count("] path '/data' do not exists!"), 1);
  EXPECT_TRUE(log.contains("] file=" + chainFile("sz").toUtf8() + " do not exists!"));
  EXPECT_TRUE(log.contains("] file=" + chainFile("sh").toUtf8() + " do not exists!"));
}

TEST_F(CodeChainTest, TimedAnswersWriteOnlyMarketsWithANewStampAndAnAnswer) {
  create();
  api->Init(&spi);
  CMarketApiImpProbe::addTimedTask(*api, {70, 71, 72});
  // Nothing pending: nothing written, the table kept.
  api->cb_message(70, 61002, 0, codeChainAnswer("SZ", {"000002", "000001"}).c_str(),
                  unsigned(codeChainAnswer("SZ", {"000002", "000001"}).size()));
  EXPECT_FALSE(QFile::exists(chainFile("sz")));
  EXPECT_EQ(CMarketApiImpProbe::codeTableSize(*api), 2u);
  EXPECT_EQ(CMarketApiImpProbe::writeCodeChain(*api), -1);

  CMarketApiImpProbe::pendingStamp(*api)[0] = 5;
  CMarketApiImpProbe::pendingStamp(*api)[1] = 6;
  EXPECT_EQ(CMarketApiImpProbe::writeCodeChain(*api), 0);
  EXPECT_EQ(QFileInfo(chainFile("sz")).size(), 8 + 2 * 120);
  EXPECT_FALSE(QFile::exists(chainFile("sh"))) << "no SH answer arrived";
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 0), 5u);
  EXPECT_FALSE(CMarketApiImpProbe::chainReceived(*api)[0]);
  EXPECT_EQ(CMarketApiImpProbe::codeTableSize(*api), 0u);
  EXPECT_EQ(CMarketApiImpProbe::writeCodeChain(*api), -1) << "the stamp is taken over";

  // A later SH answer rewrites only the SH file, even with an SZ stamp pending.
  CMarketApiImpProbe::pendingStamp(*api)[0] = 9;
  const std::string sh = codeChainAnswer("SH", {"600000"});
  api->cb_message(71, 61002, 0, sh.data(), unsigned(sh.size()));
  EXPECT_EQ(QFileInfo(chainFile("sh")).size(), 8 + 120);
  EXPECT_EQ(QFileInfo(chainFile("sz")).size(), 8 + 2 * 120);
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 0), 5u);
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 1), 6u);
  EXPECT_TRUE(spi.calls().empty()) << "timed answers never reach the caller";
  EXPECT_EQ(CMarketApiImpProbe::timedIds(*api), (std::set<uint32_t>{70, 71, 72})) << "code-chain ids stay";

  // Errors and empty answers of timed requests are only logged.
  api->cb_message(72, 61002, 3, "busy", 4);
  const std::string none = codeChainAnswer("SZ", {});
  api->cb_message(72, 61002, 0, none.data(), unsigned(none.size()));
  EXPECT_TRUE(spi.calls().empty());
  release();
  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("] write codechain_sz.dat file sucess! 2"));
  EXPECT_TRUE(log.contains("] write codechain_sh.dat file sucess! 1"));
  EXPECT_TRUE(log.contains("] requestid=72 Timed Task req CodeChain error! errorcode=3 msg=busy len=4"));
  EXPECT_TRUE(log.contains("] requestid=72 CodeChain there is nothing!! len=0"));
  EXPECT_TRUE(log.contains("] CodeChain before write times="));
  EXPECT_TRUE(log.contains("] write code file times:"));
}

TEST_F(CodeChainTest, TheFolderIsTheUtf8HomePath) {
  const QString home = folders.home() + QString::fromUtf8("/行情 用户");
  ASSERT_TRUE(QDir().mkpath(home));
  qputenv("ORVEX_HOME", home.toUtf8());
  create();
  api->Init(&spi);
  CMarketApiImpProbe::addTimedTask(*api, {70});
  CMarketApiImpProbe::pendingStamp(*api)[0] = 5;
  const std::string sz = codeChainAnswer("SZ", {"000001"});
  api->cb_message(70, 61002, 0, sz.data(), unsigned(sz.size()));
  EXPECT_EQ(QFileInfo(home + "/data/codechain_sz.dat").size(), 8 + 120);
  release();
  qputenv("ORVEX_HOME", folders.home().toUtf8());
}

TEST_F(CodeChainTest, AFileThatCannotBeReplacedKeepsTheOldStamp) {
  create();
  api->Init(&spi);
  CMarketApiImpProbe::addTimedTask(*api, {70});
  // A link into a folder that does not exist holds the name (a folder
  // there would be set aside).
  ASSERT_TRUE(QFile::link("/nonexistent-folder/sz", chainFile("sz")));
  CMarketApiImpProbe::pendingStamp(*api)[0] = 5;
  const std::string sz = codeChainAnswer("SZ", {"000001"});
  api->cb_message(70, 61002, 0, sz.data(), unsigned(sz.size()));
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 0), 0u) << "downloaded again at the next answer";
  EXPECT_EQ(CMarketApiImpProbe::codeTableSize(*api), 1u);
  EXPECT_TRUE(QDir(folders.homeFile("data")).entryList(QDir::Files).isEmpty()) << "no temporary file is left";
  release();
  EXPECT_TRUE(logText().contains("] open " + chainFile("sz").toUtf8() + " file failed!"));
}

}  // namespace
}  // namespace quorin_test
