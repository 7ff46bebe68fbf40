#pragma once
// Signed configuration containers. A container file is one line of hex text:
// SM3 || keyed-SM4 of (hex text of SM3 || keyed-SM4 of the container set),
// both layers under SM3(password). The decrypted image (32-byte digest and
// the container set) carries the key id (26), sign flag (27), the
// configuration set (21, whose item 16 is the INI table) and the sign set
// (22: 25 = SM3 of item 21, 18/19 = r/s hex texts of the root signature).
//
// The registry of folders, the contexts loaded from them and the root
// password store are process-wide and unlocked: written during start-up on
// one thread, read afterwards. Loaded contexts own their images; every
// reload releases the previously loaded ones.

#include "trade/gateway/mv_gcfg_types.h"

namespace zocomm {

constexpr int kGcfgDirSlots = 29;
constexpr int kGcfgUsedDirSlots = 28;
constexpr int kGcfgNameLookup = 18;

// Parsing and checks of one container.
int mv2018_gcfg_f2m(mv2018_gcfg_ctx_t* ctx, const unsigned char* key, int keylen,
                    const char* path);                  // 0; -578, -582, -583, -584
int mv2018_gcfg_f2m_set_wkset(mv2018_gcfg_ctx_t* ctx);  // 0; -619..-703
int mv2018_gcfg_set_name(mv2018_gcfg_ctx_t* ctx, const char* name, int length);
// 0; -1. Frees owned builder parts and clears the context (not the image).
int mv2018_gcfg_ctx_free(mv2018_gcfg_ctx_t* ctx);
// 32 when the root signature verifies; negative otherwise (-541 mismatch).
int mv2018_pubkey_verify_gset_sign(mv2018_gcfg_ctx_t* ctx, const char* x, const char* y);
// Outputs hold 88 bytes for key texts and 32 for the serial; a value that
// does not fit fails its step. 0; -1514..-1523 / -1560, -1562.
int mv2018_getxyz_from_pub_gcfg(mv2018_gcfg_ctx_t* ctx, char* x, char* y, char* sno, int* ylen);
int mv2018_getxyz_from_pri_gcfg(mv2018_gcfg_ctx_t* ctx, char* key, int* keylen);
// A peer's certificate image checked against the root key: 0; -401 not a
// container, -414 not signed, -409 signature, -421 key values.
int mv2018_gcfg_check_peer_scrt(const unsigned char* image, int length, const char* rootX,
                                const char* rootY, char* x, char* y, char* sno, int* ylen);

// Registry.
int mv2018_gcfg_add_dir_name(const char* name, int length);  // 0; -1
int mv2018_gcfg_load_init(const unsigned char* key, int keylen);
int mv2018_gcfg_load_from_gcfg(mv2018_gcfg_ctx_t** out, const char* folder,
                               const unsigned char* key, int keylen);
int mv2018_gcfg_load_gcfg(mv2018_gcfg_ctx_t* ctx, const char* name, const char* path,
                          const unsigned char* key, int keylen);  // 0; -723, -726, -729
int mv2018_gcfg_get_ctx_index_by_dir_name(const char* folder, int length);
mv2018_gcfg_ctx_t* mv2018_gcfg_get_root_ctx_by_index(int index);
mv2018_gcfg_ctx_t* mv2018_gcfg_get_ctx_wk_by_gcfg_name(mv2018_gcfg_ctx_t* array, const char* name,
                                                       int length);
int mv2018_gcfg_get_ini_index_by_name(mv2018_gcfg_ctx_t* ctx, const char* name, int length);
mv2018_gcfg_ctx_t* mv2018_gcfg_get_gcfg_st(const char* folder, const char* container,
                                           const char* ini);
// Points `out` at the value inside the image; `outlen` counts its zero.
int mv2018_gcfg_get_key_value(const char* folder, const char* container, const char* ini,
                              const char* section, const char* type, const char* key,
                              const char** out, int* outlen);
// Releases one array made by mv2018_gcfg_load_from_gcfg, images included.
void mv2018_gcfg_release_array(mv2018_gcfg_ctx_t* array);
// Releases every registered folder's contexts and their images.
void mv2018_gcfg_ctx_relase();
// Forgets the registered folders as well (tests, shut-down).
void mv2018_gcfg_registry_reset();

// Root password store: the container key, kept encrypted between uses.
int mv2018_gcfg_root_pw_init();                                          // 0; -1118, -1125, -1132
int mv2018_gcfg_set_root_pw(const unsigned char* password, int length);  // 0; -1200..-1202
// 32 digest bytes then the key; release with mv2018_free_ppuc_output.
int mv2018_gcfg_get_root_pw(unsigned char** out, int* outlen);  // 0; -1250..-1252
void mv2018_gcfg_root_relase();

// The root public key for `keyId` from "crt/gcfg_roots"; the root container
// must be signed by the CA key of the gateway settings. Outputs hold 100
// bytes. 0; -1339..-1360.
int mv2018_load_root_gcfg_pub(const char* keyId, const unsigned char* password, int length, char* x,
                              char* y, int* ylen);
// The client's keys from "crt/gcfg_users"; both containers must be signed by
// the root key. Key texts 88 bytes, image 8888, not_after 64, sno 32.
// 0; -1393..-1464.
int mv2018_load_user_gcfg(const unsigned char* password, int length, char* rootX, char* rootY,
                          char* pri, char* pubX, char* pubY, int* pubYlen, unsigned char* image,
                          int* imagelen, char* notAfter, char* sno);

}  // namespace zocomm
