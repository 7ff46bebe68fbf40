#include "quote/comm/answer_reader.h"
#include "quote/comm/comm_config.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/dorv_communication.h"

#include <QDebug>

#include <algorithm>
#include <memory>
#include <system_error>

namespace Orvex {

namespace {

constexpr uint64_t kLow32 = 0xFFFFFFFFu;

struct ProbeOutcome {
  std::atomic<bool> done{false};
  ServerResult rank;  // written before `done`, read after it
};

}  // namespace

void ServerResult::rank(const monitorinfo& info, std::chrono::nanoseconds elapsed) {
  ready = info.ready != 0;
  if (!ready) {
    grade = NotReady;
    sortKey = kNone;
    return;
  }
  uint64_t load = kLow32;  // no maximum: last among the ready servers
  if (info.maxUsers > 0) {
    const uint64_t users = info.users > 0 ? uint64_t(info.users) : 0;
    load = std::min<uint64_t>(users * 1000 / uint64_t(info.maxUsers), kLow32 - 1);
  }
  grade = info.maxUsers > 1000 ? Large : Small;
  const uint64_t ns = uint64_t(std::max<int64_t>(elapsed.count(), 0));
  sortKey = load << 32 | std::min(ns, kLow32);
}

void ServerResult::rankNoAnswer() {
  ready = false;
  grade = NoAnswer;
  sortKey = kNone;
}

bool operator<(const ServerResult& a, const ServerResult& b) {
  return a.grade != b.grade ? a.grade < b.grade : a.sortKey < b.sortKey;
}

void StopSignal::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  cv_.notify_all();
}

void StopSignal::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = false;
}

bool StopSignal::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

bool StopSignal::waitFor(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !cv_.wait_for(lock, wait, [this] { return stopped_; });
}

bool CDorvCommunication::HOST_MONITOR_INFO(const char* address, int port, monitorinfo& out) {
  const CommSettings& s = commSettings();
  return HOST_MONITOR_INFO(address, port, out, ToSocketProxy(commConfig()->getProxyInfo()),
                           s.probeConnectSeconds, s.probeIoSeconds);
}

bool CDorvCommunication::HOST_MONITOR_INFO(const char* address, int port, monitorinfo& out,
                                           const SocketProxy& proxy, int connectSeconds,
                                           int ioSeconds) {
  VSocket socket(AF_INET);
  if (!socket.Create() || !socket.ConnectProxy(address, port, proxy, connectSeconds)) return false;
  if (!socket.SetTimeout(ioSeconds)) return false;
  const QByteArray request = MakeMonitorRequest();
  if (!socket.SendExact(request.constData(), request.size())) return false;
  tagAnsHeader header;
  if (!socket.ReadExact(&header, sizeof header) || header.type != kMonitorType ||
      header.bodyLength > sizeof(monitorinfo))
    return false;
  char body[sizeof(monitorinfo)];
  return socket.ReadExact(body, int(header.bodyLength)) && ReadMonitorAnswer(header, body, out);
}

void CDorvCommunication::sortBestServer(std::vector<ServerResult>& list, int waitSeconds) {
  sortBestServer(list, std::chrono::seconds(waitSeconds));
}

void CDorvCommunication::sortBestServer(std::vector<ServerResult>& list,
                                        std::chrono::milliseconds wait, StopSignal* stop) {
  if (list.empty()) return;
  const CommSettings settings = commSettings();
  const SocketProxy proxy = ToSocketProxy(commConfig()->getProxyInfo());

  // Each probe owns what it writes; the list copies finished results after
  // the wait, so a late probe has nothing of the list to write into.
  std::vector<std::shared_ptr<ProbeOutcome>> outcomes;
  for (size_t i = 0; i < list.size(); ++i) {
    list[i].index = i;
    auto outcome = std::make_shared<ProbeOutcome>();
    outcomes.push_back(outcome);
    const std::string address = list[i].address.toStdString();
    const int port = list[i].port;
    try {
      std::thread([outcome, address, port, proxy, settings] {
        const auto start = std::chrono::steady_clock::now();
        monitorinfo info;
        if (HOST_MONITOR_INFO(address.c_str(), port, info, proxy, settings.probeConnectSeconds,
                              settings.probeIoSeconds))
          outcome->rank.rank(info, std::chrono::steady_clock::now() - start);
        else
          outcome->rank.rankNoAnswer();
        outcome->done.store(true, std::memory_order_release);
      }).detach();
    } catch (const std::system_error&) {
      qWarning("sortBestServer: no probe thread for server %zu", i);
    }
  }

  if (stop) stop->waitFor(wait);
  else std::this_thread::sleep_for(wait);

  for (size_t i = 0; i < list.size(); ++i) {
    if (outcomes[i]->done.load(std::memory_order_acquire)) {
      const ServerResult& r = outcomes[i]->rank;
      list[i].ready = r.ready;
      list[i].grade = r.grade;
      list[i].sortKey = r.sortKey;
    } else {
      list[i].rankNoAnswer();
    }
  }
  std::sort(list.begin(), list.end());
  for (const ServerResult& r : list)
    qDebug().noquote() << QString("sort result:idx=%1,ip=%2,port=%3,ready=%4,level=%5,rate=%6,cost=%7")
                              .arg(r.index)
                              .arg(QString::fromUtf8(r.address))
                              .arg(r.port)
                              .arg(int(r.ready))
                              .arg(r.grade)
                              .arg(r.sortKey >> 32)
                              .arg(r.sortKey & kLow32);
}

}  // namespace Orvex
