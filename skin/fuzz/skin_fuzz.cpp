// Fuzzes skin packages. The first byte chooses what the rest is:
//  0  a skin.xml, read by the element readers as a package's description
//     is read (the skin's own items, then each style), inside the root of
//     the shipped dark package, whose fonts and images it may name;
//  1  a whole package file, loaded by a new engine, made the current skin
//     with each of its styles, and looked up.
// Seeded with the shipped packages and their skin.xml files.

#include "common/xml/xml_gate.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "skin/skin_implement.h"
#include "skin/skin_loader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <cstdint>
#include <memory>

using OrvexSkin::CSkinImplement;

namespace {

const QString kShippedRoot = QStringLiteral(":/fuzzdark/");
QTemporaryDir* work = nullptr;

void readDescription(const QByteArray& text) {
  // As the engine reads a package's description: checked first.
  TiXmlDocument doc;
  if (!orvex::xml::parse(doc, text, TIXML_ENCODING_UNKNOWN)) return;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return;
  OrvexSkin::tagSkinConfigItem base;
  OrvexSkin::loadConfigItem(root, kShippedRoot, base);
  const TiXmlElement* styles = root->FirstChildElement("styles");
  for (const TiXmlElement* s = styles ? styles->FirstChildElement("style") : nullptr; s;
       s = s->NextSiblingElement("style")) {
    OrvexSkin::tagSkinConfigItem style;
    OrvexSkin::loadConfigItem(s, kShippedRoot, style);
  }
}

void loadPackage(const QByteArray& bytes) {
  const QString path = QDir(work->path()).filePath(QStringLiteral("fuzz.skin"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(bytes);
  }
  // An engine of its own over a folder holding just this package; the
  // application deletes the previous one, and with it what it registered.
  auto* engine = new CSkinImplement(QDir(work->path()));
  for (const QString& name : engine->SupportSkinTypes()) {
    if (!engine->ChangeSkin(name)) continue;
    for (const QString& style : engine->SupportSkinStyles()) {
      engine->ChangeStyle(style);
      engine->GetColor(QStringLiteral("Background"));
      engine->GetFont(QStringLiteral("Normal"), nullptr);
      engine->GetBitmap(QStringLiteral("CloseBtn.png"), 3, 1);
      engine->ChartAxisFlags();
    }
  }
  engine->resetSkin();
}

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  const QDir sources(QStringLiteral(ORVEX_SOURCE_DIR "/skin/packages"));
  const QDir packages(QStringLiteral(SKIN_PACKAGE_DIR));
  for (const QString& name : {QStringLiteral("dark"), QStringLiteral("light")}) {
    all << QByteArray(1, 0) + orvex::fuzzing::readFileBytes(sources.filePath(name + QStringLiteral("/skin.xml")));
    all << QByteArray(1, 1) + orvex::fuzzing::readFileBytes(packages.filePath(name + QStringLiteral(".skin")));
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qargc = 1;
  static char name[] = "skin_fuzz";
  static char* qargv[] = {name, nullptr};
  new QApplication(qargc, qargv);
  work = new QTemporaryDir;
  QResource::registerResource(QStringLiteral(SKIN_PACKAGE_DIR "/dark.skin"), kShippedRoot);
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
  if (data[0] & 1)
    loadPackage(bytes);
  else
    readDescription(bytes);
  return 0;
}
