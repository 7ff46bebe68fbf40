// CreditFunc's interface helpers, the choice between securities of one
// code, the MAC address and the outside encoder "pelvox1".
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLibrary>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkInterface>
#include <QTableView>
#include <QTimer>
#include <QtDebug>

#include "common/controls/trade_interface.h"
#include "common/platform/kept_library.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/module/outside_encoder.h"

namespace {

using Rows = QVector<QVector<QString>>;

// The trade session hands answers on as UTF-8 (the gateway's GBK already
// converted): a locale-dependent decoding would garble names under the C
// locale.
QString field(const QelmTrade::IResponse* answer, int row, const char* name) {
  const char* text = answer->GetArrayStringField(row, name, "");
  return text ? QString::fromUtf8(text) : QString();
}

// The value of the row the user picks; with one row that row's, with none "".
QString choose(const Rows& rows, const QStringList& values, const QVector<QString>* headers) {
  if (values.isEmpty()) return QString();
  if (values.size() == 1) return values.first();
  XSelectDialog dialog(false, nullptr);
  if (headers) {
    QVector<QString> heads = *headers;
    dialog.setHeaders(heads);
  }
  Rows shown = rows;
  dialog.setData(shown);
  dialog.exec();
  return values.value(dialog.getValue());
}

}  // namespace

QString CreditFunc::getElidedText(QFont font, QString text, int width) {
  const QFontMetrics metrics(font);
  if (metrics.horizontalAdvance(text) >= width - 10) return metrics.elidedText(text, Qt::ElideRight, width);
  return text;
}

QString CreditFunc::getToolTipMsg(QString message) {
  QString part = message;
  const int open = message.indexOf(QLatin1Char('{'));
  if (open >= 0) {
    part = message.mid(open + 1);
    const int close = part.indexOf(QLatin1Char('}'));
    const int reopen = part.indexOf(QLatin1Char('{'));
    int end = part.size();
    if (close >= 0) end = close;
    if (reopen >= 0 && reopen < end) end = reopen;
    part.truncate(end);
  }
  part.remove(QLatin1Char('\n'));
  return part;
}

bool CreditFunc::question(QString text) {
  return CZoDialog::question(QCoreApplication::translate("CreditFunc", "提示"), text,
                             QCoreApplication::translate("CZoDialog", "确定"),
                             QCoreApplication::translate("CZoDialog", "取消"));
}

void CreditFunc::information(QString title, QString text, QWidget* page) {
  CZoDialog::information(title, text, QCoreApplication::translate("CZoDialog", "确定"), page);
}

void CreditFunc::setCalendarLanguage(QCalendarWidget* calendar) {
  if (!calendar) return;
  const QString name = QLocale().name();
  if (name == QLatin1String("zh_TW"))
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::Taiwan));
  else if (name == QLatin1String("zh_CN"))
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  else
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

namespace {

// Watches the field's text edit: after a click (and after the field took
// the focus from one) the section under the caret is selected.
class SectionSelector : public QObject {
 public:
  SectionSelector(QDateTimeEdit* edit, QLineEdit* text) : QObject(edit), m_edit(edit), m_text(text) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease)
      // After the text edit placed its caret.
      QTimer::singleShot(0, m_edit, [edit = m_edit, text = m_text] {
        if (!text->hasSelectedText() && edit->hasFocus()) edit->setSelectedSection(edit->currentSection());
      });
    return false;
  }

 private:
  QDateTimeEdit* m_edit;
  QLineEdit* m_text;
};

}  // namespace

void CreditFunc::typeIntoSections(QDateTimeEdit* edit) {
  if (!edit) return;
  auto* text = edit->findChild<QLineEdit*>();
  if (!text) return;
  text->installEventFilter(new SectionSelector(edit, text));
}

void CreditFunc::setTableResizeToContents(QTableView* table) {
  if (!table) return;
  table->resizeColumnsToContents();
  QHeaderView* header = table->horizontalHeader();
  for (int i = 0; i < header->count(); ++i) header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
}

void CreditFunc::printWidget(QWidget* widget, QString indent) {
  qDebug().noquote() << indent << widget;
  if (!widget) return;
  const QString deeper = indent + QLatin1Char(' ');
  for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    printWidget(child, deeper);
}

QString CreditFunc::selectMarket(const QelmTrade::IResponse* answer) {
  Rows rows;
  QStringList values;
  for (int i = 0; answer && i < answer->GetArraySize(); ++i) {
    const QString market = field(answer, i, "market");
    rows.append({CreditGlobal::CHECK_STATE::OFF, field(answer, i, "stkcode"),
                 field(answer, i, "stkname"), parseMarket(market)});
    values << market;
  }
  return choose(rows, values, nullptr);
}

QString CreditFunc::selectSecuid(const QelmTrade::IResponse* answer) {
  Rows rows;
  QStringList values;
  for (int i = 0; answer && i < answer->GetArraySize(); ++i) {
    const QString secuid = field(answer, i, "secuid");
    rows.append({CreditGlobal::CHECK_STATE::OFF, field(answer, i, "stkcode"),
                 field(answer, i, "stkname"), field(answer, i, "stkavl"), secuid});
    values << secuid;
  }
  const QVector<QString> heads{QStringLiteral("选择:check"), QStringLiteral("证券代码:string"),
                               QStringLiteral("证券名称:string"), QStringLiteral("可用数量:int")};
  return choose(rows, values, &heads);
}

QString CreditFunc::getMAC() {
  QString address;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const auto flags = interface.flags();
    if (!interface.isValid() || flags.testFlag(QNetworkInterface::IsLoopBack) ||
        !flags.testFlag(QNetworkInterface::IsUp))
      continue;
    const QString hardware = interface.hardwareAddress();
    if (!hardware.isEmpty()) address = QString(hardware).remove(QLatin1Char(':'));
  }
  return address;
}

QByteArray CreditFunc::encodePassword(QString password) {
  // Kept loaded: the encoder's answer may point into the library.
  QLibrary library(outsideLibraryPath(QStringLiteral("pelvox1")));
  if (!orvex::platform::loadKept(library)) {
    qInfo("down load dll file failed");
    return {};
  }
  using EncodeFn = const char* (*)(const char*, int);
  const auto encode = reinterpret_cast<EncodeFn>(library.resolve("mv_encode"));
  if (!encode) {
    qInfo("loadPelvox failed");
    return {};
  }
  const QByteArray bytes = password.toUtf8();
  const char* encoded = encode(bytes.constData(), bytes.size());
  return encoded ? QByteArray(encoded) : QByteArray();
}
