#pragma once
// Start-up and shutdown of the gateway client. MV_init builds the process
// context in fourteen steps (working directory, crypto library, curve group,
// configuration, keys, link set-up, answer-buffer lists, link table, the
// asynchronous answer thread, the dead-link cleaner, the client links, the
// receive thread); the first failing step ends it with its code and what
// earlier steps built stays for MV_clean. MV_clean sets the stop flag,
// joins every thread and releases everything. Both run on the caller's
// thread; MV_clean must not run on a thread of the client (the answer
// callback).

namespace zocomm {

extern const char* const kLocalMainIni;  // "rts/conf/mv2018_local.ini"
extern const char* const kCounterCode;   // "KRVOJZJY"

// MV_init with the counter code: 0, or -48.
int MV_init_run();
// 0, or the failing step's code (-353 .. -430).
int MV_init(const char* counterCode);
// 0; sets the stop flag and releases.
int MV_clean();
// 0; joins the service threads, releases links, lists, containers, keys.
int MV_clean_resource();

// The steps that have codes of their own.
int load_all_conf_file();        // 0; -96; -97 identity value; -98 "MsgListCount"
int mv2018_get_zo_init_setup();  // 0; -186; -201
int init_mvlist();               // 0; -226
int init_my_openssl_lib();       // 0
int start_thread_for_boot_client();  // 0

}  // namespace zocomm
