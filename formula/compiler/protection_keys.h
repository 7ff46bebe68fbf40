#pragma once

// Keys of the formula text protection. The defaults are the values stored
// files were written with; a change makes existing stores unreadable.
// This hides formula sources from casual reading; it is not a security
// boundary.

#include <string>

struct ProtectionKeys {
    // Storage key of the formula stores; a formula's own password follows it
    // when its source is stored.
    std::string storageKey = "#Tulip_ocean_slow_*_*?";
    // Key of the memory form of protected texts.
    std::string guidKey = "{5E2C08D4-71A3-4B9E-A06F-3D58C1E47A92}";
};

const ProtectionKeys& protectionKeys();
// Set before the first catalogue is created (tests, configuration).
void setProtectionKeys(const ProtectionKeys& keys);
