#pragma once
// A loopback trading gateway on 127.0.0.1 for tests of the gateway client's
// links and requests. It speaks the link hand-shake with the test gateway
// key and a certificate container made by gcfg_maker: it checks the hello
// (version, ids, certificate, the encrypted link random, the signed node-id
// record), answers with its certificate, signed record and points, derives
// K1 and K2, checks the key confirmation, answers it, then echoes pings.
// Every frame it receives is recorded with its items. Its ciphers are
// OpenSSL's and its SM2 is its own (gateway_server_crypto.h), never the
// client's.
//
// Requests (E0, E1, EB, E2, EC on a ready link) are recorded with their
// text in UTF-8 and answered from the account's table (gateway_account.h)
// in GBK JSON, in one or more pieces (E6 on all but the last, F9 with the
// total length, ED the data, EF the request's "synid"); a function the
// table does not serve gets an error answer (E9). Knobs delay, drop,
// duplicate, hold back or mislabel answers.
//
// One thread accepts, one thread serves each connection, one sends the
// answers; all are joined by the destructor.

#include "testing/gateway_account.h"
#include "testing/gateway_server_crypto.h"
#include "testing/gcfg_maker.h"
#include "testing/peer_io.h"

#include <QByteArray>
#include <QJsonObject>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/wait.h"

namespace orvex::testing {

// The keys and certificates of one test: a CA, a root signed by it, the
// client's containers and the gateway's certificate images.
struct GatewayIdentity {
  GcfgKeyPair ca, root, client, gateway, stranger;
  GcfgBytes clientPub, clientPri, rootPub;  // container sets for the client
  // The client's "user_pub" image; empty: any image that names the
  // client's key is the client's (containers made by another process).
  GcfgBytes clientImage;
  GcfgBytes gatewayImage;    // the gateway's, signed by the root
  GcfgBytes unsignedImage;   // sign flag 'N'
  GcfgBytes wrongRootImage;  // signed by a key that is no root
  std::string encryptionPri;  // the test gateway key (see gatewayEncryptionKey)
};
// Made in the current working directory (the container builder's sources).
GatewayIdentity makeGatewayIdentity();
// The build's fixed test keys: the CA whose public key the client's
// settings carry by default, a root, the client and the gateway. Shipped
// containers are made from it; its client image is left empty.
GatewayIdentity shippedGatewayIdentity();
// Writes the client's containers to rts/crt/gcfg_users and rts/crt/gcfg_roots
// under the password. Their cipher takes its IVs from the client's CA-X
// text: set the client's CA texts to ca.x and ca.y first.
void writeGatewayClientContainers(const GatewayIdentity& identity, const std::string& password);
// The test gateway key whose public texts the client's settings carry by
// default: private, X, Y.
GcfgKeyPair gatewayEncryptionKey();

// A certificate container set for `key` (signed by `signerPri` unless empty).
GcfgBytes makeGatewayCertificate(const GcfgKeyPair& key, const std::string& signerPri);

class GatewayServer {
 public:
  enum class Certificate { Signed, Unsigned, WrongRoot };
  struct Knobs {
    bool silent = false;             // reads, never writes
    bool silentAfterReady = false;   // no echoes once ready
    bool dropConfirmation = false;   // answers the hello, not the confirmation
    Certificate certificate = Certificate::Signed;
    bool recordDigestMismatch = false;  // signed digest is not SM3 of the record
    bool offCurveP = false;
    bool wrongConfirmationEb = false;
    // Answers to requests.
    int delayMs = 0;           // before each answer goes out
    std::map<std::string, int> funcDelayMs;  // by "funcid": before its answers go out, beside delayMs
    bool drop = false;         // requests are recorded, never answered
    bool duplicate = false;    // each answer goes out twice
    bool late = false;         // each answer waits for the next request's, and precedes it
    bool unmatchedId = false;  // answers name another link random (E0)
    int pieces = 1;            // pieces per answer at least (more when one would pass 60000 bytes)
    // By "funcid": its answers to requests for no one security ("stkcode"
    // empty) carry this many rows, the account's rows repeated with codes
    // of their own ("stkcode" 6 digits, "poststr" the row).
    std::map<std::string, int> funcRows;
    // By "funcid": fields left out of every row of its answers.
    std::map<std::string, std::vector<std::string>> funcDroppedFields;
    // By "funcid": fields given this text in every row of its answers
    // (e.g. "nan" or a 20-digit amount), added where a row had none.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> funcFieldTexts;
    // By "funcid": securities ("stkcode") whose requests get an error answer.
    std::map<std::string, std::vector<std::string>> funcRefusedCodes;
    bool errorAnswers = false;  // every answer is an error answer (E9)
  };
  // A request as received; `text` is its body in UTF-8.
  struct Request {
    int connection = 0;
    std::string service, name;
    QByteArray text;
    QByteArray body;  // GBK, as received
    QByteArray ef, f0;
    QJsonObject json;  // the body parsed, empty when it is no JSON object
    int answerBytes = 0, answerPieces = 0;  // of its answer (GBK), 0 when none went
  };
  struct Frame {
    int connection = 0;
    std::chrono::steady_clock::time_point at;  // when it arrived
    gw::Bytes raw;    // as received, enciphered
    gw::Bytes plain;  // deciphered: digest and outer item
    std::vector<gw::Item> items;  // the outer item's items in order
    bool has(unsigned char tag) const { return gw::findItem(items, tag) != nullptr; }
  };
  // What both sides derived on a connection, for checks (never logged).
  struct Secrets {
    gw::Bytes k1, k2, r;
  };
  struct AnswerOptions {
    bool foreignSessionIds = false;
    bool noEb = false;
  };

