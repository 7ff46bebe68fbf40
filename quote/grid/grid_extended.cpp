// Extended fields: which ids travel as raw bytes behind the snapshots of
// ranked answers, their sizes, and a row's record of them.
#include <algorithm>
#include <cstring>
#include <limits>

#include "quote/grid/report_grid.h"

namespace Orvex {

namespace {

bool in(int id, int first, int last) { return id >= first && id <= last; }

// Zero stands for an id without stored bytes, and GetFieldData then answers null. The sizes add up
// to the offsets of a record, so a wrong one shifts the fields behind it.
int sizeOf(int id) {
  switch (id) {
    case 155: case 157: case 158: case 159: case 162: case 164: case 169: case 172:
    case 178: case 180: case 184: case 185: case 225: case 229: case 240: case 247:
      return 2;
    case 156:
      return 6;
    case 133: case 315: case 390:
      return 8;
    case 387: case 388:
      return 16;
    case 278:
      return 24;
    case 160: case 161: case 170: case 171: case 173: case 174: case 176: case 177:
    case 189: case 237: case 254: case 255:
      return 32;
    case 153: case 154:
      return 33;
    case 188: case 194: case 204:
      return 128;
    default:
      break;
  }
  if (in(id, 293, 313))
    return 8;
  if (id == 163 || in(id, 165, 168) || id == 175 || id == 179 || in(id, 181, 183) ||
      id == 186 || id == 187 || in(id, 190, 193) || in(id, 195, 203) || in(id, 205, 224) ||
      in(id, 226, 228) || in(id, 230, 236) || id == 238 || id == 239 || in(id, 241, 246) ||
      in(id, 248, 251) || in(id, 256, 277) || id == 279 || id == 280)
    return 4;
  return 0;
}

// The structured-fund family's empty values, written by CalcRawExField.
enum class Empty { None, Text, Zero16, NaN32, Zero32, Counts };

// The kind must fit the field's size in sizeOf: the Zero16 ids have 2 bytes, the NaN32, Zero32 and
// Counts ids 4, the Text ids 32.
Empty emptyValue(int id) {
  switch (id) {
    case 160: case 161: case 170: case 171: case 173: case 174: case 176: case 177:
    case 189: case 237:
      return Empty::Text;
    case 162: case 164: case 169: case 172: case 178: case 180: case 184: case 185:
    case 240: case 247:
      return Empty::Zero16;
    case 163: case 165: case 166: case 167: case 168: case 175: case 179: case 183:
    case 186: case 187: case 190: case 191: case 192: case 193: case 196: case 197:
    case 198: case 199: case 200: case 203: case 226: case 228: case 230: case 242:
    case 243: case 244: case 245: case 248: case 249: case 250:
      return Empty::NaN32;
    case 182: case 202: case 251:
      return Empty::Zero32;
    case 195:
      return Empty::Counts;
    default:
      return Empty::None;
  }
}

void writeEmpty(char* slot, Empty kind) {
  switch (kind) {
    case Empty::Text:
      // A leading zero byte ends the text at once, so the rest of the slot may keep old bytes.
      slot[0] = 0;
      break;
    case Empty::Zero16:
      std::memset(slot, 0, 2);
      break;
    case Empty::NaN32: {
      const float nan = std::numeric_limits<float>::quiet_NaN();
      // Copied bytewise because a slot may be unaligned, for example at offset 2 behind a 2-byte
      // field.
      std::memcpy(slot, &nan, sizeof nan);
      break;
    }
    case Empty::Zero32: {
      const float zero = 0.0f;
      std::memcpy(slot, &zero, sizeof zero);
      break;
    }
    case Empty::Counts: {
      const uint16_t counts[2] = {5000, 5000};
      std::memcpy(slot, counts, sizeof counts);
      break;
    }
    case Empty::None:
      break;
  }
}

}  // namespace

bool CReportGrid::IsExField(short field) const {
  // Ids below 91 and the exceptions listed next are filled by fillQuoteCell and take no bytes in
  // the record; 148 counts as extended, 147 does not.
  if (field < 91)
    return false;
  return !(field == 110 || field == 117 || field == 118 || in(field, 143, 147) || field == 151 ||
           field == 152 || field == 253 || field == 281 || field == 282 || field == 283 ||
           in(field, 352, 362));
}

int CReportGrid::GetFieldDataSize(short field) const { return sizeOf(field); }

void CReportGrid::rebuildExPositions(RowData_t& data) const {
  data.exFieldPos.clear();
  int offset = 0;
  // Walks m_exFields in the same order and with the same sizes as CalcRawExField, so both agree on
  // where a field starts.
  for (short id : m_exFields) {
    data.exFieldPos.insert(id, offset);
    offset += GetFieldDataSize(id);
  }
}

bool CReportGrid::FillRawExField(RowData_t& data, QByteArray bytes) {
  // False tells the caller that nothing changed. The length isn't checked here; GetFieldData
  // refuses a record of the wrong size.
  if (data.exBytes == bytes)
    return false;
  data.exBytes = bytes;
  rebuildExPositions(data);
  return true;
}

void CReportGrid::CalcRawExField(const tagCodeWithMultiNames&, RowData_t& data) {
  if (m_exFieldSize < 1)
    return;
  // Bytes a new or grown record gains are zero; the others stay.
  const int kept = std::min(int(data.exBytes.size()), m_exFieldSize);
  data.exBytes.resize(m_exFieldSize);
  // Growing from 8 to 12 bytes clears the last 4; when the record shrinks, kept equals the new
  // size and nothing is cleared.
  std::memset(data.exBytes.data() + kept, 0, size_t(m_exFieldSize - kept));
  rebuildExPositions(data);
  // Taken after the resize, which may move the buffer.
  char* record = data.exBytes.data();
  int offset = 0;
  for (short id : qAsConst(m_exFields)) {
    // Fields outside this range keep their bytes, yet the offset moves on for them too.
    if (in(id, 160, 252))
      writeEmpty(record + offset, emptyValue(id));
    offset += GetFieldDataSize(id);
  }
}

const char* CReportGrid::GetFieldData(const RowData_t& data, short field) const {
  // A record of another length does not match the present column set, so its positions would point
  // at the wrong bytes.
  if (data.exBytes.size() != m_exFieldSize)
    return nullptr;
  const auto at = data.exFieldPos.constFind(field);
  const int size = GetFieldDataSize(field);
  if (at == data.exFieldPos.constEnd() || size <= 0 || *at < 0 ||
      *at + size > data.exBytes.size())
    return nullptr;
  return data.exBytes.constData() + *at;
}

}  // namespace Orvex
