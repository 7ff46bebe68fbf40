#include "trade/shell/translator.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtDebug>

#include <opencc/opencc.h>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"

namespace {

int g_language = -1;  // -1: not read yet

int readLanguage() {
  const QString file = orvex::platform::applicationHomePath() + QStringLiteral("/config/system_settings.ini");
  if (!orvex::platform::settingsFileAt(file, "system settings")) return CTranslator::Simplified;
  const QString name = QSettings(file, QSettings::IniFormat).value(QStringLiteral("UI/language")).toString();
  if (name == QLatin1String("zh_TW")) return CTranslator::Traditional;
  if (name == QLatin1String("en_US")) return CTranslator::English;
  return CTranslator::Simplified;
}

// OpenCC's simplified-to-traditional converter, opened on first use and
// kept for the process.
class TraditionalConverter {
 public:
  TraditionalConverter() : handle_(opencc_open("s2t.json")) {
    if (handle_ == reinterpret_cast<opencc_t>(-1)) qWarning() << "CTranslator: s2t not available:" << opencc_error();
  }
  ~TraditionalConverter() {
    if (ok()) opencc_close(handle_);
  }
  bool ok() const { return handle_ != reinterpret_cast<opencc_t>(-1); }
  QString convert(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    char* out = opencc_convert_utf8(handle_, utf8.constData(), size_t(utf8.size()));
    if (!out) return text;
    const QString result = QString::fromUtf8(out);
    opencc_convert_utf8_free(out);
    return result;
  }

 private:
  opencc_t handle_;
};

const TraditionalConverter& converter() {
  static const TraditionalConverter instance;
  return instance;
}

}  // namespace

void CTranslator::initialize() {
  if (g_language < 0) g_language = readLanguage();
}

int CTranslator::getCurrentLanguage() { return g_language < 0 ? readLanguage() : g_language; }

QString CTranslator::getTraditional(const QString& text) {
  if (text.isEmpty() || !converter().ok()) return text;
  return converter().convert(text);
}

QString CTranslator::format(QString text) {
  if (text.isEmpty()) return text;
  const QString translated = QCoreApplication::translate("CTranslator", text.toUtf8().constData());
  if (translated == text && getCurrentLanguage() == Traditional) return getTraditional(text);
  return translated;
}
