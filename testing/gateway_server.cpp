/*
 * Plays the gateway's side of the encrypted link, so that a client can be tested against it over a
 * real socket. An accept thread starts one serving thread per connection, which reads frames and
 * moves through the phases Hello, Confirm and Ready; the phase selects the key block for both
 * directions. Knobs make single steps go wrong on purpose, while received frames and failed checks
 * are recorded for the tests. mutex_ guards the server's lists and knobs, and each connection has
 * its own mutex for its keys, phase and writes.
 */
#include "testing/gateway_server.h"

#include <openssl/rand.h>

#include <QDir>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace orvex::testing {
namespace {

using gw::Bytes;
using gw::Item;

const Bytes kVersion = {'1', '0', '1', '0', '0', '0', '0', 0, 0, 0};

// Public texts in the client's default settings.
const char* const kEncryptionPri = "05DD3C125C9208C66AB3DB5FEA2DA1B1BA9C7A264BD03DD1C62EC5A3E55A571A";
const char* const kEncryptionX = "23903965F8AC1BC9AF52E87EDBBDB4BB0C6ADAFE7D8F609E1A53510B9D1BBB6F";
const char* const kEncryptionY = "2CB4A94465373856E881DD4535FC7E0D713AF46D64B6E196414E4F0325D86728";

uint32_t randomWord() {
  uint32_t v = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v);
  return v;
}

Bytes randomBytes(size_t n) {
  Bytes b(n);
  RAND_bytes(b.data(), static_cast<int>(n));
  return b;
}

