#pragma once
// Pieces of answer bodies as the communication tests write them.

#include "quote/comm/quote_records.h"

#include <QByteArray>

namespace commtest {

// The bytes of a value, little-endian as the machine keeps it.
template <typename T>
QByteArray le(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

// A 32-byte code field.
inline QByteArray code32(const char* code) { return QByteArray(code).leftJustified(32, '\0'); }

// A snapshot record of `key` with a last price.
inline QByteArray snapshot(long long key, double price) {
  Orvex::CurrStockDataEx q{};
  q.nkey = key;
  q.nowPrice = price;
  return QByteArray(reinterpret_cast<const char*>(&q), sizeof q);
}

}  // namespace commtest
