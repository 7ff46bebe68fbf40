#pragma once
// What the kernel told about the call in progress on this thread: which
// argument arrays hold one number in every element (a number argument
// spread over the bars). Functions read it once on entry, in whole-series
// calls; a kernel that tells nothing leaves every argument a series.

namespace Tarvo {

void announceNumbers(void* const* args, unsigned count, unsigned long long numbers);
// True when p was announced as a number for the call in progress.
bool announcedNumber(const void* p);

}  // namespace Tarvo
