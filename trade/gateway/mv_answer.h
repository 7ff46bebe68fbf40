#pragma once
// The way in: answer pieces stored by the receive thread in the message
// list of the registration that sent the request, and their assembly into
// an answer buffer taken from the context's answer-buffer lists, either by
// the registration's own thread (synchronous wait) or by the asynchronous
// answer thread.
//
// A stored piece is a whole deciphered frame (digest and outer item). An
// answer buffer stays the registration's until its next receive call
// releases it; the bytes behind the answer are zero. Text outputs (EF, E8,
// F0) are optional: null buffers are skipped; each gets at most size - 1
// bytes, the F0 text at most 5 characters.
//
// Answers of any size are assembled: one that no answer-buffer list has
// room for gets a buffer of its own from the heap, held like a list
// buffer. The limit is the registration's list, which holds every piece of
// an answer until its last one arrives: an answer whose pieces do not fit
// there is dropped whole and reported as too large (kAnswerTooLarge), never
// left to time out.
//
// Threads: the receive thread alone stores; a registration's list is read
// by that registration's thread only (the asynchronous answer thread for
// registration 0).

#include <cstdint>
#include <string>

namespace zocomm {

struct mv2018_list_ctx_t;
struct mv2018_net_thd_ctx_t;

// The length a fetch reports for an answer dropped as too large.
constexpr int kAnswerTooLarge = -2;
// The length the answer callback gets with an error answer (E9), whose
// text (GBK, zero-terminated, maybe empty) comes as the answer.
constexpr int kErrorAnswer = -3;

// Files an answer frame received on link slot `r` with the registration its
// E0 names. 0, or -1 when the frame is no valid answer for a registration
// (item check, link or registration random, slot). A full list or a
// registration without a list drops the piece (still 0).
int mv2018_clt_save_ans_to_list(int r, const unsigned char* frame, int length);

// Waits for the answer to the last request of (handle, wait slot): the
// answer buffer and *length, or null (no answer within the wait, an error
// answer: *length -1, an answer too large: *length kAnswerTooLarge, an
// answer that does not add up).
unsigned char* mv2018_recv_answer_msg(int handle, int waitSlot, int seconds, int* length, char* ef,
                                      int efSize, char* e8, int e8Size, char* f0, int f0Size);

// Assembles the complete answer `sequence` of `total` bytes from the
// registration `slot`'s list (the asynchronous answer thread). An error
// answer gives null and *length -1, its text (GBK) in *errorText when
// given.
unsigned char* mv2018_rcv_async_msg(int slot, uint32_t sequence, uint32_t total, int* length,
                                    char* ef, int efSize, char* e8, int e8Size, char* f0,
                                    int f0Size, std::string* errorText = nullptr);

// One piece of the wait slot's answer, without assembly: a pointer to its
// ED value inside the list (length in *length), or null; *more = 1 when
// more pieces follow; *length = -1 for an error answer. Waits up to
// `seconds` (100 polls a second).
const unsigned char* mv2018_recv_answer_ex(int handle, int waitSlot, int seconds, int* length,
                                           int* more, int* unused, char* e8, int e8Size,
                                           void* unused2);

// Takes the registration's report of an answer dropped as too large once
// its last piece came: true with the pieces' EF text in *ef; `sequence`
// 0 takes any.
bool mv2018_take_oversized(mv2018_net_thd_ctx_t& reg, uint32_t sequence, std::string* ef);

// The answer-buffer list of that index, or null.
mv2018_list_ctx_t* mv2018_ctx_get_p_mv2018_list_ctx(unsigned index);

}  // namespace zocomm
