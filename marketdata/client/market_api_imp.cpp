// The market-data API's life (construction, Init, servers, proxy, Start,
// Stop, Release), its connection events, and the market table, stock keys
// and code-chain files.
#include "marketdata/client/market_api_imp.h"

#include "common/platform/apphome.h"
#include "marketdata/client/client_impl.h"
#include "marketdata/client/client_log.h"
#include "marketdata/client/code_chain.h"
#include "marketdata/client/marketdata_settings.h"
#include "common/platform/file_kind.h"

#include <boost/asio/post.hpp>

#include <ctime>
#include <filesystem>

namespace {

constexpr const char* kVersion = "1.1.1";
// Index 0 is Shenzhen and 1 Shanghai here, in kChainMarkets and in the stamp and received arrays
// of the class; the orders must stay in step.
constexpr const char* kChainFiles[2] = {"/codechain_sz.dat", "/codechain_sh.dat"};
constexpr const char* kChainMarkets[2] = {"SZ", "SH"};

}  // namespace

namespace HQAPI {

CMarketApi* CMarketApi::CreateCMarketApi() { return new CMarketApiImp; }

const char* CMarketApi::GetApiVersion() { return kVersion; }

}  // namespace HQAPI

CMarketApiImp::CMarketApiImp() : m_nRequestTimeout(fmdc::marketDataSettings().requestTimeout) {
  auto log = Logger::GetInstance()->GetLogger();
  log->info("========================================================\n");
  log->info("====================  quorin(version:{}) start...  ==================", kVersion);
  initMarketMap();
  // The work guard must exist before the thread starts: without it run() would return at once for
  // lack of handlers, and later timers or posts would never be served.
  m_work = std::make_unique<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>(
      m_ioContext.get_executor());
  m_thread = std::make_unique<std::thread>([this] { m_ioContext.run(); });
}

CMarketApiImp::~CMarketApiImp() {
  // Without a registered server `Stop` leaves the I/O thread running.
  endIoThread();
}

// Can run twice, from Stop and again from the destructor: resetting an empty guard does nothing
// and a joined thread is no longer joinable. It must not be called on the I/O thread, which would
// then join itself.
void CMarketApiImp::endIoThread() {
  m_work.reset();
  m_ioContext.stop();
  if (m_thread && m_thread->joinable()) m_thread->join();
}

// Creates the transport before setting m_bInit, so the methods that test the flag can use
// m_pFmdcClient without a null check. The key files are read on the caller's thread, so their keys
// are in place when this returns. A repeated call keeps the first spi.
void CMarketApiImp::Init(HQAPI::CMarketSpi* spi) {
  if (m_bInit) return;
  m_pFmdcClient = std::make_shared<fmdc::client_impl>();
  m_pSpi = spi;
  m_bInit = true;
  ReadCodeChainHashKey();
  QUORIN_INFO("CMarketApiImp::Init", "OK...");
}

void CMarketApiImp::RegisterServer(const char* address) {
  QUORIN_INFO("CMarketApiImp::RegisterServer", "begin...");
  if (!m_bInit) return;
  m_vecServer.emplace_back(address ? address : "");
  m_bRegister = true;
  QUORIN_INFO("CMarketApiImp::RegisterServer", "end...OK");
}

int CMarketApiImp::SetProxy(HQAPI::PROXYTYPE type, const char* ip, short port, const char* user,
                            const char* password) {
  QUORIN_INFO("CMarketApiImp::SetProxy", "begin...");
  if (!m_bInit) {
    QUORIN_INFO("CMarketApiImp::SetProxy", "you must call init first.");
    return -1;
  }
  if (type != HQAPI::PROXY_NONE && ip && port != -1) {
    if (!*ip || port == 0) {
      QUORIN_INFO("CMarketApiImp::SetProxy", "wrong param! check ip or port.");
      return -1;
    }
    // The transport numbers its proxies differently from the API: HTTP 1 becomes 0, SOCKS4 2
    // becomes 1 and SOCKS5 3 becomes 2. A type outside the enum also ends up as 0, HTTP.
    const uint16_t kind = type == HQAPI::PROXY_SOCKS4 ? 1 : type == HQAPI::PROXY_SOCKS5 ? 2 : 0;
    const std::string name = user ? user : "";
    m_pFmdcClient->set_proxy(kind, ip, uint32_t(int32_t(port)), name, password ? password : "");
    // A link that is already up was made with the old settings, so it is dropped after the new
    // ones are stored and the next connection uses them.
    dropConnection();
    // The password is never logged.
    QUORIN_INFO("CMarketApiImp::SetProxy", "type={} ip={} port={},username={}", int(type), ip, port, name);
    QUORIN_INFO("CMarketApiImp::SetProxy", "end...OK");
    return 0;
  }
  m_pFmdcClient->reset_proxy();
  dropConnection();
  QUORIN_INFO("CMarketApiImp::SetProxy", "reset proxy.there is no proxy now.");
  QUORIN_INFO("CMarketApiImp::SetProxy", "end...OK");
  return -1;
}

