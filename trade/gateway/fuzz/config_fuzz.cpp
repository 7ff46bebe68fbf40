// Fuzzes the gateway client's readers of configuration: the first byte
// chooses the reader, the rest is what it reads.
//  0  a signed container file (one line of hex text), opened with the
//     container key and parsed, its keys and signature read as the client
//     reads its own containers;
//  1  a decrypted container image as a peer's certificate, checked against
//     the root key, then its INI table read whole;
//  2  a data set, checked and then read item by item;
//  3  an INI file through the configuration cache: loaded, read, reloaded;
//  4  an INI file through the key reader, every type of value.
// Seeded with the containers made from the build's test keys, their images
// and sets, the loopback gateway's certificate image and the shipped INI
// files.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/gateway_server.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_sm4_keyed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace zocomm;

namespace {

// The values are the first byte of stored inputs, so reordering them would send existing inputs to
// other readers. kReaders must stay last, as it serves as the count.
enum Reader : uint8_t { Container, Image, DataSet, ConfCache, IniKeys, kReaders };

// These three are set once in LLVMFuzzerInitialize, before seeds() and the first input use them.
QTemporaryDir* work = nullptr;
std::vector<unsigned char> g_key;  // the container key, as the client derives it
orvex::testing::GatewayIdentity* identity = nullptr;

QByteArray tagged(Reader reader, const QByteArray& bytes) { return QByteArray(1, char(reader)) + bytes; }

// Writes the input unchanged, in binary mode, for readers that take a path. Each call truncates
// the file of that name, so nothing of the previous input remains. An empty path means that the
// file could not be opened.
std::string inputFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = QDir(work->path()).filePath(QString::fromLatin1(name)).toStdString();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// Reads each cell by index, then a column by name, then the whole table as text. The limits of 64
// columns and 256 rows bound the time spent on counts that come from the input.
void readTable(const mv2018_gset_table_ctx_t* t) {
  const int rows = mv2018_gset_table_get_row_count(t), cols = mv2018_gset_table_get_col_count(t);
  for (int c = 0; c < cols && c < 64; ++c) {
    char name[88];
    mv2018_gset_table_get_col_name_by_index(t, c, name, sizeof name);
  }
  for (int r = 0; r < rows && r < 256; ++r)
    for (int c = 0; c < cols && c < 64; ++c) {
      const unsigned char* v = nullptr;
      mv2018_gset_table_get_field_value(t, r, c, &v);
    }
  mv2018_gset_table_get_col_sno_by_name(t, "VALUE");
  char* text = nullptr;
  // The text belongs to the caller and goes back through the table's own free function, only if
  // the call succeeded and gave one.
  if (mv2018_gset_table_get_table2str(t, &text) >= 0 && text) mv2018_gset_table_free_str(text);
}

void readKeys(mv2018_gcfg_ctx_t& ctx) {
  char x[88], y[88], sno[32], pri[88];
  int ylen = 0, keylen = 0;
  // Each getter works on a copy of its own, so changes it makes to the struct don't reach the
  // table and signature reads below. The copies are shallow and share ctx's pointers, so they must
  // not be freed.
  mv2018_gcfg_ctx_t copy = ctx;
  mv2018_getxyz_from_pub_gcfg(&copy, x, y, sno, &ylen);
  copy = ctx;
  mv2018_getxyz_from_pri_gcfg(&copy, pri, &keylen);
  readTable(&ctx.ini_table);
  mv2018_pubkey_verify_gset_sign(&ctx, identity->root.x.c_str(), identity->root.y.c_str());
}

void readContainer(const uint8_t* data, size_t size) {
  const std::string path = inputFile("container", data, size);
  mv2018_gcfg_ctx_t ctx;
  // Starts from null pointers and zero lengths, since the clean-up below runs after a failed load
  // too.
  std::memset(&ctx, 0, sizeof ctx);
  if (mv2018_gcfg_load_gcfg(&ctx, "fuzz", path.c_str(), g_key.data(), int(g_key.size())) == 0) readKeys(ctx);
  // Pointer and length are saved before the context is freed, because the image is released by a
  // call of its own afterwards.
  unsigned char* image = ctx.image;
  const int length = ctx.image_len;
  mv2018_gcfg_ctx_free(&ctx);
  mv2018_free_ppuc_output(&image, length);
}

void readImage(const uint8_t* data, size_t size) {
  // A heap copy of exactly the input's size lets AddressSanitizer, when enabled, report a read
  // past the end.
  const std::vector<unsigned char> image(data, data + size);
  char x[88], y[88], sno[32];
  int ylen = 0;
  // The outcome isn't used: the image is parsed below even if the root key check refuses it, so
  // inputs without a valid signature still reach the table code.
  mv2018_gcfg_check_peer_scrt(image.data(), int(image.size()), identity->root.x.c_str(), identity->root.y.c_str(), x,
                              y, sno, &ylen);
  mv2018_gcfg_ctx_t ctx;
  std::memset(&ctx, 0, sizeof ctx);
  // ctx only borrows the vector's memory. That is why no free call follows here, unlike in
  // readContainer, and the pointers are simply cleared at the end.
  ctx.image = const_cast<unsigned char*>(image.data());
  ctx.image_len = int(image.size());
  if (mv2018_gcfg_f2m_set_wkset(&ctx) == 0) readKeys(ctx);
  std::memset(&ctx, 0, sizeof ctx);
}

void readDataSet(const uint8_t* data, size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  // The check reports success with a positive number, the setter below with 0.
  if (mv2018_gset_check_gset(bytes.data(), int(bytes.size())) <= 0) return;
  mv2018_gset_ctx_t set;
  std::memset(&set, 0, sizeof set);
  if (mv2018_gset_set_wk_gset(&set, bytes.data(), int(bytes.size())) != 0) return;
  unsigned char tag[8];
  int taglen = 0, valuelen = 0;
  const unsigned char* value = nullptr;
  const int apps = mv2018_gset_get_app_data_count(&set), syss = mv2018_gset_get_sys_data_count(&set);
  // Items are numbered from 1. Each one found by number is looked up again by the tag just read,
  // which covers both ways of access; 512 bounds the work.
  for (int n = 1; n <= apps && n <= 512; ++n) {
    if (mv2018_gset_get_app_data_by_sno(&set, tag, &taglen, &valuelen, &value, n) != 0) continue;
    const unsigned char* again = nullptr;
    mv2018_gset_get_app_data_ex(&set, tag, taglen, &again);
  }
  for (int n = 1; n <= syss && n <= 512; ++n) {
    if (mv2018_gset_get_sys_data_by_sno(&set, tag, &taglen, &valuelen, &value, n) != 0) continue;
    const unsigned char* again = nullptr;
    mv2018_gset_get_sys_data_ex(&set, tag, taglen, &again);
  }
  int headlen = 0;
  // Reads the raw bytes rather than the parsed set and stops at the first number that gives an
  // error.
  for (int n = 1; n <= 16; ++n)
    if (mv2018_gset_get_lv_by_sno(bytes.data(), int(bytes.size()), n, &headlen, &valuelen, &value) < 0) break;
}

// The null section goes to the INI key reader as it is, while the cache reader gets an empty
// string in its place.
const char* const kSections[] = {nullptr, "0", "1", "link", "DIVEZ", "RUZUR", "proxy", "local", "uc"};
const char* const kKeys[] = {"filename", "file_name", "gcfg_name", "ip", "port", "node_id", "timeout", "type", "url"};

void readConfCache(const uint8_t* data, size_t size) {
  const std::string path = inputFile("cache.ini", data, size);
  // The cache outlives a single input, so it is emptied here to keep a finding reproducible from
  // its input alone. This also covers a previous run that returned early.
  mvconfResetForTesting();
  if (MV_load_mvconf(path.c_str()) < 0) return;
  char out[256];
  for (const char* section : kSections)
    for (const char* key : kKeys) MV_mvconf_copy(path.c_str(), section ? section : "", key, out, sizeof out);
  // Puts in a value that didn't come from the load, so that the reload meets a changed cache.
  MV_put_mvconf(path.c_str(), "fuzz", "key", "value");
  MV_reload_mvconf(path.c_str());
  mvconfResetForTesting();
}

void readIniKeys(const uint8_t* data, size_t size) {
  const std::string path = inputFile("keys.ini", data, size);
  char text[512];
  for (const char* section : kSections)
    for (const char* key : kKeys) {
      GetKeyValue(path.c_str(), section, key, "c", text);
      int16_t s;
      int32_t i;
      float f;
      double d;
      // The letter tells the reader what the pointer leads to, so each must match its variable:
      // "s" a 16-bit and "i" a 32-bit integer, "f" a float, "d" a double.
      mv2018_ini_get_key_value(path.c_str(), section, key, "s", &s, 0);
      mv2018_ini_get_key_value(path.c_str(), section, key, "i", &i, 0);
      mv2018_ini_get_key_value(path.c_str(), section, key, "f", &f, 0);
      mv2018_ini_get_key_value(path.c_str(), section, key, "d", &d, 0);
      // Reads the string once more with a size of 7, so that longer values meet the limit.
      mv2018_ini_get_key_value(path.c_str(), section, key, "c", text, 7);
    }
}

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  // The client's containers as the build makes them, and what is in them.
  const QString crt = QDir(work->path()).filePath(QStringLiteral("made"));
  QDir().mkpath(crt);
  const QString here = QDir::currentPath();
  // The containers are written relative to the current directory, so it is changed for this one
  // call and then restored.
  QDir::setCurrent(crt);
  orvex::testing::writeGatewayClientContainers(*identity, gatewaySettings().containerPassword);
  QDir::setCurrent(here);
  for (QDirIterator it(crt, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    const QByteArray bytes = orvex::fuzzing::readFileBytes(path);
    if (path.endsWith(QLatin1String(".ini"))) {
      // An INI file suits both INI readers, so each one becomes two seeds that differ in their
      // first byte.
      all << tagged(ConfCache, bytes) << tagged(IniKeys, bytes);
      continue;
    }
    all << tagged(Container, bytes);
    mv2018_gcfg_ctx_t ctx;
    std::memset(&ctx, 0, sizeof ctx);
    if (mv2018_gcfg_f2m(&ctx, g_key.data(), int(g_key.size()), path.toLocal8Bit().constData()) == 0) {
      const QByteArray image(reinterpret_cast<const char*>(ctx.image), ctx.image_len);
      // The data set starts 32 bytes into the image, so the same container also seeds the data set
      // reader. QByteArray has made its own copy, so the image can be released next.
      all << tagged(Image, image) << tagged(DataSet, image.mid(32));
      mv2018_free_ppuc_output(&ctx.image, ctx.image_len);
    }
  }
  all << tagged(Image, QByteArray(reinterpret_cast<const char*>(identity->gatewayImage.data()),
                                  int(identity->gatewayImage.size())));
  // The shipped INI files.
  for (const char* folder : {"data/rts/conf", "data/wt"})
    for (QDirIterator it(QDir(QStringLiteral(ORVEX_SOURCE_DIR)).filePath(QLatin1String(folder)), {"*.ini"},
                         QDir::Files);
         it.hasNext();) {
      const QByteArray bytes = orvex::fuzzing::readFileBytes(it.next());
      all << tagged(ConfCache, bytes) << tagged(IniKeys, bytes);
    }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  work = new QTemporaryDir;
  // The identity and the container key have to be ready before seeds(), which writes the
  // containers with the one and opens them with the other.
  identity = new orvex::testing::GatewayIdentity(orvex::testing::shippedGatewayIdentity());
  const std::string& password = gatewaySettings().containerPassword;
  unsigned char* key = nullptr;
  int keylen = 0;
  // Each step runs only if the one before succeeded. If one fails, or the result has no more than
  // 32 bytes, g_key stays empty; a 48-byte result would leave a 16-byte key.
  if (mv2018_gcfg_root_pw_init() == 0 &&
      mv2018_gcfg_set_root_pw(reinterpret_cast<const unsigned char*>(password.data()), int(password.size())) == 0 &&
      mv2018_gcfg_get_root_pw(&key, &keylen) == 0 && keylen > 32)
    g_key.assign(key + 32, key + keylen);  // the digest comes first
  mv2018_free_ppuc_output(&key, keylen);
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One byte is needed to choose the reader; inputs above 1 MiB are skipped.
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  // The remainder gives every first byte a reader: 7 % 5 = 2 chooses the data set. The default
  // branch is IniKeys, the one remainder without a case.
  switch (data[0] % kReaders) {
    case Container:
      readContainer(body, length);
      break;
    case Image:
      readImage(body, length);
      break;
    case DataSet:
      readDataSet(body, length);
      break;
    case ConfCache:
      readConfCache(body, length);
      break;
    default:
      readIniKeys(body, length);
      break;
  }
  return 0;
}
