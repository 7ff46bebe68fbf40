#pragma once
// Orvex::CStandInPanel: the panel the host builds for a panel kind whose
// class is not in the library yet. It sets itself up, accepts every
// attribute and records what it receives (groups, kind, attributes in
// arrival order, create), and draws a plain frame with the name of the
// class it stands for. Each kind's real class replaces it through the
// panel factory.

#include <quote/panels/base/base_panel.h>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Orvex {

class ORVEX_EXPORT CStandInPanel : public CBasePanel {
  Q_OBJECT
 public:
  // One delivered attribute: its id, the overload's kind ("colour", "font",
  // "bool", "int", "string", "stock", "stocks", "pool", "cxqn", "jhjj",
  // "ztzy", "formula", "skmatch", "skfore", "tjinfo") and its value: the
  // Qt value for the plain kinds, else a text ("1:600000" per stock, comma
  // separated; a formula's name; a forecast's first value; a statistics
  // name with its stock count).
  struct Delivery {
    PanelAttibute id;
    QString kind;
    QVariant value;
  };

  CStandInPanel(COrvexWidget* host, QString standsFor);

  // The designed class of the kind, as drawn.
  QString standsFor() const { return standsFor_; }
  const QVector<Delivery>& deliveries() const { return deliveries_; }
  // Everything in order: "screen:<g>", "message:<g>", "inner:<g>",
  // "outer:<g>", "attr:<id>", "create".
  const QStringList& journal() const { return journal_; }
  int paints() const { return paints_; }

  bool setScreenGroup(QByteArray group) override;
  bool setMessageGroup(QByteArray group) override;
  bool setInnerGroup(QByteArray group) override;
  bool setOuterGroup(QByteArray group) override;
  bool create() override;

  void setPanelAttributeValue(PanelAttibute id, const QColor& value) override;
  void setPanelAttributeValue(PanelAttibute id, const QFont& value) override;
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void setPanelAttributeValue(PanelAttibute id, QString value) override;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void setPanelAttributeValue(PanelAttibute id,
                              const QVector<tagCodeWithMultiNames>& value) override;
  void setPanelAttributeValue(PanelAttibute id,
                              const QVector<StrategyPool_listnKey>& value) override;
  void setPanelAttributeValue(PanelAttibute id, const QVector<CXQNtagExnKey>& value) override;
  void setPanelAttributeValue(PanelAttibute id, const QVector<JHJJtagExnKey>& value) override;
  void setPanelAttributeValue(PanelAttibute id, const QVector<ZTZYtagExnKey>& value) override;
  void setPanelAttributeValue(PanelAttibute id, SelfIndex* value) override;
  void setPanelAttributeValue(PanelAttibute id, SKMatchData* value) override;
  void setPanelAttributeValue(PanelAttibute id, SKForeData* value) override;
  void setPanelAttributeValue(PanelAttibute id, const TJInfo* value) override;

  void paintEvent(QPainter& painter) override;

 private:
  void receive(PanelAttibute id, const QString& kind, const QVariant& value);

  QString standsFor_;
  QVector<Delivery> deliveries_;
  QStringList journal_;
  int paints_ = 0;
};

}  // namespace Orvex
