// CLayoutImplement: the view scheme, the state of one view that screen
// schemes save and restore.
#include <QJsonArray>

#include "app/views/json_codec.h"
#include "app/views/layout_implement.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/panel_json.h"

using namespace orvex::views;

// Searches the whole widget tree below the view, not just its direct children, so bars inside
// nested containers are found too. Without a view widget the list is empty.
QList<QWidget*> CLayoutImplement::switchBars() const {
  QList<QWidget*> bars;
  if (!m_pViewWidget) return bars;
  ISwitchBarFactory* switches = m_pContainer->switchBarFactory();
  for (QWidget* w : m_pViewWidget->findChildren<QWidget*>())
    if (switches->isSwitchBar(w)) bars.append(w);
  return bars;
}

// Panels are written in the order of m_listPanels and carry no name or id; setViewScheme() pairs
// them up by position again, with kind and variant stored as the check.
QJsonObject CLayoutImplement::viewScheme() const {
  QJsonObject scheme;
  scheme.insert("cmd", BuildViewCommand(m_viewCommand));
  QJsonArray panels;
  for (QWidget* p : m_listPanels) {
    panels.append(QJsonObject{{"type", factory()->panelType(p)},
                              {"style", factory()->panelStyle(p)},
                              {"attrs", Orvex::BuildPanelAttibutes(factory()->panelAttributes(p))}});
  }
  scheme.insert("panels", panels);
  // A key of 0 means that no stock is set, and the scheme then has no "stock" entry at all.
  if (m_currentStock.nkey != 0) scheme.insert("stock", Orvex::BuildStock(m_currentStock));
  scheme.insert("page", m_nPageSize);
  QJsonObject properties;
  if (m_pViewWidget)
    for (const QByteArray& name : m_pViewWidget->dynamicPropertyNames())
      properties.insert(QString::fromUtf8(name), BuildVariant(m_pViewWidget->property(name)));
  scheme.insert("propertys", properties);
  // Selections are keyed by object name, so a bar without one cannot be found again and is left
  // out.
  QJsonObject selection;
  for (QWidget* bar : switchBars())
    if (!bar->objectName().isEmpty())
      selection.insert(bar->objectName(), m_pContainer->switchBarFactory()->GetCurSel(bar));
  scheme.insert("selection", selection);
  return scheme;
}

void CLayoutImplement::setViewScheme(const QJsonObject& scheme) {
  const QJsonArray panels = scheme.value("panels").toArray();
  // Stops at the shorter of the two lists: with 3 saved entries and 2 panels the third entry is
  // dropped, and with 1 entry the second panel keeps what it has.
  for (int i = 0; i < panels.size() && i < m_listPanels.size(); ++i) {
    const QJsonObject entry = panels.at(i).toObject();
    const PanelAttributes attrs = Orvex::ParsePanelAttibutes(entry.value("attrs").toArray());
    QWidget* p = m_listPanels[i];
    // A panel that is not the one the scheme saw keeps its attributes.
    if (jsonToInt(entry.value("type"), 0) == factory()->panelType(p) &&
        jsonToInt(entry.value("style"), 0) == factory()->panelStyle(p))
      factory()->setPanelAttributes(p, attrs);
  }

  const QJsonObject properties = scheme.value("propertys").toObject();
  if (m_pViewWidget) {
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
      const QByteArray name = it.key().toUtf8();
      // Schemes keep dynamic properties only; a declared property of the
      // widget ("visible", "geometry", ...) named in a scheme file is not
      // the view's state and is left alone.
      if (m_pViewWidget->metaObject()->indexOfProperty(name.constData()) >= 0) {
        qWarning("view scheme: property %s is not a dynamic property, ignored", name.constData());
        continue;
      }
      const QVariant value = ParseVariant(it.value());
      // Setting an invalid variant would remove the dynamic property, so a value that cannot be
      // parsed leaves the present one in place.
      if (value.isValid()) m_pViewWidget->setProperty(name.constData(), value);
    }
  }

  const QJsonObject selection = scheme.value("selection").toObject();
  const QList<QWidget*> bars = switchBars();
  for (auto it = selection.constBegin(); it != selection.constEnd(); ++it) {
    for (QWidget* bar : bars) {
      if (bar->objectName() != it.key()) continue;
      // Invoking the item runs its action as a click would, so what the bar controls follows the
      // restored selection instead of only the highlighted item changing.
      m_pContainer->switchBarFactory()->SetCurSel(bar, jsonToInt(it.value(), 0), true);
      break;
    }
  }

  // The page size goes in before the stock, because it decides over how many panels the stocks
  // starting at that one are spread. A scheme without "page" passes 0.
  setPageSize(jsonToInt(scheme.value("page"), 0));

  setPanelAttribute(kAttributeStock, scheme.value("stock"));
}
