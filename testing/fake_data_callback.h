#pragma once
// A scripted data callback for calculation-kernel tests. It answers count
// queries and bar fills from the bars given per (market, code, period),
// oldest first and the newest ones when more exist, filtered by date when a
// range is asked; trading sections (kind 303); the host's 76-byte minute
// records, handed over as bars the way the host converts them (kind 21). Every call is logged. One instance per process, guarded
// by a lock so kernels on several threads may use it.

#include "formula/kernel/calc_environ.h"
#include "formula/kernel/minute_record.h"

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::testing {

struct DataCall {
    std::string code;
    short market = 0;
    short kind = 0;
    bool withBuffer = false;
    int count = 0;
    int64_t from = 0;
    int64_t to = 0;
    char adjust = 0;
    void* extra = nullptr;
};

class FakeDataCallback {
public:
    static FakeDataCallback& instance();
    // The DataIoFunc to register.
    static int io(const char* code, short market, short kind, void* buffer, int count, int64_t from, int64_t to,
                  char adjust, void* extra);

    void reset();
    void setBars(short market, const std::string& code, short period, std::vector<tag_HISDAT> bars);
    void setMinutes(short market, const std::string& code, std::vector<MinuteData> records);
    void setSessions(const std::array<short, 8>& sessions) { m_sessions = sessions; }
    // Every count query answers this instead (e.g. negative).
    void forceCountAnswer(int answer) { m_forced = answer; m_hasForced = true; }
    std::vector<DataCall> calls() const;

private:
    using Key = std::tuple<short, std::string, short>;
    int answer(const DataCall& call, void* buffer);

    mutable std::mutex m_lock;
    std::map<Key, std::vector<tag_HISDAT>> m_bars;
    std::map<std::pair<short, std::string>, std::vector<MinuteData>> m_minutes;
    std::array<short, 8> m_sessions{{570, 690, 780, 900, 900, 900, 900, 900}};
    std::vector<DataCall> m_calls;
    int m_forced = 0;
    bool m_hasForced = false;
};

// n daily bars from date (yyyymmdd) on, skipping weekends; close = first + i.
std::vector<tag_HISDAT> dailyBars(int date, int n, double first = 10);
// One bar per week: each bar dated the Monday of the week of dates[i].
std::vector<tag_HISDAT> weeklyBars(const std::vector<int>& mondays, double first = 100);

}  // namespace orvex::testing
