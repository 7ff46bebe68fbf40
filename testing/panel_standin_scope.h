#pragma once
// For the scope's life, a panel kind is made by the factory's stand-in
// (which records what it is given) in place of its class; the class's
// maker comes back at the end.

#include "quote/facade/host/panel_factory.h"

namespace orvex::testing {

class PanelStandInScope {
 public:
  explicit PanelStandInScope(Orvex::PanelType type) : type_(type), old_(Orvex::SetPanelMaker(type, nullptr)) {}
  ~PanelStandInScope() { Orvex::SetPanelMaker(type_, old_); }
  PanelStandInScope(const PanelStandInScope&) = delete;
  PanelStandInScope& operator=(const PanelStandInScope&) = delete;

 private:
  Orvex::PanelType type_;
  Orvex::PanelMaker old_;
};

}  // namespace orvex::testing
