#pragma once
/* Context records of the SM3 and SM4 functions, shared by the C interface
   and the C++ code. In memory only; the caller owns them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mv2018_sm3_context_t {
  uint32_t total[2]; /* byte count, low word first */
  uint32_t state[8];
  unsigned char buffer[64];
  unsigned char ipad[64];
  unsigned char opad[64];
} mv2018_sm3_context_t;

typedef struct sm4_context {
  uint32_t sk[32]; /* round keys */
} sm4_context;

#ifdef __cplusplus
}
#endif
