#pragma once
// The records of the editor context's tables: the catalogue snapshot and
// the language vocabulary.

#include <QString>

#include <cstdint>

struct GroupTableInfo {
  short nType = 0;     // the formula set id
  uint32_t nKey = 0;   // hhlhash of the GBK name
  QString strName;
};

struct FormularTableInfo {
  short nSet = 0;
  QString strCode;
  QString strName;
};

struct FunctionTableInf {
  uint64_t nId = 0;    // group-name hash << 32 | function-name hash
  QString strName;
  QString strDesc;
  QString strGroup;
  QString strHelp;
  QString strParam;
};

struct KeyWordTableInf {
  QString strKey;
  QString strDesc;
};

struct ColorTableInf {
  int64_t nColor = 0;  // r * 65536 + g * 256 + b
  QString strKey;
  QString strName;
};

// nType: 0 colour or system keyword, 1 reserved word, 2 function, 3 formula.
struct KeyGuyContent {
  int nType = 0;
  QString strKey;
  QString strText;
};
