#pragma once
// The SM2 security layer of the links: the process's curve group and keys,
// the message base that opens every gateway message, the link hello, the
// signed node-id record, the checks of the gateway's answer and the two key
// agreements. Every operation copies the context's group and uses its own
// number context, so the context (written only during start-up) is read
// without a lock. Key and coordinate texts are upper-case hex; secrets are
// never logged and are wiped once used.

#include <cstdint>
#include <vector>

namespace zocomm {

// Seven big-endian words on the wire (item E0): r, own random of link b,
// b | r << 16, message counter of link a, packed clock, own random of link
// a, a | r << 16.
struct mv2018_msgbase_t {
  uint32_t rand;
  uint32_t b_rand;
  uint32_t b_slot;
  uint32_t sequence;
  uint32_t clock;
  uint32_t a_rand;
  uint32_t a_slot;
};
static_assert(sizeof(mv2018_msgbase_t) == 28, "message base is 28 bytes on the wire");

constexpr int kSmxItemCapacity = 1280;

// SM3 of the CA-Y text into the context and the context's group. 0, -178.
int mv2018_ctx_group_init();
// The client's keys from its containers into the context. 0; -206 no
// counter code; -214 containers; -250/-255/-260 a key text missing.
int mv2018_load_smx_crtkey(const char* pcode);

// Advances link a's message counter and fills `out`; always 0.
int mv2018_msg_base_init(int a, int b, mv2018_msgbase_t* out);
void mv2018_msgbase_bytes(const mv2018_msgbase_t& base, unsigned char out[28]);

// Builds and sends the hello of a link (keys A and B, R, the signed
// node-id record). 0, or the code of the failing step (nothing sent).
int mv2018_smx_snd_rand(int link);
// R encrypted to the gateway's key as a ciphertext item in `out`
// (kSmxItemCapacity bytes): its length, or -1674..-1713.
int mv2018_intcrt_mk_rand_msg(const unsigned char* in, int length, unsigned char* out);
// The signed node-id record of the link as item FB in `out`
// (kSmxItemCapacity bytes): its length, or -642..-759.
int mv2018_skey_sign_node_id(unsigned char* out, int link);
// Checks a peer's signed node-id record with the peer key and stores its
// fields in the link. 1, or -805..-1006.
int mv2018_scrt_verify_node_id(int link, const unsigned char* item, const char* x, const char* y);

// The gateway's answer to the hello (a deciphered frame): certificate,
// node-id record, points, both key agreements; K1 and K2 go into the link
// and the link moves to 2000100. 0, or -401..-536.
int mv2018_smx_check_answer(int link, const std::vector<unsigned char>& frame);

}  // namespace zocomm
