#pragma once
// Orvex::CTradeImage (panel kind 74): under the caption "说明图" one
// explanation picture of an automated trading strategy, chosen by
// attribute 4022 (0-29, the resources named in tradePng). It applies the
// inner group's "AttributeChanged" messages through its host, with or
// without a "sender". A number outside the table shows no picture. GUI
// thread only.

#include <quote/panels/base/base_panel.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Orvex {

// The pictures' resource names (":/" + name), by picture number.
ORVEX_EXPORT extern const QStringList tradePng;

class ORVEX_EXPORT CTradeImage : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr PanelType kKind = 74;
  static constexpr PanelAttibute kPicture = 4022;
  static constexpr double kCaptionHeight = 35;

  explicit CTradeImage(COrvexWidget* host);
  ~CTradeImage() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;

  int picture() const { return m_nPicture; }
  // The resource path of the current picture; empty outside the table.
  QString picturePath() const;

 public slots:
  void onModuleMessage(QByteArray topic, QByteArray message);

 private:
  int m_nPicture = 0;
};

}  // namespace Orvex