// Before Start there is no connection to drop, and no I/O thread yet to
// close one: the transport's disconnect would wait out its close bound on
// the caller's thread and then close the first attempt's socket.
void CMarketApiImp::dropConnection() {
  if (m_bStarted) m_pFmdcClient->disconnect();
}

bool CMarketApiImp::Start() {
  QUORIN_INFO("CMarketApiImp::Start", "begin...");
  if (!m_bInit) {
    QUORIN_INFO("CMarketApiImp::Start", "Error! please call init.");
    return false;
  }
  if (!m_bRegister) {
    QUORIN_INFO("CMarketApiImp::Start", "Error! please registserver.");
    return false;
  }
  std::string list;
  // Addresses are joined with a space after each, so "a:1" and "b:2" give "a:1 b:2 ". The list is
  // built here, so a server registered later is not in it.
  for (const std::string& server : m_vecServer) list += server + " ";
  // Both callbacks capture this, so the object has to outlive the transport's threads; Stop joins
  // them before Release deletes it.
  if (!m_pFmdcClient->init(
          list, m_nRequestTimeout, m_nClientParam, [this](int code, const char* text) { cb_event(code, text); },
          [this](int requestId, int funcId, int errCode, const char* data, unsigned int size) {
            cb_message(requestId, funcId, errCode, data, size);
          })) {
    QUORIN_INFO("CMarketApiImp::Start", "m_pFmdcClient->init error!");
    return false;
  }
  m_pFmdcClient->start();
  // Set only once start() has returned; until then a SetProxy call stores its settings and leaves
  // the connection alone.
  m_bStarted = true;
  QUORIN_INFO("CMarketApiImp::Start", "end...OK!");
  return true;
}

void CMarketApiImp::SwitchServer(const char* address) {
  QUORIN_INFO("CMarketApiImp::SwitchServer", "begin...");
  if (!m_pFmdcClient) {
    QUORIN_INFO("CMarketApiImp::SwitchServer", "you must call init first.");
    return;
  }
  if (!address || !*address) {
    m_pFmdcClient->do_async_connect_fixed_addr(nullptr);
  } else {
    m_pFmdcClient->do_async_connect_fixed_addr(address);
    QUORIN_INFO("CMarketApiImp::SwitchServer", "fixServerIP={}", address);
  }
  QUORIN_INFO("CMarketApiImp::SwitchServer", "end...OK");
}

bool CMarketApiImp::IsConnected() { return m_bConnected; }

void CMarketApiImp::Release() {
  Stop();
  // The object must come from new, as CreateCMarketApi makes it, and nothing may touch it after
  // this line. When Stop returned early, the destructor still ends the I/O thread.
  delete this;
}

void CMarketApiImp::Stop() {
  QUORIN_INFO("CMarketApiImp::Stop", "begin...");
  if (!m_bInit || !m_bRegister) return;
  const auto begun = std::chrono::steady_clock::now();
  // The transport is stopped and joined first, so its callbacks have ended before the I/O thread
  // is taken down.
  m_pFmdcClient->stop();
  m_pFmdcClient->join();
  endIoThread();
  const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
  QUORIN_INFO("CMarketApiImp::Stop", "wait {} ms", waited);
  QUORIN_INFO("CMarketApiImp::Stop", "end...OK");
  // Kept last: a GetInstance call after this would build a new logger and open the file again.
  Logger::Release();
}

