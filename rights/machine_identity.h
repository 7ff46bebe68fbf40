#pragma once
// What the login command tells the service about this machine.

#include <QString>

namespace orvex::rights {

// Hardware address of the first interface that is valid, up and not a
// loopback, as upper-case hexadecimal without separators; "000000000000"
// when no interface qualifies.
QString machineMac();

// CPUID leaf 1: EDX then EAX as "%08x%08x" (16 digits); zeros where the
// instruction does not exist.
QString machineCpuId();

}  // namespace orvex::rights
