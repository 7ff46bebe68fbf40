#pragma once
// Bytes on the heap in a block of exactly their size, so AddressSanitizer
// reports any read past them: for tests of code that must stop at the end
// of what it was given.

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvex::testing {

class ExactBytes {
 public:
  explicit ExactBytes(const QByteArray& bytes) : size_(bytes.size()), data_(new char[size_t(std::max(1, size_))]) {
    std::memcpy(data_.get(), bytes.constData(), size_t(size_));
  }
  const char* begin() const { return data_.get(); }
  const char* end() const { return data_.get() + size_; }
  char* data() { return data_.get(); }
  int size() const { return size_; }
  template <class T>
  const T* as() const {
    return reinterpret_cast<const T*>(data_.get());
  }

 private:
  int size_;
  std::unique_ptr<char[]> data_;
};

}  // namespace orvex::testing
