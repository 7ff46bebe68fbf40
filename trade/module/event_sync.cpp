/*
 * Queues event texts per customer, sends each queue as one trade request, and keeps unsent or
 * unconfirmed events in a file between runs. addEvent fills pending_; sendMsgs moves a customer's
 * whole queue to inFlight_ under a batch number and passes the request to the trader.
 * handleResponse reads that number back from the request, and settle drops the batch on success.
 * After three failures in a row, sends only write the queues to the file until the count is set
 * back to zero. lock_ guards both maps.
 */
#include "trade/module/event_sync.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <QtDebug>

#include <vector>

#include "common/controls/trade_interface.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"
#include "trade/module/pc_info.h"
#include "trade/module/trade_mng.h"

CZoEventSync* CZoEventSync::_instance = nullptr;

namespace {

// This line opens a block in the file; the next line is the customer and the rest are events. An
// event starts with its time in digits, so it cannot be taken for the marker.
const char kMarker[] = "*.*.*";
constexpr int kFailureLimit = 3;

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A kept terminal field, or the collector's value when none is kept yet.
QString keptOr(const QString& field, QString (*collect)()) {
  {
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    if (!field.isEmpty()) return field;
  }
  return collect();
}

void appendBlock(QByteArray& out, const std::string& custid, const std::deque<std::string>& events) {
  out.append(kMarker).append('\n');
  out.append(custid.data(), static_cast<int>(custid.size())).append('\n');
  for (const std::string& event : events) out.append(event.data(), static_cast<int>(event.size())).append('\n');
}

}  // namespace

CZoEventSync* CZoEventSync::instance() { return _instance; }

CZoEventSync* CZoEventSync::create() {
  if (!_instance) _instance = new CZoEventSync();
  return _instance;
}

// The order matters: a last send comes first, then the save writes both the batches just sent and
// what is still queued, and only then does the object go. An answer that has not come by then
// leaves its batch in the file.
void CZoEventSync::destroy() {
  if (!_instance) return;
  _instance->sendEvent();
  // Whatever is still queued (events restored at load included) is kept for
  // the next load.
  _instance->saveToFile();
  delete _instance;
  _instance = nullptr;
}

CZoEventSync::CZoEventSync() { loadFromFile(); }

QString CZoEventSync::filePath() {
  return orvex::platform::applicationHomePath() + QStringLiteral("/config/event_sync.dat");
}

int CZoEventSync::addEvent(std::string text1, std::string text2, std::string text3, std::string custid,
                           bool sendNow) {
  // The file keeps one event per line, so a line break inside a text would be read back as two
  // events, or as a marker or customer line. Refusing it here keeps the format readable.
  if (hasLineBreak(text1) || hasLineBreak(text2) || hasLineBreak(text3) || hasLineBreak(custid)) {
    qWarning("CZoEventSync::addEvent: an event text holds a line break; refused");
    return -1;
  }
  text2 = QString::fromUtf8(text2.c_str()).toLocal8Bit().toStdString();
  const std::string event =
      std::to_string(QDateTime::currentMSecsSinceEpoch()) + ":" + text1 + ":" + text2 + ":" + text3;
  size_t waiting;
  {
    Lock lock(lock_);
    currentCustomer_ = custid;
    auto& queue = pending_[custid];
    queue.push_back(event);
    // The length is taken under the lock and compared after it is released. With a batchSize_ of
    // 3, two calls for a customer return 1 and the third sends, unless sendNow is set.
    waiting = queue.size();
  }
  if (!sendNow && waiting < static_cast<size_t>(batchSize_)) return 1;
  return sendMsgs(custid);
}

int CZoEventSync::sendMsgs(std::string custid) {
  if (failures_ >= kFailureLimit) {
    saveToFile();
    return -1;
  }
  {
    // An empty queue ends the call before a request is prepared. The lock is then released while
    // the request is built, so events added meanwhile still go out with this batch.
    Lock lock(lock_);
    auto found = pending_.find(custid);
    if (found == pending_.end() || found->second.empty()) return 0;
  }
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  if (!trader) return 0;
  QelmTrade::IRequest* request = trader->PrepareRequest("", "12000033");
  if (!request) return 0;
  request->setProperty("RTS_TYPE", QStringLiteral("UC-RTS"));
  const QString mac = keptOr(PcInfo::m_pcMac, &PcInfo::getMac);
  const QString lip = keptOr(PcInfo::m_pcLip, &PcInfo::getLip);
  request->SetParam("baseinfo",
                    std::map<std::string, std::string>{{"funcid", "12000033"},
                                                       {"branchno", "7003"},
                                                       {"c_cn", "KRVO"},
                                                       {"zo_ip", "ZO" + utf8(lip)},
                                                       {"zo_mac", utf8(mac)},
                                                       {"server_id", ""}},
                    false);
  const std::string site = utf8(PcInfo::getMac());
  const std::string program = utf8(PcInfo::getIip());
  request->SetParam("OP_CODE", "", true);
  request->SetParam("OP_BRANCH_NO", "7003", true);
  request->SetParam("OP_SITE", site.c_str(), true);
  request->SetParam("BRANCH_NO", "7003", true);
  request->SetParam("PASSWORD", "", true);
  request->SetParam("USER_TOKEN", "0", true);
  request->SetParam("TOKEN_SERIAL_NO", "0", true);
  request->SetParam("USER_CODE", "0", false);
  request->SetParam("OP_WAY", "F", true);
  request->SetParam("FUNC_ID", "12000033", false);
  request->SetParam("CUST_CODE", currentCustomer_.c_str(), false);
  request->SetParam("OP_PROGRAM", program.c_str(), false);

  std::string content;
  int count = 0;
  uint64_t batch;
  {
    Lock lock(lock_);
    batch = nextBatch_++;
    auto& queue = pending_[custid];
    // Events move to the batch and do not vanish from memory, so a failed or unanswered send can
    // still be saved. The separator goes before every event but the first: "e1", "e2" become
    // "e1;e2".
    auto& flight = inFlight_[custid][batch];
    while (!queue.empty()) {
      if (count++) content += ";";
      content += queue.front();
      flight.push_back(std::move(queue.front()));
      queue.pop_front();
    }
  }
  request->SetParam("LOG_CONTENT", content.c_str(), false);
  // Several requests may be open at once, so each carries its customer and batch number for
  // handleResponse to find the right batch.
  request->setProperty("eventCustid", QString::fromStdString(custid));
  request->setProperty("eventBatch", QVariant::fromValue<qulonglong>(batch));
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CZoEventSync::handleResponse);
  // A request that could not be started counts as a failure like a bad answer. Its batch stays in
  // flight, where the next saveToFile picks it up.
  if (trader->RequestAsyn(request) <= 0) ++failures_;
  lastSentCustomer_ = custid;
  return count;
}

