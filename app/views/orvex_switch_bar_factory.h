#pragma once
// The layout builder's switch bars are the quote library's Orvex::CSwitchEx;
// the calls map one to one. A widget that is not such a bar is left alone.
// GUI thread only.

#include "app/views/layout_seams.h"

namespace Orvex {
class COrvexGlobal;
}

namespace orvex::views {

class COrvexSwitchBarFactory : public ISwitchBarFactory {
 public:
  // Bars draw through `context` (null: the process's context), which must
  // outlive them.
  explicit COrvexSwitchBarFactory(Orvex::COrvexGlobal* context = nullptr) : context_(context) {}

  QWidget* createSwitchBar(QWidget* parent, Qt::Orientation orientation, const QMargins& margins) override;
  bool isSwitchBar(const QWidget* widget) const override;
  void changeMode(QWidget* bar, int mode) override;
  void setItemSize(QWidget* bar, int extent) override;
  void AddNormalSwitch(QWidget* bar, const QString& label, std::function<void()> action, bool trailing,
                       QMenu* menu) override;
  bool SetCurSel(QWidget* bar, int index, bool invoke) override;
  int GetCurSel(const QWidget* bar) const override;

 private:
  Orvex::COrvexGlobal* context_;
};

}  // namespace orvex::views
