// "DrawLineData.xml": the lines users drew on K-line and intraday charts.
// Point times are written whole (64 bits) and the ratio as its own value,
// so every stored field reads back as written.
#include <cstring>

#include "quote/facade/config.h"
#include "quote/facade/xml_io.h"

namespace Orvex {

using namespace xmlio;

namespace {

// A missing attribute leaves the field untouched, so the value it had from newDrawLine() stands.
// The template converts to each field's own integer type.
template <typename T>
void readNumber(const TiXmlElement* e, const char* name, T& out) {
  if (const char* v = e->Attribute(name))
    out = T(atoiLike(v));
}

void readPrice(const TiXmlElement* e, const char* name, double& out) {
  if (const char* v = e->Attribute(name))
    out = atofLike(v);
}

// Copies at most the given number of bytes and adds no terminator; bytes after the text keep what
// they held. The limit must not exceed the size of the field.
void readText(const TiXmlElement* e, const char* name, char* out, int limit) {
  const QByteArray v = text(e, name).left(limit);
  std::memcpy(out, v.constData(), size_t(v.size()));
}

// Stops at the first zero byte or at the field's size, so a text that fills its field completely,
// with no terminator, is still read within bounds.
QByteArray fieldText(const char* field, int size) {
  return QByteArray(field, int(qstrnlen(field, uint(size))));
}

// The fields both kinds of lines keep.
DRAWLINE readCommon(const TiXmlElement* e) {
  DRAWLINE line = newDrawLine();
  readNumber(e, "SetCode", line.SetCode);
  readText(e, "Code", line.Code, 32);
  readNumber(e, "nWay", line.nWay);
  readNumber(e, "TimeS", line.TimeS);
  readPrice(e, "fPriceS", line.fPriceS);
  readPrice(e, "fRatio", line.fRatio);
  readNumber(e, "TimeE", line.TimeE);
  readPrice(e, "fPriceE", line.fPriceE);
  // Only the first of the reference points is common to both kinds; readKLine() and
  // readMinuteLine() fill the others.
  readNumber(e, "TimeR", line.TimeR[0]);
  readPrice(e, "fPriceR", line.fPriceR[0]);
  readNumber(e, "bDelete", line.bDelete);
  readNumber(e, "color", line.color);
  // Depends on nWay having been read above; the text is taken only for text lines.
  if (line.nWay == kDrawLineText)
    setDrawLineText(line, text(e, "buffer"));
  return line;
}

DRAWLINE readKLine(const TiXmlElement* e) {
  DRAWLINE line = readCommon(e);
  readText(e, "acCode", line.acCode, 32);
  readNumber(e, "nPeriod", line.nPeriod);
  // The items start at slot 0 again, so the first one overwrites the point readCommon() took from
  // the line's own attributes. An eleventh item is ignored.
  if (line.nWay == kDrawLinePoints) {
    int slot = 0;
    forEach(e, "item", [&](const TiXmlElement* item) {
      if (slot >= 10)
        return;
      readPrice(item, "fPriceR", line.fPriceR[slot]);
      readNumber(item, "TimeR", line.TimeR[slot]);
      ++slot;
    });
  }
  return line;
}

DRAWLINE readMinuteLine(const TiXmlElement* e) {
  DRAWLINE line = readCommon(e);
  readNumber(e, "TimeR1", line.TimeR[1]);
  return line;
}

// Must stay in step with the readers: an attribute renamed here is no longer found on loading. The
// flag selects what only one kind has: code, period and point items for K-lines, the second time
// for intraday lines.
void writeLine(TiXmlElement* parent, const DRAWLINE& line, bool kline) {
  TiXmlElement* e = add(parent, "DrawLine");
  set(e, "SetCode", qint64(line.SetCode));
  set(e, "Code", fieldText(line.Code, sizeof line.Code));
  if (kline) {
    set(e, "acCode", fieldText(line.acCode, 32));
    set(e, "nPeriod", qint64(line.nPeriod));
  }
  set(e, "nWay", qint64(quint32(line.nWay)));
  set(e, "TimeS", qint64(line.TimeS));
  set(e, "fPriceS", price(line.fPriceS));
  set(e, "fRatio", price(line.fRatio));
  set(e, "TimeE", qint64(line.TimeE));
  set(e, "fPriceE", price(line.fPriceE));
  set(e, "TimeR", line.TimeR[0]);
  if (!kline)
    set(e, "TimeR1", line.TimeR[1]);
  set(e, "fPriceR", price(line.fPriceR[0]));
  set(e, "bDelete", qint64(line.bDelete ? 1 : 0));
  set(e, "color", qint64(line.color));
  if (line.nWay == kDrawLineText) {
    set(e, "buffer", fieldText(line.buffer, sizeof line.buffer));
  } else if (kline && line.nWay == kDrawLinePoints) {
    // All ten points are written, used or not, so each one returns to the same slot on loading.
    for (int i = 0; i < 10; ++i) {
      TiXmlElement* item = add(e, "item");
      set(item, "fPriceR", price(line.fPriceR[i]));
      set(item, "TimeR", line.TimeR[i]);
    }
  }
}

}  // namespace

bool CConfig::loadUserDrawlineData() {
  // Both lists are emptied before the file is parsed, so they are also empty after a malformed
  // file or one without a root.
  klineLines_.clear();
  minuteLines_.clear();
  TiXmlDocument doc;
  const Parsed parsed = parseUserFile(doc, userDir_, "DrawLineData.xml");
  if (parsed == Parsed::Malformed) {
    qWarning("loadUserDrawlineData() fail");
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root)
    return true;
  // The two kinds sit in separate sections, and the section alone decides which reader and which
  // list a line goes to.
  forEach(root->FirstChildElement("DrawLineData"), "DrawLine",
          [this](const TiXmlElement* e) { klineLines_.append(readKLine(e)); });
  forEach(root->FirstChildElement("DrawLineDataZST"), "DrawLine",
          [this](const TiXmlElement* e) { minuteLines_.append(readMinuteLine(e)); });
  return true;
}

bool CConfig::saveUserDrawLine() {
  TiXmlDocument doc;
  TiXmlElement* root = add(&doc, "configure");
  // Both sections are created even when their list is empty, so the file has the same outline each
  // time.
  TiXmlElement* kline = add(root, "DrawLineData");
  for (const DRAWLINE& line : qAsConst(klineLines_))
    writeLine(kline, line, true);
  TiXmlElement* minute = add(root, "DrawLineDataZST");
  for (const DRAWLINE& line : qAsConst(minuteLines_))
    writeLine(minute, line, false);
  return writeDocument(userDir_, "DrawLineData.xml", doc);
}

}  // namespace Orvex
