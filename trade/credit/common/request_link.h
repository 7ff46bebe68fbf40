#pragma once
// Whether the trader can take this library's requests now: a gateway link
// is up (CheckConnect) and, where the trader can tell (its command gate's
// "REQUEST_LINK_STATUS" of the credit kind), it is the link that carries
// them. After a reconnect the gateway's links come back one at a time, and
// one of the other unit alone takes none of them. A trader that cannot
// tell is taken at CheckConnect's word. GUI thread only.

namespace QelmTrade {
class ITrade;
}

namespace credit {

bool requestsCanGo(QelmTrade::ITrade* trade);

}  // namespace credit