void CMarketApiImp::cb_event(int code, const char* text) {
  if (code == 1000) {
    QUORIN_INFO("CMarketApiImp::cb_event", "connect...");
    // The callback runs before the flag changes, so IsConnected still gives false inside
    // OnConnected and, in the branch below, still true inside OnDisConnected. InitQuery follows
    // once both are done.
    m_pSpi->OnConnected();
    m_bConnected = true;
    InitQuery();
  } else if (code == 1001 || code == 1003) {
    // Quiet mode holds back only the log line; the OnDisConnected callback is made regardless.
    if (!quietTransport()) QUORIN_INFO("CMarketApiImp::cb_event", "disconnect...");
    m_pSpi->OnDisConnected();
    m_bConnected = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both maps are tested first because operator[] on a missing timer would insert an empty
    // pointer, and cancel() would then go through null.
    if (m_mapTimedTask.count(TIMED_CODECHAIN) && m_timers.count(TIMED_CODECHAIN))
      m_timers[TIMED_CODECHAIN]->cancel();
  } else if (!quietTransport()) {
    QUORIN_INFO("CMarketApiImp::cb_event", "error! type={} msg={}", code, UTF8toGBK(text ? text : ""));
  }
}

// The transport's repeated failed attempts are logged once, by their first.
bool CMarketApiImp::quietTransport() const { return m_pFmdcClient && m_pFmdcClient->quiet(); }

// ---- Market table, stock keys, decimals ------------------------------------

void CMarketApiImp::initMarketMap() {
  // Number 7 has no entry, so looking it up gives an empty text. The entry -1 stands for both
  // mainland markets together.
  m_mapMarket = {{-1, "SZ,SH"}, {0, "SZ"}, {1, "SH"}, {2, "HK"}, {3, "SF"},
                 {4, "SC"},     {5, "DC"}, {6, "ZC"}, {8, "SG"}};
}

std::string CMarketApiImp::getMarketCode(short number) const {
  const auto it = m_mapMarket.find(number);
  return it == m_mapMarket.end() ? std::string() : it->second;
}

// Searches the table by exact, case-sensitive text. Unknown text gives -1, which is also the
// number of "SZ,SH", so a caller cannot tell the two apart by the result.
short CMarketApiImp::getMarketCode(const std::string& market) const {
  for (const auto& [number, text] : m_mapMarket)
    if (text == market) return number;
  return -1;
}

uint32_t CMarketApiImp::GenHash(const char* text, size_t length, unsigned seed) {
  return quorin::GenHash(text, length, seed);
}

int CMarketApiImp::GetDecimal(const std::string& market, const std::string& code) {
  return quorin::GetDecimal(market, code);
}

// Looks the text up first, so a key loaded from a file wins over a computed one. For "SZ" and
// "000001" the text is "SZ000001", and a miss computes stockKey(0, "000001"). The lock is released
// while computing; if two threads do the same work, emplace keeps the entry that came first.
uint64_t CMarketApiImp::GetHashKey(const std::string& market, const std::string& code) {
  const std::string text = market + code;
  {
    std::lock_guard<std::mutex> lock(m_keyMutex);
    const auto it = m_mapCodeToKey.find(text);
    if (it != m_mapCodeToKey.end()) return it->second;
  }
  const uint64_t key = quorin::stockKey(getMarketCode(market), code);
  std::lock_guard<std::mutex> lock(m_keyMutex);
  m_mapKeyToCode.emplace(key, text);
  m_mapCodeToKey.emplace(text, key);
  return key;
}

// Leaves text untouched when the key is unknown, so callers have to test the result before using
// it.
bool CMarketApiImp::codeOfKey(uint64_t key, std::string& text) {
  std::lock_guard<std::mutex> lock(m_keyMutex);
  const auto it = m_mapKeyToCode.find(key);
  if (it == m_mapKeyToCode.end()) return false;
  text = it->second;
  return true;
}

// ---- Code-chain files ----------------------------------------------------------

// The home folder is UTF-8 and so are file names here: the path stays UTF-8
// (the credit pages open the same UTF-8 path).
std::string CMarketApiImp::codeChainFolder() const {
  return std::string(orvex::platform::applicationHomePathText()) + "/data";
}