  // The items of a hello answer as the gateway builds them, concatenated
  // (fuzz seeds); the key agreement is left out.
  static gw::Bytes helloAnswerItems(const GatewayIdentity& identity, const Knobs& knobs);

  explicit GatewayServer(const GatewayIdentity& identity);
  // port 0: an ephemeral port.
  GatewayServer(const GatewayIdentity& identity, Knobs knobs, quint16 port = 0);
  ~GatewayServer();
  GatewayServer(const GatewayServer&) = delete;
  GatewayServer& operator=(const GatewayServer&) = delete;

  quint16 port() const { return listener_.port(); }
  void setKnobs(const Knobs& knobs);
  int connections() const { return accepted_.load(); }
  int readyCount() const;  // hand-shakes completed
  std::vector<Frame> frames() const;
  // Checks of the hello or confirmation that failed, in order.
  std::vector<std::string> failures() const;
  Secrets secrets(int connection) const;
  // Waits until `done` holds (checked whenever a frame or connection comes).
  bool waitFor(const std::function<bool()>& done, int timeoutMs = kEventMs) const;

  std::vector<Request> requests() const;
  GatewayAccount& account() { return account_; }

  // Frames of the gateway on a ready connection. sendAnswer echoes the
  // connection's last request's message base (random bytes before one).
  bool sendPing(int connection);
  bool sendAnswer(int connection, const AnswerOptions& options);
  // One frame of the given items.
  bool sendItems(int connection, const std::vector<gw::Item>& items);

 private:
  struct Connection {
    int index = 0;
    int fd = -1;
    std::mutex mutex;  // all fields below and every write
    enum Phase { Hello, Confirm, Ready } phase = Hello;
    gw::Bytes k1, k2, r;
    uint32_t clientRand = 0, ownRand = 0;
    gw::Bytes sessionIds;  // the client's, 8 bytes
    gw::Point clientA, clientB;
    gw::Bytes lastBase;  // the message base of the last request
    std::vector<std::vector<gw::Item>> held;  // an answer held back (late)
  };

  void acceptLoop();
  void serve(const std::shared_ptr<Connection>& c);
  bool readFrame(Connection& c, Frame& frame);
  bool send(Connection& c, const std::vector<gw::Item>& items);
  gw::Bytes keyBlock(const Connection& c) const;
  std::string caX64() const;
  bool checkHello(Connection& c, const Frame& f);
  bool isClientImage(const gw::Bytes& image) const;
  std::vector<gw::Item> helloAnswer(Connection& c);
  struct Answer;
  static Answer buildAnswer(const gw::Curve& curve, const GatewayIdentity& identity,
                            const Knobs& knobs);
  bool checkConfirmation(Connection& c, const Frame& f);
  void onReadyFrame(Connection& c, const Frame& f);
  void onRequest(const std::shared_ptr<Connection>& c, const Frame& f);
  using Pieces = std::vector<std::vector<gw::Item>>;
  Pieces answerPieces(const Frame& f, Request& r, const Knobs& k);
  void schedule(const std::shared_ptr<Connection>& c, Pieces pieces, int delayMs);
  void answerLoop();
  void record(Frame f);
  void fail(const std::string& what);
  std::shared_ptr<Connection> connection(int index) const;
  Knobs knobs() const;

  GatewayIdentity identity_;
  gw::Curve curve_;
  peer::Listener listener_;
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Knobs knobs_;
  std::vector<Frame> frames_;
  std::vector<std::string> failures_;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::vector<Request> requests_;
  GatewayAccount account_;
  // Answers waiting for their time, by due time.
  struct Pending {
    std::shared_ptr<Connection> connection;
    std::vector<gw::Item> items;
  };
  std::multimap<std::chrono::steady_clock::time_point, Pending> pending_;
  bool stopping_ = false;
  std::list<std::thread> threads_;
  std::thread acceptThread_;
  std::thread answerThread_;
};

}  // namespace orvex::testing
