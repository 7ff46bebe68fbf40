#pragma once
// The keyboard commands: what a typed command text ("M5", ".300", "06")
// opens. The context copies the built-in rows at construction; the keyboard
// wizard and the command handling of the panels decide what each kind and
// parameter does (kind 1 a quote list: domain, sort column, sort order;
// kind 2 a view: view id and, for view 300, the chart period; kind 0 a tool;
// kind 8 a comprehensive ranking of a domain).

#include <quote/orvex_global.h>

#include <QtGlobal>

#include <cstddef>

namespace Orvex {

struct CmdTable {
  char cmd[8];    // NUL-terminated ASCII
  char name[32];  // NUL-terminated UTF-8
  qint32 type;
  qint32 param1;
  qint32 param2;
  qint32 param3;
  qint32 param4;  // 0 in every built-in row
};
static_assert(sizeof(CmdTable) == 60 && offsetof(CmdTable, name) == 8 &&
                  offsetof(CmdTable, type) == 40 && offsetof(CmdTable, param4) == 56,
              "CmdTable layout");

constexpr int kCommandCount = 145;
// The built-in rows, in table order.
extern const CmdTable kCommandRows[kCommandCount];

}  // namespace Orvex
