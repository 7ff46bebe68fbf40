#pragma once
// CPlaceholderPage: stands for a credit page whose own class is not part
// of the library yet. It shows the page type, the customer, the class it
// stands for with its arguments, the parameter text, and the last command
// heard on the shared endpoint; it sends nothing. An order-entry panel
// form keeps the title and view type the factory gives it.

#include <QString>

#include "trade/credit/common/credit_page.h"

class QLabel;

class CPlaceholderPage : public CCreditPage {
  Q_OBJECT
 public:
  CPlaceholderPage(QelmTrade::ITrade* trade, QString params, QString type, QString pageClass, QString arguments);

  QString type() const { return type_; }
  QString pageClass() const { return pageClass_; }
  QString arguments() const { return arguments_; }

  // Of the order-entry panel forms.
  void setTitle(const QString& title);
  QString title() const { return title_; }
  void setViewType(int viewType) { viewType_ = viewType; }
  int viewType() const { return viewType_; }

 protected:
  void onGlobalMessage(const QString& topic, const QByteArray& message) override;

 private:
  void refreshHeading();

  QString type_, pageClass_, arguments_, title_;
  int viewType_ = 0;
  QLabel* heading_;
  QLabel* heard_;
};
