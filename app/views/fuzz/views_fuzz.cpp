// Fuzzes the files of layouts, pages and screen schemes. The first byte
// chooses what the rest is:
//  0  a JSON document in the program's variant form (pages, templates, the
//     tool box, view commands): read as a variant, written back and read
//     again, and every object read as a view command;
//  1  the user's scheme.json, loaded beside the shipped default scheme,
//     then changed (saved, chosen, deleted) and written again;
//  2  the user's layout.xml, indexed beside the shipped one, every view
//     and dialog element read attribute by attribute as the layout
//     builder reads them.
// Seeded with the shipped default_scheme.json, default_view.json,
// toolbox.json and layout.xml, and a scheme.json the store writes itself.

#include "app/views/json_codec.h"
#include "app/views/layout_index.h"
#include "app/views/layout_xml.h"
#include "app/views/screen_schemes.h"
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <cstdint>

namespace {

enum Reader : uint8_t { Variant, Schemes, Layout, kReaders };

QTemporaryDir* user = nullptr;
const QDir kShipped(QStringLiteral(ORVEX_SOURCE_DIR "/data/config"));

void readCommands(const QJsonValue& v, int depth) {
  if (depth > 64) return;
  if (v.isObject()) {
    const QJsonObject o = v.toObject();
    ParseViewCommand(o);
    for (auto it = o.begin(); it != o.end(); ++it) {
      orvex::views::jsonToInt(it.value(), -1);
      readCommands(it.value(), depth + 1);
    }
  } else if (v.isArray()) {
    for (const QJsonValue& e : v.toArray()) readCommands(e, depth + 1);
  }
}

void readVariant(const QByteArray& bytes) {
  const QJsonDocument doc = QJsonDocument::fromJson(bytes);
  const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
  const QVariant variant = ParseVariant(value);
  ParseVariant(BuildVariant(variant));
  readCommands(value, 0);
}

void readSchemes(const QByteArray& bytes) {
  const QDir folder(user->path());
  orvex::fuzzing::writeFileBytes(folder.filePath(QStringLiteral("scheme.json")), bytes);
  CScreenSchemeStore store;
  store.loadSchemeConfigure(kShipped, QDir(user->path()));
  for (const QString& name : store.allScreenSchemeNames()) store.screenScheme(name);
  store.currentScreenSchemeName();
  QJsonObject scheme = store.defaultScreenScheme();
  scheme.insert(QStringLiteral("name"), QStringLiteral("fuzz"));
  store.saveScreenScheme(scheme);
  store.setCurrentScreenSchemeName(QStringLiteral("fuzz"));
  const QStringList names = store.allScreenSchemeNames();
  if (!names.isEmpty()) store.deleteScreenScheme(names.first());
  // A refused file was set aside: the next input starts without it.
  for (const QString& kept : folder.entryList({QStringLiteral("scheme.json.damaged-*")}, QDir::Files))
    QFile::remove(folder.filePath(kept));
}

void readElement(const TiXmlElement* e, int depth) {
  if (!e || depth > 64) return;
  for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    int n = 0;
    bool b = false;
    QString text;
    orvex::views::readInt(e, a->Name(), n);
    orvex::views::readBool(e, a->Name(), b);
    orvex::views::readText(e, a->Name(), text);
    orvex::views::intAttribute(e, a->Name(), 0);
  }
  orvex::views::elementIs(e, "Panel");
  for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) readElement(c, depth + 1);
}

void readLayout(const QByteArray& bytes) {
  const QDir folder(user->path());
  orvex::fuzzing::writeFileBytes(folder.filePath(QStringLiteral("layout.xml")), bytes);
  CLayoutIndex index;
  index.load(kShipped, folder);
  for (int id : index.viewIds()) readElement(index.getViewLayout(id), 0);
  for (int id : index.dialogIds()) readElement(index.getDialogLayout(id), 0);
  // A refused file was set aside: the next input starts without it.
  for (const QString& kept : folder.entryList({QStringLiteral("layout.xml.damaged-*")}, QDir::Files))
    QFile::remove(folder.filePath(kept));
}

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  auto tagged = [](Reader r, const QByteArray& b) { return QByteArray(1, char(r)) + b; };
  for (const char* name : {"default_scheme.json", "default_view.json", "toolbox.json"})
    all << tagged(Variant, orvex::fuzzing::readFileBytes(kShipped.filePath(QLatin1String(name))));
  {
    CScreenSchemeStore store;
    store.loadSchemeConfigure(kShipped, QDir(user->path()));
    QJsonObject scheme = store.defaultScreenScheme();
    scheme.insert(QStringLiteral("name"), QStringLiteral("我的方案"));
    store.saveScreenScheme(scheme);
    store.setCurrentScreenSchemeName(QStringLiteral("我的方案"));
    const QByteArray written = orvex::fuzzing::readFileBytes(QDir(user->path()).filePath(QStringLiteral("scheme.json")));
    all << tagged(Schemes, written) << tagged(Variant, written);
  }
  all << tagged(Layout, orvex::fuzzing::readFileBytes(kShipped.filePath(QStringLiteral("layout.xml"))));
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::startCoreApplication("views_fuzz");
  user = new QTemporaryDir;
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
  switch (data[0] % kReaders) {
    case Variant:
      readVariant(bytes);
      break;
    case Schemes:
      readSchemes(bytes);
      break;
    default:
      readLayout(bytes);
      break;
  }
  return 0;
}