// Most significant byte first: 6 becomes 00 00 00 06.
void putBig(Bytes& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Reads four bytes without a length, so the caller must have checked the size.
uint32_t getBig(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Stops at the first zero byte or at the item's end, whichever comes first. A missing item gives
// an empty string, so callers can pass findItem's result straight in.
std::string text(const Item* item) {
  return item ? std::string(reinterpret_cast<const char*>(item->value.data()),
                            strnlen(reinterpret_cast<const char*>(item->value.data()), item->value.size()))
              : std::string();
}

// Certificates travel with one zero byte after the image, so both sending and comparing go through
// here.
Bytes withZero(const GcfgBytes& image) {
  Bytes b(image.begin(), image.end());
  b.push_back(0);
  return b;
}

bool contains(const Bytes& bytes, const std::string& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// Each field must be closed by a 0x01 byte: "a", 0x01, "b", 0x01 gives two fields, while text
// after the last separator is dropped.
std::vector<std::string> splitRecord(const Bytes& text) {
  std::vector<std::string> fields;
  std::string field;
  for (unsigned char c : text) {
    if (c == 0x01) {
      fields.push_back(field);
      field.clear();
    } else {
      field += static_cast<char>(c);
    }
  }
  return fields;
}

// A signed node-id record item (FB: F8 r, F9 s, FA digest and text).
Bytes signedRecord(const gw::Curve& curve, const std::string& record, const BIGNUM* key,
                   bool digestMismatch) {
  Bytes e = gw::sm3(gw::textBytes(record, false));
  // The bit is flipped before signing, so the signature still fits the digest sent and just the
  // comparison of digest and text fails.
  if (digestMismatch) e[31] ^= 0x01;
  auto [r, s] = curve.sign(e, key);
  Bytes fa = e;
  fa.insert(fa.end(), record.begin(), record.end());
  Bytes inner = gw::makeItem(0xF8, gw::textBytes(r));
  Bytes f9 = gw::makeItem(0xF9, gw::textBytes(s));
  Bytes f10 = gw::makeItem(0xFA, fa);
  inner.insert(inner.end(), f9.begin(), f9.end());
  inner.insert(inner.end(), f10.begin(), f10.end());
  return gw::makeItem(0xFB, inner, true);
}

}  // namespace

// Builds the public container of a key. An empty signer leaves it unsigned, which the unsigned
// gateway image relies on.
GcfgBytes makeGatewayCertificate(const GcfgKeyPair& key, const std::string& signer) {
  bool sign = !signer.empty();
  GcfgRecipe recipe;
  recipe.files = {{"mv2018_upub", "[key]\npax=" + key.x + "\npay=" + key.y +
                                      "\n[time]\nnot_after=20301231\n[sno]\nsno=SN0042\n"}};
  recipe.signFlag = sign;
  recipe.signerPrivate = sign ? signer : "";
  return makeGcfgContainerSet(recipe, buildGcfgConfigSet(recipe));
}

namespace {

void writeFolder(const std::string& folder, const std::vector<std::pair<std::string, GcfgBytes>>& sets,
                 const std::string& password) {
  QDir().mkpath(QString::fromStdString(folder));
  std::vector<std::pair<std::string, std::string>> list;
  for (const auto& [name, set] : sets) {
    std::string path = folder + "/" + name + ".gcfg";
    writeGcfgFile(path, set, password);
    list.emplace_back(path, name);
  }
  // The folder list needs the path and name of each container, so it is written after all of them.
  writeGcfgFolderList(folder, list);
}

}  // namespace

// The CA-X text as both sides take it: 64 characters, zero-filled.
std::string GatewayServer::caX64() const {
  std::string x = identity_.ca.x.substr(0, 64);
  x.resize(64, '\0');
  return x;
}

GcfgKeyPair gatewayEncryptionKey() { return {kEncryptionPri, kEncryptionX, kEncryptionY}; }

namespace {

// The containers and images of an identity whose keys are set.
void makeCertificates(GatewayIdentity& id) {
  // Signatures form a chain: the CA key signs the root container, and the root key signs the
  // client's containers and the normal gateway certificate. All five key pairs must be set before
  // this runs.
  GcfgRecipe rootRecipe;
  rootRecipe.files = {
      {"mv2018_root_pub_key", "[K1]\npax=" + id.root.x + "\npay=" + id.root.y + "\n"}};
  rootRecipe.keyId = "CA";
  rootRecipe.signerPrivate = id.ca.pri;
  id.rootPub = makeGcfgContainerSet(rootRecipe, buildGcfgConfigSet(rootRecipe));
  id.clientPub = makeGatewayCertificate(id.client, id.root.pri);
  GcfgRecipe priRecipe;
  priRecipe.files = {{"mv2018_upri", "[key]\npri=" + id.client.pri + "\n"}};
  priRecipe.signerPrivate = id.root.pri;
  id.clientPri = makeGcfgContainerSet(priRecipe, buildGcfgConfigSet(priRecipe));
  id.clientImage = gcfgImage(id.clientPub);
  id.gatewayImage = gcfgImage(makeGatewayCertificate(id.gateway, id.root.pri));
  // This image and the next carry the same gateway key as the normal one and differ in the signer
  // alone, so a client that refuses them does so because of the signature.
  id.unsignedImage = gcfgImage(makeGatewayCertificate(id.gateway, ""));
  id.wrongRootImage = gcfgImage(makeGatewayCertificate(id.gateway, id.stranger.pri));
  id.encryptionPri = kEncryptionPri;
}

}  // namespace

// Creates new keys on each call, so client containers and server must come from the same returned
// identity.
GatewayIdentity makeGatewayIdentity() {
  GatewayIdentity id;
  id.ca = makeGcfgKeyPair();
  id.root = makeGcfgKeyPair();
  id.client = makeGcfgKeyPair();
  id.gateway = makeGcfgKeyPair();
  id.stranger = makeGcfgKeyPair();
  makeCertificates(id);
  return id;
}

GatewayIdentity shippedGatewayIdentity() {
  GatewayIdentity id;
  id.ca = gcfgKeyPairOf("518BBE94996A064DF5D25D733FF496B79C0F0F87AB042AFAD4E6847F910F05D4");
  id.root = gcfgKeyPairOf("64CF010FC93B78E766BE8CD52E849578DFF20F45B3058BCCC0AD21EF016A73B6");
  id.client = gcfgKeyPairOf("186807C5DF7A2CB49F0AEC82AFCA3AFB649184DB21F6BA32CD204595A673028F");
  id.gateway = gcfgKeyPairOf("4A93A41825E3720802911374FB4FA037707835DFFE9F4562829D601078E9F43D");
  // The stranger only signs the wrong-root image, so its key may differ from run to run.
  id.stranger = makeGcfgKeyPair();
  makeCertificates(id);
  // With no image to compare, isClientImage accepts a certificate that contains the client's two
  // key coordinates instead of asking for identical bytes.
  id.clientImage.clear();
  return id;
}

// Paths are relative, so the caller must first make the application folder the current directory.
void writeGatewayClientContainers(const GatewayIdentity& id, const std::string& password) {
  writeFolder("rts/crt/gcfg_roots", {{"root_pub", id.rootPub}}, password);
  writeFolder("rts/crt/gcfg_users", {{"user_pub", id.clientPub}, {"user_pri", id.clientPri}},
              password);
}


GatewayServer::GatewayServer(const GatewayIdentity& identity)
    : GatewayServer(identity, Knobs()) {}

// Both threads start during construction and use the other members at once, so those members must
// be declared ahead of the threads in the class.
GatewayServer::GatewayServer(const GatewayIdentity& identity, Knobs knobs, quint16 port)
    : identity_(identity),
      listener_(port),
      knobs_(knobs),
      acceptThread_([this] { acceptLoop(); }),
      answerThread_([this] { answerLoop(); }) {}

GatewayServer::~GatewayServer() {
  // Waking the listener ends the accept loop and also the readers, which wait on the same wake
  // descriptor.
  listener_.wake();
  // The accept thread is joined first because it adds to threads_ and connections_; after that
  // both lists can be walked without the lock.
  acceptThread_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so that a thread between testing the flag and going to sleep cannot
    // miss the change.
    stopping_ = true;
  }
  changed_.notify_all();
  answerThread_.join();
  for (std::thread& t : threads_) t.join();
  // Descriptors are closed after all threads have ended, so none can touch a number the system has
  // reused.
  for (auto& c : connections_)
    if (c->fd >= 0) ::close(c->fd);
}

void GatewayServer::setKnobs(const Knobs& knobs) {
  std::lock_guard<std::mutex> lock(mutex_);
  knobs_ = knobs;
}

GatewayServer::Knobs GatewayServer::knobs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return knobs_;
}

