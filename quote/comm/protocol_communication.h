#pragma once
// The two interfaces between the communicator and one quote connection.
// The outside communication plug-in implements IProtocolCommunication with
// this very declaration and reports through the IProtocolHandler it is
// given; both are header-only so a plug-in needs nothing else of this
// library. Slot orders are part of that contract.

#include <quote/comm/wire_protocol.h>
#include <quote/facade/system_records.h>

namespace Orvex {

class IProtocolHandler;

// One connection to a quote server of one level.
class IProtocolCommunication {
 public:
  virtual ~IProtocolCommunication() = default;
  virtual bool isConnected() const = 0;
  virtual bool isPushConnected() const = 0;
  virtual bool pushSubscribe(const long long* keys, int n) = 0;
  virtual bool pushUnSubscribe(const long long* keys, int n) = 0;
  virtual bool pushUnSubscribeAll() = 0;
  // Writes one sub-request: the 29-byte header and the payload behind it.
  virtual bool sendRequest(const tagReqHeader* subRequest) = 0;
  // The server in use. The reference stays valid on the calling thread
  // until its next call of serverInfo() on any connection.
  virtual const QuoteServerInfo& serverInfo() const = 0;

  int level = 0;  // 1 or 2, set by every implementation when created
};

// How a connection reports, on its own thread. Texts are UTF-8, valid
// only during the call.
class IProtocolHandler {
 public:
  virtual ~IProtocolHandler() = default;
  virtual void onConnected(IProtocolCommunication* comm) = 0;
  virtual void onDisconnected(IProtocolCommunication* comm, const char* reason) = 0;
  virtual void onConnectionDegeneration(IProtocolCommunication* comm) = 0;
  virtual void onError(IProtocolCommunication* comm, const char* text) = 0;
  // One complete answer: the 37-byte header, then the uncompressed body.
  virtual void handleData(IProtocolCommunication* comm, const tagAnsHeader* answer) = 0;
};

// The plug-in's entry point, exported as "CreateCommunication": a new
// connection of `level` reporting to `handler`; the caller owns it.
using CreateCommunicationFunc = IProtocolCommunication* (*)(int level, IProtocolHandler* handler);

}  // namespace Orvex
