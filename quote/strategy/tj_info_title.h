#pragma once
// Orvex::TJInfoTitle (panel kind 80): the one-line heading of the
// stage-statistics view, "  <range> (<start>-<end>)阶段统计结果" over the
// report grid that lists a history calculation. It takes the calculation
// (attribute 6015, a TJInfo) and draws nothing until one with a name came.
// The name follows the list it heads: a domain (attribute 4008, from the
// view or as "AttributeChanged" from a sender the host lists in
// "__event__") names the category or block the list now shows; the span
// stays, as the figures shown are still those of the calculation.
// GUI thread only.

#include <quote/panels/base/base_panel.h>
#include <quote/services/context/analysis_records.h>

#include <QDate>
#include <QMap>
#include <QString>

namespace Orvex {

class ORVEX_EXPORT TJInfoTitle : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr PanelType kKind = 80;
  static constexpr PanelAttibute kAttribute = 6015;
  static constexpr PanelAttibute kAttributeDomain = 4008;

  explicit TJInfoTitle(COrvexWidget* host);
  ~TJInfoTitle() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, const TJInfo* value) override;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;

  const QString& name() const { return name_; }
  const QDate& start() const { return start_; }
  const QDate& end() const { return end_; }
  const QMap<qint64, TJStock>& statistics() const { return stocks_; }
  // The strip's text.
  QString titleText() const;
  // The name of what a list of `domain` shows: a category, a block, a user
  // block; empty when unknown.
  QString domainName(int domain) const;

 private:
  void onModuleMessage(const QByteArray& topic, const QByteArray& message);

  QString name_;
  QDate start_;
  QDate end_;
  QMap<qint64, TJStock> stocks_;
};

}  // namespace Orvex
