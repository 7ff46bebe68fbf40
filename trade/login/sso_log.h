#pragma once
// What the login side's debug lines may show of an answer: its rows without
// any field that names a ticket, token or password.

#include <string>

#include "common/controls/trade_interface.h"

namespace zocore {

std::string answerLogText(const QelmTrade::IResponse* answer);

}  // namespace zocore
