// Fuzzes the transport's read path: each input is one received message,
// dispatched as the reader does (envelope parse, reqid, pending table,
// callbacks). A few requests are filed first, so answers find waiters and
// asynchronous entries too.

#include "marketdata/client/client_impl.h"
#include "marketdata/client/logger.h"
#include "marketdata/schema/ResponseData.pb.h"
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <google/protobuf/stubs/logging.h>

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

namespace {

std::shared_ptr<fmdc::client_impl> transport;
std::size_t delivered = 0;

QByteArray answer(const char* reqid, int funcid, const std::string& data) {
  station::message::ResponseData r;
  r.set_reqid(reqid);
  r.set_funcid(funcid);
  r.set_data(data);
  return QByteArray::fromStdString(r.SerializeAsString());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  google::protobuf::SetLogHandler(nullptr);  // a reqid that is no UTF-8 is logged by the parser
  // The log goes to a throw-away home, at error level only.
  static char home[] = "/tmp/quorin_envelope_fuzz_XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("ORVEX_HOME", home, 1);
  Logger::GetInstance()->SetLogLevel(4);
  orvex::fuzzing::writeSeeds(*argc, *argv,
                             {answer("", 10001, "push"), answer("2", 1, std::string("\0a\0", 3)),
                              answer("3", 2, "sync"), answer("99999999999", 3, ""), QByteArray("\xff\xff", 2)});
  transport = std::make_shared<fmdc::client_impl>();
  transport->init("127.0.0.1:1", 300, 1000, [](int, const char*) {},
                  [](int, int, int, const char* data, unsigned size) { delivered += size ? uint8_t(data[0]) : 0; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two requests are pending for every input: one plain, one with a waiter.
  int32_t ids[2];
  for (int i = 0; i < 2; ++i)
    ids[i] = transport->gen_request_id(i ? std::make_shared<std::promise<std::string>>() : nullptr);
  transport->handle_message(std::string(reinterpret_cast<const char*>(data), size));
  // Answer both, so the table does not grow from input to input.
  for (int32_t id : ids) transport->handle_message(answer(std::to_string(id).c_str(), 1, "").toStdString());
  return 0;
}
