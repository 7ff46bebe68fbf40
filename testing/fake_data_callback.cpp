/*
 * Plays the host's data source for kernel tests. The static entry point packs its arguments into a
 * DataCall and passes it to the one shared instance, which logs it and answers by kind from the
 * bars, minute records or sessions a test has set. A call without a buffer, or with a negative
 * count, asks how many bars there are; other calls fill the buffer and return the number written.
 * The builders at the end make simple bar series to feed it.
 */
#include "testing/fake_data_callback.h"

#include "formula/kernel/quote_time.h"

#include <algorithm>
#include <cstring>

namespace orvex::testing {

FakeDataCallback& FakeDataCallback::instance() {
    static FakeDataCallback fake;
    return fake;
}

int FakeDataCallback::io(const char* code, short market, short kind, void* buffer, int count, int64_t from,
                         int64_t to, char adjust, void* extra) {
    DataCall call{code ? code : "", market, kind, buffer != nullptr, count, from, to, adjust, extra};
    return instance().answer(call, buffer);
}

void FakeDataCallback::reset() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bars.clear();
    m_minutes.clear();
    m_calls.clear();
    m_hasForced = false;
}

void FakeDataCallback::setBars(short market, const std::string& code, short period, std::vector<tag_HISDAT> bars) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bars[Key(market, code, period)] = std::move(bars);
}

void FakeDataCallback::setMinutes(short market, const std::string& code, std::vector<MinuteData> records) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_minutes[{market, code}] = std::move(records);
}

std::vector<DataCall> FakeDataCallback::calls() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

int FakeDataCallback::answer(const DataCall& call, void* buffer) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Logged before the kind is looked at, so requests that find no data show up in calls() too.
    m_calls.push_back(call);
    // count is not consulted here: a buffer must have room for eight shorts, and without one the
    // answer is still 1.
    if (call.kind == kDataKindSessions) {
        if (buffer)
            std::memcpy(buffer, m_sessions.data(), sizeof(short) * 8);
        return 1;
    }
    if (call.kind == kPeriodIntraday) {
        // An unknown key gets an empty entry, so it answers 0 records. The from and to of the call
        // play no part for this kind.
        const auto& records = m_minutes[{call.market, call.code}];
        if (!buffer || call.count < 0)
            return m_hasForced ? m_forced : int(records.size());
        // Handed over as the kernel's bars, as the host does.
        const int n = std::min(call.count, int(records.size()));
        auto* out = static_cast<tag_HISDAT*>(buffer);
        // Takes the newest n, oldest first: with 240 records and a count of 3, records 237, 238
        // and 239 are handed over.
        for (int i = 0; i < n; ++i)
            out[i] = minuteToBar(records[records.size() - size_t(n) + size_t(i)]);
        return n;
    }
    // Works on a copy, since the range filter below erases bars and the scripted ones must survive
    // for the next call.
    std::vector<tag_HISDAT> bars = m_bars[Key(call.market, call.code, call.kind)];
    // Two zeros mean no range. Otherwise whole dates are compared, both ends included, so the time
    // of day in from and to does not matter.
    if (call.from != 0 || call.to != 0) {
        const int first = GetDateFromQuoteTime(call.from), last = GetDateFromQuoteTime(call.to);
        bars.erase(std::remove_if(bars.begin(), bars.end(),
                                  [&](const tag_HISDAT& b) {
                                      const int d = GetDateFromQuoteTime(b.llTime);
                                      return d < first || d > last;
                                  }),
                   bars.end());
    }
    // Comes after the filter, so a count query with a range counts only the bars inside it. A
    // forced answer replaces counts alone; fills still return real bars.
    if (!buffer || call.count < 0)
        return m_hasForced ? m_forced : int(bars.size());
    const int n = std::min(call.count, int(bars.size()));
    if (n > 0)
        std::memcpy(buffer, bars.data() + (bars.size() - size_t(n)), sizeof(tag_HISDAT) * size_t(n));
    return n;
}

std::vector<tag_HISDAT> dailyBars(int date, int n, double first) {
    std::vector<tag_HISDAT> bars;
    for (int i = 0; int(bars.size()) < n; ++i, date = GetForwardDate(date)) {
        const int w = GetWeek(date);
        if (w == 0 || w == 6)
            continue;
        tag_HISDAT b;
        std::memset(&b, 0, sizeof b);
        b.llTime = Date2QuoteTime(date);
        // Priced by bars made so far, not days passed, so a weekend leaves no gap: three bars from
        // a Friday with first 10 close at 10, 11 and 12.
        const double v = first + double(bars.size());
        b.dOpen = b.dHigh = b.dLow = b.dClose = v;
        b.dVolume = 1000 + double(bars.size());
        bars.push_back(b);
    }
    return bars;
}

std::vector<tag_HISDAT> weeklyBars(const std::vector<int>& mondays, double first) {
    std::vector<tag_HISDAT> bars;
    for (int monday : mondays) {
        tag_HISDAT b;
        std::memset(&b, 0, sizeof b);
        b.llTime = Date2QuoteTime(monday);
        b.dOpen = b.dHigh = b.dLow = b.dClose = first + double(bars.size());
        bars.push_back(b);
    }
    return bars;
}

}  // namespace orvex::testing
