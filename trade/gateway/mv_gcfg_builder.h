#pragma once
// The write side of the containers: a folder holding
// "mv2018_gcfg_ini_filelist.ini" becomes the configuration set of a
// container (INI table as item 16, placeholders for other files, build time
// 17, key id 26, sign flag 27). Encryption and the sign set are made
// elsewhere. Call order: mv2018_gcfg_ctx_init, mv2018_gcfg_data_load_from_ini,
// then mv2018_gset_get_gset on the context's cfg_set; mv2018_gcfg_ctx_free
// releases the context in every case.

#include "trade/gateway/mv_gcfg_types.h"

namespace zocomm {

// 0; -67 no context, -73/-78/-82 data sets, -86 table, -90..-103 columns,
// -105 closing the columns. A failed context is freed and cleared.
int mv2018_gcfg_ctx_init(mv2018_gcfg_ctx_t* ctx);
// `folder` ends with '/'. 0, or -1.
int mv2018_gcfg_data_load_from_ini(mv2018_gcfg_ctx_t* ctx, const char* folder);
// Adds one INI file's entries as rows of file `index`. 0; -1 cannot open;
// -235..-253 the field that failed.
int mv2018_gcfg_load_ini(mv2018_gcfg_ctx_t* ctx, const char* path, int index);
// Placeholders of other files, system items, closing. 0, or -1.
int mv2018_gcfg_data_load_from_file_x(mv2018_gcfg_ctx_t* ctx, const char* folder);
int mv2018_gcfg_load_file_x(mv2018_gcfg_ctx_t* ctx, const char* text);
int mv2018_gcfg_use_data(mv2018_gcfg_ctx_t* ctx, int value);

}  // namespace zocomm
