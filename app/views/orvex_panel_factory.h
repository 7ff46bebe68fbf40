#pragma once
// The layout builder's panel factory over the quote library's panel host:
// every host is an Orvex::COrvexWidget and its panel comes from the quote
// library's panel factory (a stand-in panel for kinds not built yet). The
// calls map one to one; a widget that is not such a host makes no panel.
// GUI thread only.

#include "app/views/layout_seams.h"

namespace Orvex {
class COrvexGlobal;
}

namespace orvex::views {

class COrvexPanelFactory : public IPanelFactory {
 public:
  // Hosts draw through `context` (null: the process's context), which must
  // outlive them.
  explicit COrvexPanelFactory(Orvex::COrvexGlobal* context = nullptr) : context_(context) {}

  QWidget* createHost(QWidget* parent, QWidget* hostView) override;
  bool createPanel(QWidget* host, PanelType type, PanelStyle style,
                   const PanelAttributes* attributes) override;
  void setScreenGroup(QWidget* host, const QByteArray& group) override;
  void setMessageGroup(QWidget* host, const QByteArray& group) override;
  void setInnerGroup(QWidget* host, const QByteArray& group) override;
  bool isHost(const QObject* object) const override;
  PanelType panelType(const QWidget* host) const override;
  PanelStyle panelStyle(const QWidget* host) const override;
  QJsonValue panelAttribute(const QWidget* host, PanelAttibute id) const override;
  PanelAttributes panelAttributes(const QWidget* host) const override;
  bool setPanelAttribute(QWidget* host, PanelAttibute id, const QJsonValue& value) override;
  bool setPanelAttributes(QWidget* host, const PanelAttributes& attributes) override;
  bool preEvent(QWidget* host, QEvent* event) override;

 private:
  Orvex::COrvexGlobal* context_;
};

}  // namespace orvex::views