int GatewayServer::readyCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const auto& c : connections_) {
    // The lock order is mutex_ first, then the connection's mutex. Code that holds a connection's
    // mutex must not take mutex_, or the two could deadlock.
    std::lock_guard<std::mutex> inner(c->mutex);
    n += c->phase == Connection::Ready;
  }
  return n;
}

std::vector<GatewayServer::Frame> GatewayServer::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::vector<std::string> GatewayServer::failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

GatewayServer::Secrets GatewayServer::secrets(int index) const {
  std::shared_ptr<Connection> c = connection(index);
  // An unknown index gives empty secrets.
  if (!c) return {};
  std::lock_guard<std::mutex> lock(c->mutex);
  return {c->k1, c->k2, c->r};
}

bool GatewayServer::waitFor(const std::function<bool()>& done, int timeoutMs) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // done runs without the lock, so it may call readyCount, frames and the like. The short wait
  // below covers a notification that arrives between this test and the wait. done is tried at
  // least once, even with a timeout of 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(20));
  }
  return true;
}

// The shared pointer keeps the connection alive for the caller after the lock is released.
std::shared_ptr<GatewayServer::Connection> GatewayServer::connection(int index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return index >= 0 && index < static_cast<int>(connections_.size()) ? connections_[index]
                                                                      : nullptr;
}

void GatewayServer::acceptLoop() {
  while (peer::waitReadable(listener_.fd(), listener_.wakeFd(), -1)) {
    int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    auto c = std::make_shared<Connection>();
    c->fd = fd;
    {
      // Index, list entry and thread are set under one lock, so a connection's index is its
      // position in connections_ before its thread can use it.
      std::lock_guard<std::mutex> lock(mutex_);
      c->index = static_cast<int>(connections_.size());
      connections_.push_back(c);
      threads_.emplace_back([this, c] { serve(c); });
    }
    ++accepted_;
    changed_.notify_all();
  }
}

