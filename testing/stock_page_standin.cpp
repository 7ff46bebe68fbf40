// A stand-in of the page plug-in "stock" (libstock.so in the application
// folder), so tests and `make run` get pages: each page says in one
// sentence, in the program's language (the trade shell's catalogue), that
// it comes from a plug-in that is not installed, sends nothing, and
// appends one line per call to the file ORVEX_PAGE_JOURNAL names:
// "create <type> <params>", "SetElementInfo <type> <info>",
// "setScreenGroup <type> <group>", "RefreshFormInfo <type>",
// "TradeInputValue <type> <value>" (JSON texts compact). An unknown type
// gives no page.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "common/controls/zo_trade_page.h"

#include <dlfcn.h>

namespace {

// The stock types, then those of the credit pages (the stand-in serves
// both names in test application folders).
const QStringList kTypes{"sdmr", "sdmc", "ptmr", "ptmc", "cd", "zjgp", "plmr", "plmc",
                         "md_dzhbuy", "md_dzhsell", "buy", "sell", "cancel", "query_fund_stock"};

QString compact(const QString& json) {
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
  return doc.isObject() ? QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) : json;
}

void journal(const QString& line) {
  QFile file(QString::fromLocal8Bit(qgetenv("ORVEX_PAGE_JOURNAL")));
  if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(line.toUtf8() + '\n');
}

// The plug-in's own name, from the file it was loaded from.
QString moduleName() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&moduleName), &info) || !info.dli_fname) return QStringLiteral("stock");
  QString base = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).completeBaseName();
  if (base.startsWith(QLatin1String("lib"))) base.remove(0, 3);
  return base.isEmpty() ? QStringLiteral("stock") : base;
}

class StandinPage : public CZoTradePage {
 public:
  StandinPage(QelmTrade::ITrade* trader, const QString& type, const QString& params)
      : CZoTradePage(trader, params), type_(type) {
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("standinText"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    text_->setText(QCoreApplication::translate("CTradeTab", "此页面来自插件“%1”，该插件未安装。").arg(moduleName()));
    layout->addWidget(text_, 1);
    journal(QStringLiteral("create %1 %2").arg(type_, compact(params)));
  }

  void SetElementInfo(QString info) override {
    journal(QStringLiteral("SetElementInfo %1 %2").arg(type_, compact(info)));
  }
  bool setScreenGroup(QByteArray group) override {
    journal(QStringLiteral("setScreenGroup %1 %2").arg(type_, QString::fromUtf8(group)));
    return CZoTradePage::setScreenGroup(group);
  }
  void RefreshFormInfo() override { journal(QStringLiteral("RefreshFormInfo ") + type_); }
  void TradeInputValue(QString value) override {
    journal(QStringLiteral("TradeInputValue %1 %2").arg(type_, value));
  }

 private:
  QString type_;
  QLabel* text_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) CZoTradePage* CreateModuleWidget(
    QString type, QString params, QelmTrade::ITrade* trader) {
  if (!kTypes.contains(type)) {
    journal(QStringLiteral("create %1 unknown").arg(type));
    return nullptr;
  }
  return new StandinPage(trader, type, params);
}
