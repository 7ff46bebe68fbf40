#pragma once
// The test communication plug-in's controls, shared by the plug-in and the
// tests that load it. The plug-in exports CreateCommunication and
// TestCommPluginControl; a test reaches the same control record by loading
// the same library.

#include "quote/comm/protocol_communication.h"

#include <atomic>
#include <mutex>
#include <vector>

struct CommPluginControl {
  // Set by the test: sub-requests of this type, or with this index, are
  // refused (-1: none).
  std::atomic<int> refuseType{-1};
  std::atomic<int> refuseIndex{-1};
  std::atomic<bool> connected{false};
  std::atomic<bool> acceptPush{false};  // push (un)subscriptions taken

  // Kept by the plug-in.
  std::atomic<int> pushCalls{0};  // keys offered to push (un)subscriptions
  std::atomic<int> created{0};
  std::atomic<int> destroyed{0};
  std::atomic<int> createdLevel{0};
  std::atomic<Orvex::IProtocolHandler*> handler{nullptr};
  std::atomic<Orvex::IProtocolCommunication*> connection{nullptr};

  std::mutex mutex;
  std::vector<Orvex::tagReqHeader> taken;  // headers of the sub-requests it accepted
  std::vector<Orvex::tagReqHeader> refused;

  void reset() {
    refuseType = -1;
    refuseIndex = -1;
    connected = false;
    acceptPush = false;
    pushCalls = 0;
    created = destroyed = createdLevel = 0;
    handler = nullptr;
    connection = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    taken.clear();
    refused.clear();
  }
};

using CommPluginControlFunc = CommPluginControl* (*)();
