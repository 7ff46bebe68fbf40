#pragma once
// The callbacks of the market-data transport. Texts and bytes handed to
// them are valid only during the call.

#include <functional>

namespace fmdc {

// Connection events and failures: a code and a text.
using event_callback = std::function<void(int code, const char* text)>;
// Pushes (reqid 0), answers and given-up requests.
using message_callback =
    std::function<void(int reqid, int funcid, int errorcode, const char* data, unsigned int size)>;

}  // namespace fmdc
