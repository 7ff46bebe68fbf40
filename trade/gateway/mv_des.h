#pragma once
// Legacy single-DES routines (ECB per 8-byte block) with hexadecimal text
// forms, the DES MAC and the ISO 9564-1 format-0 PIN block. Each call that
// keys the shared schedule holds desScheduleLock() for schedule and block.
// Cipher text form: 16 lower-case hex characters and a zero (17 bytes).

namespace zocomm {

// Mode 0, 'E', 'e': encrypt 8 bytes to the text form; else decrypt a text
// form to 8 bytes (no terminator).
void DES(const unsigned char* input, unsigned char* output, const unsigned char* key, char mode);

// Encrypts `len` bytes in zero-padded 8-byte blocks and replaces the text
// with the text forms (the buffer holds 16 characters per block plus one).
// Returns their length; -1 (text untouched) when len is over 1000.
int encryptchar(char* text, int len, const char* key);
// Decrypts a concatenation of text forms in place up to the first zero
// byte of the plain text; returns its length. -1 (text untouched) when len
// is over 4000 or not a multiple of 16.
int decryptchar(char* text, int len, const char* key);

// Mode 0: encrypt the first 8 bytes (zero-padded) to the text form; mode 1:
// decrypt a text form to 8 bytes; other modes do nothing. 0.
int Des(const char* text, char* out, const unsigned char* key, int mode);
void des(const unsigned char* block, const unsigned char* key, unsigned char* out);
void undes(const unsigned char* block, const unsigned char* key, unsigned char* out);

// DES MAC written as the text form into `out` (17 bytes). Flag 0 chains
// each block through the text form of the previous result; any other flag
// encrypts only the XOR of all blocks.
void MAC(const unsigned char* data, int len, unsigned char* out, const unsigned char* key,
         char flag);

// 'E', 'e', 0: builds and encrypts the PIN block of `pin` into `block`
// (text form); 'D', 'd', 1: decrypts `block` back into `pin`. -1 (nothing
// written) for an account under 16 characters, a PIN over 14 or a
// decrypted length over 14; else 0.
int HostDes(const char* account, const char* key, char* pin, char* block, char mode);

void DSP_2_HEX(const char* text, unsigned char* out, int count);
void HEX_2_DSP(const unsigned char* bytes, char* out, int count);
void Do_XOR(unsigned char* target, const unsigned char* source, int length);

}  // namespace zocomm
