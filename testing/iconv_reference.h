#pragma once
// The system's iconv tool as the reference for text conversions.

#include <QByteArray>

namespace orvex::testing {

// input converted by `iconv -f from -t to`; empty (with a test failure) when
// iconv refuses it.
QByteArray iconvBytes(const QByteArray& input, const char* from, const char* to);

}  // namespace orvex::testing