void GatewayServer::serve(const std::shared_ptr<Connection>& c) {
  Frame f;
  while (readFrame(*c, f)) {
    record(f);
    Connection::Phase phase;
    {
      std::lock_guard<std::mutex> lock(c->mutex);
      // The phase is copied under the lock, since sends from test threads read it as well.
      phase = c->phase;
    }
    Knobs k = knobs();
    if (phase == Connection::Hello) {
      if (!checkHello(*c, f)) break;
      std::vector<Item> answer = helloAnswer(*c);
      // The answer must leave before the phase changes, because send takes its key from the phase
      // and the client still expects the hello key. With silent set the phase moves on all the
      // same.
      if (!k.silent) send(*c, answer);
      std::lock_guard<std::mutex> lock(c->mutex);
      c->phase = Connection::Confirm;
    } else if (phase == Connection::Confirm) {
      // A bad confirmation, or one dropped by a knob, leaves the connection open in Confirm
      // without an answer.
      if (!checkConfirmation(*c, f) || k.silent || k.dropConfirmation) continue;
      Bytes eb;
      // The item is this side's random number, most significant byte first, followed by 8 random
      // bytes. The knob sends the number plus one, which the client should not be able to match.
      putBig(eb, c->ownRand + (k.wrongConfirmationEb ? 1 : 0));
      Bytes tail = randomBytes(8);
      eb.insert(eb.end(), tail.begin(), tail.end());
      send(*c, {{0xE0, randomBytes(28)}, {0xEB, eb}});
      std::lock_guard<std::mutex> lock(c->mutex);
      // Set after the send above, which still had to use the Confirm key; later frames use the
      // Ready key.
      c->phase = Connection::Ready;
    } else if (f.has(0xEC) && f.has(0xE0) && !f.has(0xF1)) {
      onRequest(c, f);
    } else {
      onReadyFrame(*c, f);
    }
    changed_.notify_all();
  }
  // The connection's mutex keeps the shutdown from cutting into a running send. The descriptor
  // stays open until the destructor closes it.
  std::lock_guard<std::mutex> lock(c->mutex);
  ::shutdown(c->fd, SHUT_RDWR);
  changed_.notify_all();
}

// Derives the key for the current phase; the caller must hold the connection's mutex. Hello uses
// the CA key alone, as nothing is agreed yet, Confirm hashes k1, r and k2, and Ready appends a
// number made from both sides' randoms.
gw::Bytes GatewayServer::keyBlock(const Connection& c) const {
  Bytes in;
  if (c.phase == Connection::Hello) {
    in = gw::sm3(gw::textBytes(identity_.ca.y.substr(0, 64), false));
    std::string x = caX64();
    in.insert(in.end(), x.begin(), x.end());
  } else {
    in = c.k1;
    in.insert(in.end(), c.r.begin(), c.r.end());
    in.insert(in.end(), c.k2.begin(), c.k2.end());
    if (c.phase == Connection::Ready) {
      // Halving both numbers first keeps the sum within 32 bits: 7 and 5 give 3 + 2 = 5. The bytes
      // are appended least significant first, as 05 00 00 00, the reverse of putBig.
      uint32_t n = (c.clientRand >> 1) + (c.ownRand >> 1);
      for (int i = 0; i < 4; ++i) in.push_back(static_cast<unsigned char>(n >> (8 * i)));
    }
  }
  return gw::sm3(in);
}

