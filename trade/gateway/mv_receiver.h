#pragma once
// The receive thread: one thread waits (poll) on the sockets of the first
// slot-count link records, at most 64, and reads each readable link by its
// state: the hello answer, the confirmation answer or a message. A reader
// that fails closes the link. The wait is bounded by the settings'
// receiveWaitMs, also while no link has a socket; a link that gets a socket
// and the shutdown wake the thread early.
//
// A link's socket is closed only where no thread uses it: its closer takes
// it out of the record under the wire lock (no sender has it then) and
// retires it here; it is shut down at once (a read or a wait on it ends),
// and while the receive thread runs, that thread closes it between two of
// its passes, when it reads no socket of the last one. Without a receive
// thread the closer closes it.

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
// A link socket taken out of its record (above); 0 is none. Any thread.
void mv2018_receiver_retire(int sock);

}  // namespace zocomm
