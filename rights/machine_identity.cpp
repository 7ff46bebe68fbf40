#include "rights/machine_identity.h"

#include <QNetworkInterface>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace orvex::rights {

QString machineMac() {
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& iface : interfaces) {
    const auto flags = iface.flags();
    if (iface.isValid() && (flags & QNetworkInterface::IsUp) && !(flags & QNetworkInterface::IsLoopBack))
      return iface.hardwareAddress().remove(QLatin1Char(':')).toUpper();
  }
  return QStringLiteral("000000000000");
}

QString machineCpuId() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
    eax = edx = 0;
#endif
  return QString::asprintf("%08x%08x", edx, eax);
}

}  // namespace orvex::rights
