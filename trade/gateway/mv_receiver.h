#pragma once
// The receive thread: one thread waits (poll) on the sockets of the first
// slot-count link records, at most 64, and reads each readable link by its
// state: the hello answer, the confirmation answer or a message. A reader
// that fails closes the link. The wait is bounded by the settings'
// receiveWaitMs, also while no link has a socket; a link that gets a socket
// and the shutdown wake the thread early.

namespace zocomm {

constexpr int kReceiveSockets = 64;

// Thread body; ends when the stop flag is set. Null.
void* work_recv_packet_thread(void*);

// Opens the wake-up descriptor (before the thread starts); 0 or -1.
int mv2018_receiver_open();
// Wakes the thread from its wait; harmless when no thread runs.
void mv2018_receiver_wake();
// Closes the wake-up descriptor once no thread can wake the receiver any
// more (after every link thread has been joined).
void mv2018_receiver_close();

}  // namespace zocomm