int CZoEventSync::sendEvent() {
  if (failures_ >= kFailureLimit) {
    saveToFile();
    return 0;
  }
  std::vector<std::string> customers;
  {
    Lock lock(lock_);
    for (const auto& entry : inFlight_) customers.push_back(entry.first);
  }
  for (const std::string& custid : customers) sendMsgs(custid);
  return static_cast<int>(customers.size());
}

void CZoEventSync::handleResponse(const QelmTrade::IResponse* answer) {
  // sender() is the request only while its signal is calling this slot, so both properties are
  // read here and passed on as plain values.
  auto* request = qobject_cast<QelmTrade::IRequest*>(sender());
  const std::string custid = request ? utf8(request->property("eventCustid").toString()) : lastSentCustomer_;
  const uint64_t batch = request ? request->property("eventBatch").toULongLong() : 0;
  settle(custid, batch, answer && answer->success());
}

void CZoEventSync::settle(const std::string& custid, uint64_t batch, bool ok) {
  if (ok) {
    // One success ends the row of failures: two failures, a success and two more do not reach the
    // limit of 3.
    failures_ = 0;
    Lock lock(lock_);
    auto found = inFlight_.find(custid);
    if (found != inFlight_.end()) found->second.erase(batch);
    return;
  }
  if (++failures_ >= kFailureLimit) saveToFile();
}

// The queues are emptied only once the file holds them: a write that fails
// (a full disk) keeps them in memory and the file as it was.
bool CZoEventSync::saveToFile() {
  Lock lock(lock_);
  const QString path = filePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QByteArray bytes;
  QString error;
  const orvex::platform::UserFileRead read = orvex::platform::readUserFile(path, &bytes, &error);
  // A missing file counts as empty. One that exists but cannot be read stops the save, because the
  // write below replaces the whole file and would lose its events.
  if (read != orvex::platform::UserFileRead::Read && read != orvex::platform::UserFileRead::Missing) {
    qWarning().noquote() << "event queue" << path << "cannot be read:" << error;
    return false;
  }
  // New blocks go after the bytes already there, with the batches in flight before the waiting
  // events, as those were queued earlier. A customer may have several blocks; loading joins them
  // into one queue.
  for (const auto& [custid, batches] : inFlight_) {
    std::deque<std::string> events;
    for (const auto& entry : batches) events.insert(events.end(), entry.second.begin(), entry.second.end());
    if (!events.empty()) appendBlock(bytes, custid, events);
  }
  for (const auto& [custid, events] : pending_) appendBlock(bytes, custid, events);
  if (!orvex::platform::writeUserFile(path, bytes, &error)) {
    qWarning().noquote() << "event queue" << path << "not written:" << error << "- the events stay queued";
    return false;
  }
  // The customers stay as keys with nothing under them, so sendEvent still visits those that once
  // had a batch.
  for (auto& entry : inFlight_) entry.second.clear();
  for (auto& entry : pending_) entry.second.clear();
  return true;
}

bool CZoEventSync::loadFromFile() {
  Lock lock(lock_);
  // A pipe here would hold the start in open() until a writer came.
  if (!orvex::platform::plainFileAt(filePath(), "event queue")) return false;
  QFile file(filePath());
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "event queue")) return false;
  std::string customer;
  bool expectingCustomer = false;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    if (line.endsWith('\n')) line.chop(1);
    const std::string text = line.toStdString();
    if (text == kMarker) {
      expectingCustomer = true;
    } else if (expectingCustomer) {
      customer = text;
      // Naming the customer creates its queue even when no event follows.
      pending_[customer];
      expectingCustomer = false;
    } else {
      pending_[customer].push_back(text);
    }
  }
  file.close();
  // The events now live in memory only. Since saveToFile adds to what the file holds, leaving them
  // there would store each one twice at the next save.
  QFile emptied(filePath());
  orvex::platform::openPlainFile(emptied, QIODevice::WriteOnly | QIODevice::Truncate, "event queue");
  return true;
}

bool CZoEventSync::resetError() {
  // Saving first moves the batches in flight to the file, and loading brings them back as waiting
  // events, so the next send can take them again.
  failures_ = 0;
  saveToFile();
  return loadFromFile();
}

std::map<std::string, std::deque<std::string>> CZoEventSync::pending() {
  Lock lock(lock_);
  return pending_;
}

std::map<std::string, std::deque<std::string>> CZoEventSync::inFlight() {
  Lock lock(lock_);
  std::map<std::string, std::deque<std::string>> flat;
  for (const auto& [custid, batches] : inFlight_) {
    auto& events = flat[custid];
    for (const auto& entry : batches) events.insert(events.end(), entry.second.begin(), entry.second.end());
  }
  return flat;
}
