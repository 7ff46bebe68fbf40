#include "trade/credit/common/placeholder_page.h"

#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString compactJson(const QString& text) {
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  return doc.isObject() ? QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) : text;
}

QString custIdOf(const QString& params) {
  return QJsonDocument::fromJson(params.toUtf8()).object().value(QStringLiteral("custid")).toString();
}

QLabel* valueLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

CPlaceholderPage::CPlaceholderPage(QelmTrade::ITrade* trade, QString params, QString type, QString pageClass,
                                   QString arguments)
    : CCreditPage(trade, params),
      type_(std::move(type)),
      pageClass_(std::move(pageClass)),
      arguments_(std::move(arguments)) {
  setObjectName(QStringLiteral("credit_") + type_);
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  QFont font = heading_->font();
  font.setBold(true);
  font.setPointSize(font.pointSize() + 2);
  heading_->setFont(font);
  layout->addWidget(heading_);
  auto* form = new QFormLayout();
  form->addRow(tr("页面类型"), valueLabel(type_, this));
  form->addRow(tr("客户号"), valueLabel(custIdOf(params), this));
  form->addRow(tr("页面"), valueLabel(pageClass_ + QLatin1Char('(') + arguments_ + QLatin1Char(')'), this));
  form->addRow(tr("参数"), valueLabel(compactJson(params), this));
  heard_ = valueLabel(QString(), this);
  form->addRow(tr("最近消息"), heard_);
  layout->addLayout(form);
  layout->addStretch(1);
  connect(this, &QWidget::windowTitleChanged, this, [this] { refreshHeading(); });
  refreshHeading();
}

void CPlaceholderPage::setTitle(const QString& title) {
  title_ = title;
  refreshHeading();
}

void CPlaceholderPage::refreshHeading() {
  QString text = !title_.isEmpty() ? title_ : windowTitle();
  if (text.isEmpty()) text = type_;
  heading_->setText(text + QStringLiteral("  ") + tr("(此页面尚未提供)"));
}

void CPlaceholderPage::onGlobalMessage(const QString& topic, const QByteArray& message) {
  const QString cmd = QJsonDocument::fromJson(message).object().value(QStringLiteral("cmd")).toString();
  heard_->setText(topic + QStringLiteral(": ") + cmd);
}
