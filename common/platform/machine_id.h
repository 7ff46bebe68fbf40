#pragma once
// Identity of this machine, in place of the hardware serial number and
// platform UUID of other systems. Linked into whoever reports them (the
// program's C helpers, the trade module's terminal information).
// Any thread; nothing is cached here.

#include <QByteArray>

namespace orvex::platform {

// The machine id (systemd's /etc/machine-id or D-Bus's copy) as an upper-case
// UUID text "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"; empty when there is none.
QByteArray machineUuid();

// The hardware address of the first network interface that is not a
// loopback and has a non-zero address, interfaces with a device (in
// /sys/class/net) before virtual ones, each kind by name: 12 upper-case hex
// digits (for example "02FC00000001"); empty when there is none.
QByteArray machineSerial();

}  // namespace orvex::platform
