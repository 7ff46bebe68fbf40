#pragma once
// What a link exchanges after connecting: the hand-shake answers and the
// key confirmation, pings and echoes, and the classification of every
// other frame. The receive side calls one reader per readable link, chosen
// by its state; a non-zero result means the link must be closed.
//
// Answer frames (ED without F1, own session ids) go to the answer storage
// (mv_answer.h).

#include <cstdint>
#include <vector>

namespace zocomm {

// Hello answer behind a head: checks, key agreements, state 2000100, key
// confirmation. 0; -375 read; -388 check; -401..-536 answer; -540 sending.
int mv2018_recv_rand_body(int slot, const unsigned char* head, int rest);
// Confirmation answer: EB must start with the peer link random; then state
// 8008. 0; -1780 read; -1793 check; -1801 no EB; -1805 mismatch.
int mv2018_recv_rand_body2(int slot, const unsigned char* head, int rest);
// The key confirmation (E0, EB). 0; -510, -527, -536, -543.
int mv2018_smx_snd_msg_en2(int slot);

// Ping (F1, F9, EC) and echo (F1, F9, ED); F9 is left out when one of its
// words is 0. 0, or -1.
int mv2018_snd_ping(int slot);
int mv2018_ping_echo_ex(int slot);
// Stores the round-trip time since the last ping; 0.
int mv2018_recv_ping_echo_ex(int slot);
// Classifies a deciphered message frame: ping, echo, answer or other.
// 0, the echo's result for a ping, -1 for an answer without EB.
int mv2018_classify_real_msg(int slot, const std::vector<unsigned char>& frame);

// The readers of the receive side.
int mv2018_smx_recv_rand(int slot);      // 0, -221, -227
// 0, -245, -251; 0 also for a confirmation answer with another link
// random, which leaves the link to the hand-shake limit.
int mv2018_smx_recv_msg_en2(int slot);
int mv2018_process_real_msg(int slot);   // 0, -277, -283
// Rest of a message frame: read, decipher, classify. 0, -337 read, -338
// check, or the classification's result.
int mv2018_recv_real_msg_body(int slot, const unsigned char* head, int rest);

}  // namespace zocomm
