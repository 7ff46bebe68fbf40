#pragma once

// Built-in texts that land in the formula store or beside its texts (group
// names, parameter and output names, the compile status) are written here as
// UTF-8 and handed out in GBK, the encoding of the store and of the texts the
// library exchanges with its callers.

namespace calvex {

// The GBK form of a UTF-8 text. Converted on first use and kept for the life
// of the process: the same text always gives the same pointer. Thread-safe.
const char* gbkText(const char* utf8);

}  // namespace calvex
