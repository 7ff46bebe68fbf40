#pragma once
// The plug-in's function table: 312 rows and a last row whose group text is
// empty. Rows keep zero hashes; the registrar fills its own copies.

#include "formula/kernel/func_info.h"

namespace Tarvo {

constexpr int kSysFuncRows = 313;
extern const FuncInfo g_SysFunc[kSysFuncRows];

}  // namespace Tarvo
