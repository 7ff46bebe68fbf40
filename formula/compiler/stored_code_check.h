#pragma once

// The check of compiled code read back from a store, before a kernel uses
// any of it.

struct FormularC;
class IFunctionRegistry;

// Null when the unpacked tables of f can be run; otherwise why not. Every
// field the kernel reads as a size, an index, an offset or a type is
// checked: value and sub-output types, texts ending inside their fields,
// text constant, parameter and draw attribute positions, instruction
// operands, a parameter's record of the symbol's own type, argument
// counts, and a registry
// function's result and output types (registry may be null: no function
// is checked). The fields only the kernel fills (value slots of series,
// texts and multiple results, a parameter's bound series and text) are
// cleared: stored bytes there are no pointers of this process.
const char* storedCodeFault(FormularC& f, const IFunctionRegistry* registry);
