#pragma once
// The trader's command gate (CRtsTrader::requestZocomm): services of the
// trade module that ITrade has no slot for. `command` is a plain word
// ("CONNECTION_STATUS", "DISCONNECT_AND_RECONNECT") or a JSON object whose
// "cmd" names one of "callPlugin", "RTS_MV_FILE_SM3", "RTS_MV_BUF_SM3",
// "Hq_Switch_Server", "Hq_SetProxy", "REQUEST_LINK_STATUS" (with "kind", a
// request kind: 0 when a ready link carries that kind's requests, 1 when
// none does); results go into `out` (outSize bytes), never past it. True
// only for a link state or a digest written. The two link states may come
// from any thread, the rest from the GUI thread.

namespace zocomm {

bool traderGate(const char* command, void* out, int outSize);

}  // namespace zocomm
