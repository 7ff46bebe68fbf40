/*
 * Supplies what the communicator and connection tests share: a scoped override of the
 * communication settings, a handler that turns callbacks into a list of events, and small builders
 * for servers, frames and requests. Callbacks append under a mutex, while the test thread reads
 * copies under the same mutex or polls until enough events have come. The override changes
 * process-wide state, so it must be constructed before the object under test and destroyed after
 * it.
 */
#include "quote/comm/tests/comm_test_support.h"

#include "quote/comm/tests/test_stocks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>


#include <cstring>

namespace commtest {

using namespace Orvex;

QuickSettings::QuickSettings()
    : saved_(commSettings()), config_(std::make_shared<CCommConfigValues>()) {
  CommSettings& s = commSettings();
  s.probeWait = std::chrono::milliseconds(100);
  s.probeConnectSeconds = 1;
  s.probeIoSeconds = 2;
  s.connectSeconds = 2;
  s.noServerPause = std::chrono::milliseconds(100);
  s.noSocketPause = std::chrono::milliseconds(50);
  setCommConfig(config_);
}

// Puts back the whole settings struct, so a test may also change other fields through
// commSettings() and need not undo that itself. The configuration is cleared to null.
QuickSettings::~QuickSettings() {
  commSettings() = saved_;
  setCommConfig(nullptr);
}

void RecordingHandler::add(Event e) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.append(std::move(e));
}

void RecordingHandler::onConnected(IProtocolCommunication* comm) {
  add({Event::Connected, comm->level, {}, {}});
}

void RecordingHandler::onDisconnected(IProtocolCommunication* comm, const char* reason) {
  add({Event::Disconnected, comm->level, QString::fromUtf8(reason), {}});
}

void RecordingHandler::onConnectionDegeneration(IProtocolCommunication* comm) {
  add({Event::Degeneration, comm->level, {}, {}});
}

void RecordingHandler::onError(IProtocolCommunication* comm, const char* text) {
  add({Event::Error, comm->level, QString::fromUtf8(text), {}});
}

// Raw bytes follow the header only when both lengths are non-zero; otherwise the header alone is
// stored. The bytes are copied, so the event stays valid after the callback returns.
void RecordingHandler::handleData(IProtocolCommunication* comm, const tagAnsHeader* answer) {
  const int size = kAnswerHeaderSize + (answer->bodyLength && answer->rawLength ? int(answer->rawLength) : 0);
  add({Event::Data, comm->level, {}, QByteArray(reinterpret_cast<const char*>(answer), size)});
}

QList<Event> RecordingHandler::events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

int RecordingHandler::count(Event::Kind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Event& e : events_) n += e.kind == kind;
  return n;
}

// Holds at or above n, so surplus events also satisfy it. The lock is taken anew for each poll,
// which lets callbacks get in between.
bool RecordingHandler::waitFor(Event::Kind kind, int n, int timeoutMs) const {
  return orvex::testing::waitUntil([&] { return count(kind) >= n; }, timeoutMs);
}

// Walks the copy that events() returns, so no lock is held here.
QList<Event::Kind> RecordingHandler::kinds() const {
  QList<Event::Kind> out;
  for (const Event& e : events()) out.append(e.kind);
  return out;
}

QuoteServerInfo serverAt(quint16 port, int type) {
  QuoteServerInfo info;
  info.address = "127.0.0.1";
  info.name = "loopback";
  info.port = port;
  info.type = type;
  return info;
}

QList<orvex::testing::QuoteRequestFrame> requestsOf(const orvex::testing::LoopbackQuoteServer& server, int16_t type) {
  QList<orvex::testing::QuoteRequestFrame> out;
  for (const orvex::testing::QuoteRequestFrame& r : server.requests())
    if (r.type == type) out.append(r);
  return out;
}

bool dropAccepted(orvex::testing::LoopbackQuoteServer& server, int clients) {
  if (!orvex::testing::waitUntil([&] { return server.openClients() >= clients; })) return false;
  server.dropClients();
  return true;
}

void cacheShanghaiStocks(CQuoteComm& comm) {
  HostMoreInfo market{};
  market.market = 1;
  // Minutes after midnight in open and close pairs: 570 is 9:30, 690 is 11:30, 780 is 13:00 and
  // 900 is 15:00.
  const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
  std::memcpy(market.sections, day, sizeof day);
  comm.updateMarkets(&market, 1, {1});
  for (const char* code : {"600000", "600036"}) comm.storeCodeEntry(codeEntry(1, code));
  comm.rebuildLists();
}

void flushDeletes() {
  // A null receiver means every object of the calling thread, so call this on the thread the
  // deleted objects live in.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

orvex::testing::QuoteAnswerFrame frame(quint32 id, quint32 index, qint32 type, const QByteArray& body) {
  orvex::testing::QuoteAnswerFrame f;
  f.requestId = id;
  f.subIndex = index;
  f.type = type;
  f.body = body;
  return f;
}

CQuoteRequest* plainRequest(int level, int16_t type, int extra) {
  auto* request = new CQuoteRequest(level);
  // The type takes the first two payload bytes, right behind the sub-request's header, hence the 2
  // added to extra.
  std::memcpy(request->addRequest(2 + extra) + kRequestHeaderSize, &type, sizeof type);
  return request;
}

QByteArray md5sumOf(const QByteArray& text) {
  QProcess md5;
  md5.start("md5sum", QStringList());
  if (!md5.waitForStarted(5000)) return QByteArray();
  md5.write(text);
  // Without the end of input md5sum would keep reading and the wait below would run into its
  // time-out.
  md5.closeWriteChannel();
  md5.waitForFinished(5000);
  // The tool prints 32 hex digits and then a file name, which is cut off.
  return md5.readAllStandardOutput().left(32);
}

}  // namespace commtest
