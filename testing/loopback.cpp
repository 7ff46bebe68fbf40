/*
 * Two poll loops, each on its object's own thread, take in bytes or datagrams, append them to a
 * record under mutex_ and then notify cv_. Test threads read that record as a copy or wait on it
 * with a time limit. A wake descriptor sits in both poll sets, so a destructor can end a loop that
 * otherwise waits without limit. The client sockets belong to the TCP loop alone, which closes
 * them on its way out.
 */
#include "testing/loopback.h"

#include "testing/peer_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace orvex::testing {

using peer::bindLoopback;
using peer::wake;

LoopbackTcpServer::LoopbackTcpServer(Responder responder) : responder_(std::move(responder)) {
  thread_ = std::thread([this] { run(); });
}

LoopbackTcpServer::~LoopbackTcpServer() {
  // The wake ends the poll without time limit; the join must come before the members that run()
  // uses are destroyed.
  listener_.wake();
  thread_.join();
}

void LoopbackTcpServer::run() {
  std::vector<int> clients;
  for (;;) {
    // Slots 0 and 1 are fixed, so clients start at index 2. A client accepted in this round is
    // polled from the next one on.
    std::vector<pollfd> fds{{listener_.wakeFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0}};
    for (int c : clients) fds.push_back({c, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      int c = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) { clients.push_back(c); ++accepted_; }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      char buf[65536];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      // Zero means the peer closed its side, a negative value an error; both drop the connection.
      bool drop = n <= 0;
      if (n > 0) {
        const QByteArray chunk(buf, int(n));
        {
          std::lock_guard<std::mutex> lock(mutex_);
          received_.append(chunk);
        }
        // Waiters wake before the responder runs, so waitForBytes can return before the reply is
        // sent. The responder runs unlocked and may itself call received().
        cv_.notify_all();
        const QByteArray reply = responder_ ? responder_(chunk) : QByteArray();
        if (!reply.isEmpty()) {
          [[maybe_unused]] auto w = ::send(fds[i].fd, reply.constData(), reply.size(), MSG_NOSIGNAL);
          drop = closeAfterReply_;
        }
      }
      if (drop) {
        ::close(fds[i].fd);
        clients.erase(std::find(clients.begin(), clients.end(), fds[i].fd));
      }
    }
  }
  for (int c : clients) ::close(c);
}

QByteArray LoopbackTcpServer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

bool LoopbackTcpServer::waitForBytes(int n, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // n is a total since the start, so bytes that came before the call count too.
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return received_.size() >= n; });
}

LoopbackUdpSocket::LoopbackUdpSocket() {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  port_ = bindLoopback(fd_);
  if (::pipe(wakeFd_) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { run(); });
}

LoopbackUdpSocket::~LoopbackUdpSocket() {
  wake(wakeFd_[1]);
  thread_.join();
  ::close(fd_);
  ::close(wakeFd_[0]);
  ::close(wakeFd_[1]);
}

void LoopbackUdpSocket::run() {
  for (;;) {
    pollfd fds[2] = {{wakeFd_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents) return;
    char buf[65536];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    // A datagram of zero bytes is recorded as an empty entry; in UDP it does not mean an end of
    // stream.
    if (n < 0) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      datagrams_.append(QByteArray(buf, int(n)));
    }
    cv_.notify_all();
  }
}

bool LoopbackUdpSocket::sendTo(quint16 port, const QByteArray& datagram) {
  sockaddr_in a = peer::loopbackAddress(port);
  return ::sendto(fd_, datagram.constData(), datagram.size(), 0,
                  reinterpret_cast<sockaddr*>(&a), sizeof a) == datagram.size();
}

QList<QByteArray> LoopbackUdpSocket::datagrams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return datagrams_;
}

bool LoopbackUdpSocket::waitForDatagrams(int n, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return datagrams_.size() >= n; });
}

}  // namespace orvex::testing