// Loads the saved Shenzhen and Shanghai files into the two key tables and remembers each file's
// stamp, which WriteCodeChain later compares with the pending one. A missing folder is created and
// ends the load; a missing file only skips that market.
void CMarketApiImp::ReadCodeChainHashKey() {
  const std::string dir = codeChainFolder();
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::u8path(dir), ec)) {
    QUORIN_INFO("CMarketApiImp::ReadCodeChainHashKey", "path '/data' do not exists!");
    std::filesystem::create_directories(std::filesystem::u8path(dir), ec);
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir + kChainFiles[i];
    // A pipe here would hold the start in fopen() until a writer came.
    std::FILE* file = orvex::platform::openPlainFile(path.c_str(), "rb", "code chain");
    if (!file) {
      QUORIN_INFO("CMarketApiImp::ReadCodeChainHashKey", "file={} do not exists!", path);
      continue;
    }
    // Held for the whole file because the callback writes both maps for each record. The callback
    // must not call GetHashKey or codeOfKey, which take this same non-recursive mutex.
    std::lock_guard<std::mutex> lock(m_keyMutex);
    const std::size_t count = quorin::readCodeChain(file, m_chainStamp[i], [this](uint64_t key, const std::string& text) {
      m_mapKeyToCode[key] = text;
      m_mapCodeToKey[text] = key;
    });
    std::fclose(file);
    // An incomplete file is loaded but downloaded again.
    if (count < quorin::kCodeChainMinimum) m_chainStamp[i] = 0;
  }
}

// Saves newly received code tables, one file per market, and returns 0 when at least one file was
// written, otherwise -1. A market qualifies when its pending stamp is set, differs from the saved
// one and its answer has arrived.
int CMarketApiImp::WriteCodeChain() {
  // std::clock counts processor time, so the duration logged at the end leaves out time spent
  // waiting for the disk.
  const std::clock_t begun = std::clock();
  const std::string dir = codeChainFolder();
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::u8path(dir), ec)) {
    QUORIN_INFO("CMarketApiImp::WriteCodeChain", "path '/data' do not exists!");
    std::filesystem::create_directories(std::filesystem::u8path(dir), ec);
  }
  bool writing[2] = {false, false};
  for (int i = 0; i < 2; ++i)
    writing[i] = m_pendingStamp[i] != 0 && m_pendingStamp[i] != m_chainStamp[i] && m_bChainRecv[i];
  if (!writing[0] && !writing[1]) return -1;

  // The table is ordered by market+code text, and so are the records.
  std::vector<quorin::CodeChainRecord> records[2];
  for (const auto& [text, entry] : m_mapCodeChain) {
    const auto& [info, market] = entry;
    // Entries of markets other than SZ and SH get -1 and are skipped, as are those of a market
    // that is not being written this time.
    const int i = market == kChainMarkets[0] ? 0 : market == kChainMarkets[1] ? 1 : -1;
    if (i < 0 || !writing[i]) continue;
    // Starts zeroed, so field bytes that no copy below reaches go to the file as zeros and not as
    // stack leftovers.
    quorin::CodeChainRecord r{};
    quorin::copyField(r.market, 3, market);
    quorin::copyField(r.code, sizeof r.code, quorin::fieldText(info.code, sizeof info.code));
    quorin::copyField(r.name, sizeof r.name, quorin::fieldText(info.name, sizeof info.name));
    quorin::copyField(r.engName, sizeof r.engName, quorin::fieldText(info.engName, sizeof info.engName));
    quorin::copyField(r.engAbbr, sizeof r.engAbbr, quorin::fieldText(info.engAbbr, sizeof info.engAbbr));
    r.key = info.key;
    records[i].push_back(r);
  }
  bool written = false;
  for (int i = 0; i < 2; ++i) {
    if (!writing[i]) continue;
    const std::string path = dir + kChainFiles[i];
    if (!quorin::writeCodeChainFile(path, m_pendingStamp[i], records[i])) {
      QUORIN_INFO("CMarketApiImp::WriteCodeChain", "open {} file failed!", path);
      continue;
    }
    written = true;
    // Moved only after a successful write; from then on the pending stamp equals the saved one,
    // and another call skips this market until a different stamp comes.
    m_chainStamp[i] = m_pendingStamp[i];
    m_bChainRecv[i] = false;
    QUORIN_INFO("CMarketApiImp::WriteCodeChain", "write codechain_{}.dat file sucess! {}", i == 0 ? "sz" : "sh",
                records[i].size());
  }
  if (!written) return -1;  // the code table is kept for the next answer
  m_mapCodeChain.clear();
  QUORIN_INFO("CMarketApiImp::WriteCodeChain", "write code file times:{}s!",
              double(std::clock() - begun) / CLOCKS_PER_SEC);
  return 0;
}