bool GatewayServer::readFrame(Connection& c, Frame& f) {
  if (!peer::waitReadable(c.fd, listener_.wakeFd(), -1)) return false;
  f = Frame();
  f.connection = c.index;
  f.at = std::chrono::steady_clock::now();
  // A frame is a 32-byte digest followed by one F7 item. The first 64 bytes are therefore enough
  // to decrypt the item's head and learn the full length.
  f.raw.resize(64);
  if (!peer::readFull(c.fd, f.raw.data(), 64, listener_.wakeFd())) return false;
  Bytes block;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    block = keyBlock(c);
  }
  Bytes head = gw::linkCipher(false, block, caX64(), f.raw);
  size_t outer = gw::itemSize(head.data() + 32, 32);
  // An item below 32 bytes would make the remaining length wrap around, and the upper bound limits
  // the buffer. An item of 100 bytes makes a frame of 132, of which 68 are still to be read.
  if (outer < 32 || head[33] != 0xF7 || outer > 64 * 1024) {
    fail("frame head");
    return false;
  }
  f.raw.resize(32 + outer);
  if (!peer::readFull(c.fd, f.raw.data() + 64, outer - 32, listener_.wakeFd())) return false;
  f.plain = gw::linkCipher(false, block, caX64(), f.raw);
  Bytes item(f.plain.begin() + 32, f.plain.end());
  // The digest covers the whole F7 item with its head, so a wrong key or a changed byte shows up
  // here before the items are parsed.
  if (gw::sm3(item) != Bytes(f.plain.begin(), f.plain.begin() + 32)) {
    fail("frame digest");
    return false;
  }
  // The item has to use up all the bytes; anything left over counts as an error.
  if (gw::readItem(item.data(), item.size(), nullptr, &f.items) != item.size()) {
    fail("frame items");
    return false;
  }
  return true;
}

bool GatewayServer::send(Connection& c, const std::vector<Item>& items) {
  Bytes value;
  for (const Item& i : items) {
    Bytes one = gw::makeItem(i.tag, i.value);
    value.insert(value.end(), one.begin(), one.end());
  }
  Bytes outer = gw::makeItem(0xF7, value, true);
  Bytes frame = gw::sm3(outer);
  frame.insert(frame.end(), outer.begin(), outer.end());
  // One lock covers choosing the key and writing, so the phase cannot change between them and
  // frames from two threads cannot mix. The caller must not hold this mutex already.
  std::lock_guard<std::mutex> lock(c.mutex);
  Bytes wire = gw::linkCipher(true, keyBlock(c), caX64(), frame);
  return peer::writeFull(c.fd, wire.data(), wire.size());
}

// The client's own image, or (identity without one) an image naming the
// client's key.
bool GatewayServer::isClientImage(const Bytes& image) const {
  if (!identity_.clientImage.empty()) return image == withZero(identity_.clientImage);
  return contains(image, identity_.client.x) && contains(image, identity_.client.y);
}

// Checks the client's first frame and stores its values once all checks have passed, so a refused
// hello leaves the connection's secrets unset. In the returns below the comma records the failure
// and then yields false.
bool GatewayServer::checkHello(Connection& c, const Frame& f) {
  const Item* eb = gw::findItem(f.items, 0xEB);
  const Item* e5 = gw::findItem(f.items, 0xE5);
  const Item* e6 = gw::findItem(f.items, 0xE6);
  const Item* ea = gw::findItem(f.items, 0xEA);
  const Item* e8 = gw::findItem(f.items, 0xE8);
  const Item* e9 = gw::findItem(f.items, 0xE9);
  if (!e5 || e5->value != kVersion) return fail("hello version"), false;
  // At least 9 bytes are required, which also covers the 8 session id bytes copied at the end.
  if (!eb || (eb->value.size() < 9 || eb->value.size() > 17)) return fail("hello ids"), false;
  if (!e8 || !e9 || e8->value != e9->value || !isClientImage(e8->value))
    return fail("hello certificate"), false;
  gw::Point a = curve_.point(text(gw::findItem(f.items, 0xE1)), text(gw::findItem(f.items, 0xE2)));
  gw::Point b = curve_.point(text(gw::findItem(f.items, 0xE3)), text(gw::findItem(f.items, 0xE4)));
  if (!a || !b) return fail("hello points"), false;
  Item fb;
  std::vector<Item> cipher, record;
  if (!e6 || !gw::readItem(e6->value.data(), e6->value.size(), &fb, &cipher))
    return fail("hello link random"), false;
  Bytes r;
  try {
    // Decryption may throw on malformed input, which is turned into a recorded failure and does
    // not end the thread with an exception.
    r = curve_.decrypt(cipher, gw::hexNumber(identity_.encryptionPri).get());
  } catch (const std::exception&) {
    return fail("hello link random"), false;
  }
  if (!ea || !gw::readItem(ea->value.data(), ea->value.size(), nullptr, &record))
    return fail("hello record"), false;
  const Item* fa = gw::findItem(record, 0xFA);
  gw::Point clientKey = curve_.point(identity_.client.x, identity_.client.y);
  if (!fa || fa->value.size() < 32) return fail("hello record"), false;
  // The item holds the digest in its first 32 bytes and the record text after them.
  Bytes e(fa->value.begin(), fa->value.begin() + 32), recordText(fa->value.begin() + 32, fa->value.end());
  std::vector<std::string> fields = splitRecord(recordText);
  // Both tests are needed: the signature covers the digest as sent, and recomputing the digest
  // ties it to the text.
  if (gw::sm3(recordText) != e || fields.size() != 16 ||
      !curve_.verify(e, text(gw::findItem(record, 0xF8)), text(gw::findItem(record, 0xF9)),
                     clientKey.get()))
    return fail("hello record signature"), false;
  std::lock_guard<std::mutex> lock(c.mutex);
  c.r = r;
  // The first record field is the client's random number in decimal; the confirmation must repeat
  // it, and the Ready key uses it.
  c.clientRand = static_cast<uint32_t>(std::stoul(fields[0]));
  c.sessionIds.assign(eb->value.begin(), eb->value.begin() + 8);
  c.clientA = std::move(a);
  c.clientB = std::move(b);
  return true;
}

