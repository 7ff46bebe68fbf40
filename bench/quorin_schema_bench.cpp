// Decoding market-data envelopes with their payloads (envelope parse, then
// the payload parsed in place from the envelope's bytes), one message per
// iteration, beside a plain copy of the same bytes.
#include "bench/bench_support.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/ResponseData.pb.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace station::message;

// Builds three serialized envelopes and times a two-step decode of them against a memcpy of the
// same bytes. The builders keep their result in a function-local static, so the bytes are made
// once, before the loop that first needs them, and both benchmarks of a pair get the same string.
// The decode parses the outer message, then parses its data field as the payload type given as
// template argument. The function number is stored in the envelope but not consulted, so the
// caller has to match type and bytes.
std::string envelope(int funcid, const google::protobuf::MessageLite& payload)
{
    ResponseData r;
    r.set_funcid(funcid);
    r.set_data(payload.SerializeAsString());
    return r.SerializeAsString();
}

// A busy stock's snapshot: every figure set, ten levels a side, full queues.
const std::string& snapshotPush()
{
    static const std::string bytes = [] {
        SubHq m;
        m.set_market("SH");
        m.set_stkcode("600000");
        m.set_status(1);
        m.set_time(20240105103015120LL);
        m.set_tickid(18231);
        m.set_tickid_match(18230);
        // Sets the fields by number through reflection to avoid one setter call per figure.
        const auto* d = m.GetDescriptor();
        // Each number from 8 to 40 must exist, because the descriptor returns null for a gap, and
        // a field that is not a double must be a singular int64 to suit SetInt64. Field 8 would
        // get 12.96 as a double or 1063352 as an integer.
        for (int n = 8; n <= 40; ++n) {
            const auto* f = d->FindFieldByNumber(n);
            if (f->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_DOUBLE)
                m.GetReflection()->SetDouble(&m, f, 10.0 + n * 0.37);
            else
                m.GetReflection()->SetInt64(&m, f, 1000000 + n * 7919);
        }
        // Buy prices step down from 10.25 and sell prices up from 10.26, so the book does not
        // cross. The last level has 10.16 with 3900 and 10.35 with 3150.
        for (int level = 0; level < 10; ++level) {
            m.add_buyprices(10.25 - level * 0.01);
            m.add_buyvol(1200 + level * 300);
            m.add_sellprices(10.26 + level * 0.01);
            m.add_sellvol(900 + level * 250);
        }
        // The sizes cycle through 100 to 700 on the buy side and 100 to 500 on the sell side, so
        // the encoded numbers vary in length.
        for (int i = 0; i < 50; ++i) {
            m.add_buyqueue(100 * (i % 7 + 1));
            m.add_sellqueue(100 * (i % 5 + 1));
        }
        m.set_fundprenet(-1.5e6);
        m.set_fundnet(2.5e6);
        return envelope(10001, m);
    }();
    return bytes;
}

const std::string& orderBookPush()
{
    static const std::string bytes = [] {
        PBDeepMarketData m;
        m.set_market("SZ");
        m.set_stkcode("000001");
        // The last level is 11.41 with 20300 on the bid side and 11.60 with 15900 on the ask side.
        for (int level = 0; level < 10; ++level) {
            m.add_bidpriceentry(11.50 - level * 0.01);
            m.add_bidvolentry(5000 + level * 1700);
            m.add_askpriceentry(11.51 + level * 0.01);
            m.add_askvolentry(4200 + level * 1300);
        }
        m.set_amt(8.75e8);
        m.set_vol(76543200);
        m.set_lastprice(11.50);
        m.set_preclose(11.32);
        m.set_open(11.35);
        return envelope(10002, m);
    }();
    return bytes;
}

// A push naming the prices of a 30-stock watch list.
const std::string& lastPricePush()
{
    static const std::string bytes = [] {
        PBLastPrice m;
        // Markets alternate, starting with SH. Codes run from 600000 to 600493 in steps of 17, and
        // prices from 5.00 to 37.77.
        for (int i = 0; i < 30; ++i) {
            auto* e = m.add_entrys();
            e->set_market(i % 2 ? "SZ" : "SH");
            e->set_stkcode(std::to_string(600000 + i * 17));
            e->set_lastprice(5.0 + i * 1.13);
        }
        return envelope(10003, m);
    }();
    return bytes;
}

template <class Payload>
void decode(benchmark::State& state, const std::string& wire)
{
    for (auto _ : state) {
        // Both messages are new in each iteration, so their allocation and release are counted and
        // no memory is reused from the round before.
        ResponseData r;
        Payload payload;
        // The payload is parsed only if the envelope was, straight from the bytes the envelope
        // holds, with no string copied in between.
        const bool ok = r.ParseFromString(wire)
                        && payload.ParseFromArray(r.data().data(), static_cast<int>(r.data().size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(payload);
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the whole envelope, as the copy does, so bytes per second can be compared directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wire.size()));
}

void copy(benchmark::State& state, const std::string& wire)
{
    // Allocated and zeroed before the loop, so the first copy does not pay for fresh memory.
    std::vector<char> buffer(wire.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), wire.data(), wire.size());
        benchmark::DoNotOptimize(buffer.data());
        // Together with the escaped pointer this makes the compiler treat the written bytes as
        // read; without it the repeated copies could be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wire.size()));
}

// The push is built while the arguments are evaluated, before the timed loop starts.
void BM_DecodeSnapshotPush(benchmark::State& s) { decode<SubHq>(s, snapshotPush()); }
void BM_CopySnapshotPush(benchmark::State& s) { copy(s, snapshotPush()); }
void BM_DecodeOrderBookPush(benchmark::State& s) { decode<PBDeepMarketData>(s, orderBookPush()); }
void BM_CopyOrderBookPush(benchmark::State& s) { copy(s, orderBookPush()); }
void BM_DecodeLastPricePush(benchmark::State& s) { decode<PBLastPrice>(s, lastPricePush()); }
void BM_CopyLastPricePush(benchmark::State& s) { copy(s, lastPricePush()); }

BENCHMARK(BM_DecodeSnapshotPush);
BENCHMARK(BM_CopySnapshotPush);
BENCHMARK(BM_DecodeOrderBookPush);
BENCHMARK(BM_CopyOrderBookPush);
BENCHMARK(BM_DecodeLastPricePush);
BENCHMARK(BM_CopyLastPricePush);

}  // namespace

int main(int argc, char** argv)
{
    // Names must match the registered functions exactly; the measured one comes first and its
    // reference second.
    return orvex::bench::runWithRatios(argc, argv,
                                       {{"BM_DecodeSnapshotPush", "BM_CopySnapshotPush"},
                                        {"BM_DecodeOrderBookPush", "BM_CopyOrderBookPush"},
                                        {"BM_DecodeLastPricePush", "BM_CopyLastPricePush"}});
}
