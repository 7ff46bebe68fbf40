/*
 * Gives the program one QObject through which it starts, connects and watches a quote context.
 * Calls are passed on to the context or its quote link, and signals of the context and the
 * communicator are re-emitted as the facade's own. Initialize comes first, since it binds the
 * configuration store that CSystemConfig reads; UnInitialize releases that binding.
 */
#include "quote/facade/host/orvex_connection.h"

#include "quote/comm/quote_comm.h"
#include "quote/facade/system_config.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

COrvexConnection& COrvexConnection::Instance() {
  static COrvexConnection facade(COrvexGlobal::Instance());
  return facade;
}

COrvexConnection::COrvexConnection(COrvexGlobal& context) : QObject(nullptr), context_(context) {
  relay();
}

COrvexConnection::~COrvexConnection() = default;

void COrvexConnection::relay() {
  connect(&context_, &COrvexGlobal::userStoreSetAside, this, &COrvexConnection::userStoreSetAside);
  // Runs once, from the constructor. If the link has no communicator by then, only
  // userStoreSetAside is relayed.
  CQuoteComm* comm = context_.quoteLink().communicator();
  if (!comm)
    return;
  connect(comm, &CQuoteComm::connected, this, &COrvexConnection::connected);
  connect(comm, &CQuoteComm::disconnected, this, &COrvexConnection::disconnected);
  connect(comm, &CQuoteComm::initializeProgress, this, &COrvexConnection::initializeProgress);
  connect(comm, &CQuoteComm::complete, this, &COrvexConnection::complete);
  connect(comm, &CQuoteComm::sourceTypeChanged, this, &COrvexConnection::quoteTypeChanged);
  connect(comm, &CQuoteComm::pushServerStateUpdate, this, &COrvexConnection::pushServerStateUpdate);
}

// The program reads its configuration through CSystemConfig facades, which
// reach the store of the context this facade brought up.
bool COrvexConnection::Initialize(EncryptionFunc hook) {
  // Bound before the context starts, so that code run during the start can already read its
  // configuration.
  CSystemConfig::bindStore(&context_.config());
  return context_.Initialize(hook);
}

QString COrvexConnection::errorMsg() const { return context_.errorMsg(); }

bool COrvexConnection::Connect(QString auth, int level) { return context_.Connect(auth, level); }

bool COrvexConnection::Disconnect() { return context_.Disconnect(); }

bool COrvexConnection::UnInitialize() {
  const bool done = context_.UnInitialize();
  // Unbound only after the context has shut down, so the configuration stays reachable until then,
  // and unbound even when the shutdown reports failure.
  CSystemConfig::bindStore(nullptr);
  return done;
}

bool COrvexConnection::IsConnected() const {
  const CQuoteComm* comm = context_.quoteLink().communicator();
  return comm && comm->IsConnected();
}

bool COrvexConnection::IsPushConnected() const {
  const CQuoteComm* comm = context_.quoteLink().communicator();
  return comm && comm->IsPushConnected();
}

bool COrvexConnection::IsPushDegraded() const {
  const CQuoteComm* comm = context_.quoteLink().communicator();
  // Degraded push is reported only while the quote connection itself is up; without a connection
  // the answer is false.
  return comm && comm->IsConnected() && comm->IsPushDegraded();
}

QuoteServerInfo COrvexConnection::GetConnectionInfo() const {
  const CQuoteComm* comm = context_.quoteLink().communicator();
  return comm ? comm->GetConnectionInfo() : QuoteServerInfo();
}

bool COrvexConnection::addToOptional(const tagCodeWithMultiNames& stock) {
  // The 1 is the number of records passed: the address of a single stock serves as an array of
  // one.
  return context_.quoteLink().AddZXG(&stock, 1, kWatchList);
}

bool COrvexConnection::delFromOptional(const tagCodeWithMultiNames& stock) {
  return context_.quoteLink().DeleteZXG(stock.nkey, kWatchList);
}

bool COrvexConnection::isOptional(const tagCodeWithMultiNames& stock) {
  return context_.quoteLink().IsInZXG(stock.nkey, kWatchList);
}

QVector<tagCodeWithMultiNames> COrvexConnection::getAllOptional() const {
  QVector<tagCodeWithMultiNames> stocks;
  context_.quoteLink().GetZXG(kWatchList, stocks);
  return stocks;
}

}  // namespace Orvex
