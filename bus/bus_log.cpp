/*
 * Defines the lcBus logging category once, under the name "default".
 */
#include "bus/bus_log.h"

namespace LocalCommunication {
Q_LOGGING_CATEGORY(lcBus, "default")
}
