#include "quote/comm/answer_reader.h"

#include "quote/comm/comm_settings.h"

#include <QtGlobal>

#include <climits>
#include <cstring>

namespace Orvex {

IAnswerSource::~IAnswerSource() = default;

bool CSocketAnswerSource::readExact(char* buffer, size_t length) {
  // Lengths are capped far below INT_MAX before anything is read.
  return length <= size_t(INT_MAX) && socket_.ReadExact(buffer, int(length));
}

bool CSocketAnswerSource::skip(size_t length) {
  return length <= size_t(INT_MAX) && socket_.SkipLength(int(length));
}

bool CBufferAnswerSource::readExact(char* buffer, size_t length) {
  if (length > size_ - pos_) return false;
  std::memcpy(buffer, data_ + pos_, length);
  pos_ += length;
  return true;
}

bool CBufferAnswerSource::skip(size_t length) {
  if (length > size_ - pos_) return false;
  pos_ += length;
  return true;
}

namespace {

// Grows, never shrinks: the buffer keeps the largest answer seen.
char* reserve(std::vector<char>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

}  // namespace

CAnswerReader::CAnswerReader(uint32_t maxBody) : maxBody_(maxBody) {}

CAnswerReader::CAnswerReader() : CAnswerReader(commSettings().maxAnswerBody) {}

CAnswerReader::Result CAnswerReader::next(IAnswerSource& source) {
  answer_ = nullptr;
  answerSize_ = 0;
  char* buffer = reserve(wire_, kAnswerHeaderSize);
  if (!source.readExact(buffer, kAnswerHeaderSize)) return Result::HeaderFailed;
  tagAnsHeader header;
  std::memcpy(&header, buffer, sizeof header);
  lastRequestId_ = header.requestId;
  if (header.bodyLength > maxBody_) return Result::TooLarge;

  if (header.bodyLength == 0 || header.rawLength == 0) {
    // Drop an announced body so the next header starts where it should.
    if (header.bodyLength && !source.skip(header.bodyLength)) return Result::BodyFailed;
    answer_ = reinterpret_cast<const tagAnsHeader*>(wire_.data());
    answerSize_ = kAnswerHeaderSize;
    return Result::HeaderOnly;
  }
  if (header.rawLength > maxBody_) return Result::TooLarge;
  return readBody(source, header);
}

CAnswerReader::Result CAnswerReader::readBody(IAnswerSource& source, const tagAnsHeader& header) {
  char* buffer = reserve(wire_, kAnswerHeaderSize + size_t(header.bodyLength));
  if (!source.readExact(buffer + kAnswerHeaderSize, header.bodyLength)) return Result::BodyFailed;
  if (!header.compressed) {
    // Consumers take the uncompressed length as the body length: it must be
    // what arrived.
    if (header.rawLength != header.bodyLength) return Result::BadLength;
    answer_ = reinterpret_cast<const tagAnsHeader*>(buffer);
    answerSize_ = kAnswerHeaderSize + size_t(header.bodyLength);
    return Result::Answer;
  }
  char* out = reserve(inflated_, kAnswerHeaderSize + size_t(header.rawLength));
  if (!InflateBody(buffer + kAnswerHeaderSize, header.bodyLength, out + kAnswerHeaderSize,
                   header.rawLength))
    return Result::BadBody;
  std::memcpy(out, buffer, kAnswerHeaderSize);
  answer_ = reinterpret_cast<const tagAnsHeader*>(out);
  answerSize_ = kAnswerHeaderSize + size_t(header.rawLength);
  return Result::Answer;
}

bool CAnswerReader::keepsLink(Result result) {
  switch (result) {
    case Result::Answer:
    case Result::HeaderOnly:
    case Result::BadBody:
    case Result::BadLength:
      return true;
    default:
      return false;
  }
}

const char* CAnswerReader::errorText(Result result) {
  switch (result) {
    case Result::BadBody: return QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "协议包解压缩失败");
    case Result::BadLength: return QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "协议包长度不符");
    case Result::HeaderFailed: return QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "接收协议包头出错");
    case Result::BodyFailed: return QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "接收协议包内容出错");
    case Result::TooLarge: return QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "协议包长度超出上限");
    default: return nullptr;
  }
}

}  // namespace Orvex
