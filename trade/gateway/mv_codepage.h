#pragma once
// Code-page conversion of zero-terminated texts between UTF-8 and GBK, each
// call with its own converter. The output is zero-terminated; the result is
// the number of output bytes left unused, or -1 for an empty input, a
// conversion error, too small an output or a converter that cannot open.

namespace zocomm {

int utg(const char* in, char* out, int outsize);
int gtu(const char* in, char* out, int outsize);

// GBK bytes (any, zeros included) to UTF-8, each invalid or incomplete
// sequence replaced by U+FFFD: the output length (zero-terminated), or -1
// when `outsize` is too small. 3 x length + 1 bytes always suffice.
int mv2018_gbk_to_utf8_lenient(const unsigned char* in, int length, char* out, int outsize);

}  // namespace zocomm
