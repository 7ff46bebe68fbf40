#pragma once
// Entry points the program exports by C name (the program links with its
// symbols exported; everything else stays hidden).

#define HOST_EXPORT __attribute__((visibility("default")))
