#pragma once
// Socket helpers of the links and tunnels. Link sockets are IPv4, TCP and
// non-blocking; every wait here is bounded by the gateway settings. Writes
// never raise SIGPIPE.

namespace zocomm {

// Waits up to timeoutMs for `events` (POLLIN, POLLOUT); the revents seen,
// 0 on time-out, -1 on an error (EINTR included).
int mv2018_wait_socket(int sock, short events, int timeoutMs);

// Writes all bytes, continuing after partial writes; the count, or -1.
int atomic_out(int sock, const void* bytes, int length);
// Waits for data, then reads exactly `length` bytes: the count; 0 when the
// peer closed; -1 on an error, an interrupted wait or no data in time.
int atomic_in(int sock, void* buffer, int length);

// Reads n bytes: n, fewer when the peer closed, -1 on a read error or when
// nothing arrives within the frame bound.
int recv_all(int sock, unsigned char* buffer, int n);

// Non-blocking connect to a dotted IPv4 address with the connect bound:
// 0 and the socket (left non-blocking), or -1 and 0.
int mv2018_clt_connect_withtimeout(const char* ip, int port, int* sock);
// Closes a descriptor: 0, or -1 for descriptor 0.
int mv2018_close_socket(int sock);

}  // namespace zocomm
