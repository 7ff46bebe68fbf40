#pragma once
// The DES tables of FIPS 46-3, entries numbered from 1.

namespace zocomm {

extern const char ip_tab[64];
extern const char _ip_tab[64];
extern const char e_r[48];
extern const char P[32];
extern const char SSS[8][64];
extern const char pc_1_c[28];
extern const char pc_1_d[28];
extern const char pc_2[48];
extern const char ls_count[16];

}  // namespace zocomm