// Keeps the private scalars and the random number beside the items to send, because helloAnswer
// needs them afterwards to derive the link secrets.
struct GatewayServer::Answer {
  std::vector<Item> items;
  gw::Bn pPri, rPri, certPri;
  uint32_t ownRand = 0;
};

GatewayServer::Answer GatewayServer::buildAnswer(const gw::Curve& curve,
                                                 const GatewayIdentity& identity,
                                                 const Knobs& k) {
  Answer a;
  a.pPri = curve.randomScalar();
  a.rPri = curve.randomScalar();
  a.certPri = gw::hexNumber(identity.gateway.pri);
  gw::Point p = curve.multiply(a.pPri.get()), r = curve.multiply(a.rPri.get());
  a.ownRand = randomWord();
  std::string record;
  const std::string fields[16] = {std::to_string(a.ownRand), "GWNODE0", std::to_string(randomWord()),
                                  "GWNODE1", std::to_string(randomWord()), "77",
                                  std::to_string(randomWord()), "78", std::to_string(randomWord()),
                                  "", "1", "", "2", "", "3", ""};
  // Each of the sixteen fields, the empty ones too, is closed by a separator, the same form
  // checkHello expects from the client.
  for (const std::string& field : fields) record += field + '\x01';
  const GcfgBytes& image = k.certificate == Certificate::Signed     ? identity.gatewayImage
                           : k.certificate == Certificate::Unsigned ? identity.unsignedImage
                                                                    : identity.wrongRootImage;
  std::string py = curve.hexY(p.get());
  if (k.offCurveP) {
    gw::Bn y = gw::hexNumber(py);
    // An x coordinate fits at most two y values, so y plus one practically always lies off the
    // curve. Only the text sent is changed; the scalar behind the point stays as it was.
    BN_add_word(y.get(), 1);
    py = gw::numberHex(y.get());
  }
  a.items = {{0xE9, withZero(image)},
             {0xEA, signedRecord(curve, record, a.certPri.get(), k.recordDigestMismatch)},
             {0xE0, randomBytes(28)},
             {0xE1, gw::textBytes(curve.hexX(p.get()))},
             {0xE2, gw::textBytes(py)},
             {0xE3, gw::textBytes(curve.hexX(r.get()))},
             {0xE4, gw::textBytes(curve.hexY(r.get()))}};
  return a;
}

