#pragma once

// The editor's activation record in the user store (table AuthorizeCode,
// created when missing). Same failure convention as formula_store.h: a
// failure is printed and leaves the record, or the stored row, as it was.

#include "formula/compiler/formula_records.h"

namespace calvex {

// Fills the record's code (memory form) and activation flag from the row of
// its company; without a row the record stays as given. False only for null.
bool GetAuthorizeCode(AuthorizeInfo* record);
// Stores the record as its company's row, replacing an older one.
bool SetAuthorizeCode(AuthorizeInfo* record);

}  // namespace calvex
