#pragma once
// A view container stand-in and XML helpers for the layout builder's tests.

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <QUuid>
#include <QWidget>

#include <memory>

#include "app/views/layout_implement.h"
#include "app/views/layout_seams.h"
#include "quote/services/context/orvex_context.h"
#include "testing/fake_panel_factory.h"

namespace orvex::views::tests {

class FakeContainer : public ILayoutContainer {
 public:
  QByteArray screenGroup() const override { return screen; }
  void closeIt(QWidget* view) override { closed.append(view); }
  QWidget* mainFrame() const override { return frame.get(); }
  void saveCurrentScheme() override { ++saves; }
  IPanelFactory* panelFactory() const override { return &factory; }
  ISwitchBarFactory* switchBarFactory() const override { return &factory; }
  Orvex::COrvexGlobal& context() const override { return Orvex::COrvexGlobal::Instance(); }

  QByteArray screen = QUuid::createUuid().toByteArray();
  std::unique_ptr<QWidget> frame = std::make_unique<QWidget>();
  QList<QWidget*> closed;
  int saves = 0;
  mutable orvex::testing::FakePanelFactory factory;
};

// A parsed XML text; fails the test when it does not parse.
inline std::unique_ptr<TiXmlDocument> parseXml(const char* text) {
  auto doc = std::make_unique<TiXmlDocument>();
  doc->Parse(text, nullptr, TIXML_ENCODING_UTF8);
  EXPECT_FALSE(doc->Error()) << doc->ErrorDesc() << " in " << text;
  return doc;
}

class LayoutTest : public ::testing::Test {
 protected:
  // Builds the XML's root element as a view into `view`.
  bool build(const char* xml, int type = 1) {
    doc = parseXml(xml);
    return builder->loadView(type, doc->RootElement(), view.get());
  }
  QWidget* child(const char* name) const { return view->findChild<QWidget*>(name); }
  const orvex::testing::FakePanelFactory::Panel* record(const char* name) const {
    return container.factory.panel(child(name));
  }
  orvex::testing::FakeSwitchBar* bar(const char* name) const {
    return qobject_cast<orvex::testing::FakeSwitchBar*>(child(name));
  }

  FakeContainer container;
  std::unique_ptr<QWidget> view = std::make_unique<QWidget>();
  std::unique_ptr<CLayoutImplement> builder = std::make_unique<CLayoutImplement>(&container);
  std::unique_ptr<TiXmlDocument> doc;
};

}  // namespace orvex::views::tests