// Works without a server or a socket. Each call draws new random values and drops the private
// scalars, so the bytes can be parsed but not used to complete a handshake.
gw::Bytes GatewayServer::helloAnswerItems(const GatewayIdentity& identity, const Knobs& knobs) {
  gw::Curve curve;
  Bytes out;
  for (const Item& i : buildAnswer(curve, identity, knobs).items) {
    Bytes one = gw::makeItem(i.tag, i.value);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

std::vector<Item> GatewayServer::helloAnswer(Connection& c) {
  // The knobs are read before the connection is locked, which keeps the lock order.
  Answer a = buildAnswer(curve_, identity_, knobs());
  gw::Point clientKey = curve_.point(identity_.client.x, identity_.client.y);
  std::lock_guard<std::mutex> lock(c.mutex);
  c.ownRand = a.ownRand;
  // Needs the points stored by checkHello. k1 comes from the two fresh scalars of this side, while
  // k2 mixes in both certificate keys, so a client without the right private key cannot reach the
  // same secrets.
  c.k1 = curve_.agree(a.pPri.get(), a.rPri.get(), c.clientA.get(), c.clientB.get());
  c.k2 = curve_.agree(a.certPri.get(), a.rPri.get(), clientKey.get(), c.clientB.get());
  return a.items;
}

bool GatewayServer::checkConfirmation(Connection& c, const Frame& f) {
  const Item* eb = gw::findItem(f.items, 0xEB);
  bool ok = false;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    // The size is tested before any byte is read. Bytes 0 to 7 must repeat the session ids and
    // bytes 16 to 19 the client's random number; the others are not compared.
    ok = eb && f.has(0xE0) && eb->value.size() == 32 &&
         Bytes(eb->value.begin(), eb->value.begin() + 8) == c.sessionIds &&
         getBig(eb->value.data() + 16) == c.clientRand;
  }
  if (!ok) fail("confirmation");
  return ok;
}

void GatewayServer::onReadyFrame(Connection& c, const Frame& f) {
  Knobs k = knobs();
  // A frame with ED, which this side's own reply carries, gets no answer, so two ends cannot keep
  // replying to each other.
  if (!f.has(0xF1) || f.has(0xED) || k.silent || k.silentAfterReady) return;
  Bytes f9;
  putBig(f9, 11000000);
  // Setting the lowest bit keeps the random word from being zero.
  putBig(f9, randomWord() | 1);
  putBig(f9, randomWord() | 1);
  send(c, {{0xF1, {0x21}}, {0xF9, f9}, {0xED, {0x42}}});
}

// Sent under the key of the current phase; an unknown index gives false.
bool GatewayServer::sendPing(int index) {
  std::shared_ptr<Connection> c = connection(index);
  if (!c) return false;
  return send(*c, {{0xF1, {0x11}}, {0xEC, {0x12}}});
}

bool GatewayServer::sendAnswer(int index, const AnswerOptions& options) {
  std::shared_ptr<Connection> c = connection(index);
  if (!c) return false;
  Bytes base;
  {
    std::lock_guard<std::mutex> lock(c->mutex);
    base = c->lastBase;
  }
  // Repeats the base stored for the connection, or uses 28 random bytes when there is none.
  std::vector<Item> items = {{0xE0, base.empty() ? randomBytes(28) : base}};
  if (!options.noEb) {
    Bytes ids;
    {
      std::lock_guard<std::mutex> lock(c->mutex);
      ids = c->sessionIds;
    }
    // Changing one byte makes the ids differ for certain. It needs a hello accepted earlier, as
    // before that there are no ids to change.
    if (options.foreignSessionIds) ids[0] ^= 0x5A;
    items.push_back({0xEB, ids});
  }
  Bytes f9;
  putBig(f9, 0);
  putBig(f9, 0);
  putBig(f9, 6);
  items.push_back({0xF9, f9});
  items.push_back({0xED, gw::textBytes("answer", false)});
  return send(*c, items);
}

bool GatewayServer::sendItems(int index, const std::vector<Item>& items) {
  std::shared_ptr<Connection> c = connection(index);
  return c && send(*c, items);
}

std::vector<GatewayServer::Request> GatewayServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Takes the frame by value, so serve can go on using its own copy after this one is moved into the
// list.
void GatewayServer::record(Frame f) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back(std::move(f));
  }
  changed_.notify_all();
}

// Takes mutex_, so callers must have released the connection's mutex first.
void GatewayServer::fail(const std::string& what) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(what);
  }
  changed_.notify_all();
}

}  // namespace orvex::testing
