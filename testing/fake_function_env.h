#pragma once
// A scripted host data callback and a small calculation environment for
// tests of formula functions. The callback is a plain function pointer, so
// one script serves the process at a time (install() replaces it).

#include "formula/kernel/calc_environ.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvex::testing {

struct DataRequest {
    std::string code;
    short market = 0;
    short kind = 0;
    int count = 0;
    char adjust = 0;
};

// Answers per request kind (any kind, the plug-in's own requests included);
// kinds without an answer return 0.
class ScriptedHostData {
public:
    using Answer = std::function<int(void* buffer, int count, void* extra)>;

    ScriptedHostData();
    ~ScriptedHostData();

    DataIoFunc callback() const;
    void answer(short kind, Answer a) { m_answers[kind] = std::move(a); }
    // Answers kind with these bars (the newest count of them).
    void answerBars(short kind, const std::vector<tag_HISDAT>& bars);
    const std::vector<DataRequest>& log() const { return m_log; }
    int requests(short kind) const;

private:
    static int dispatch(const char* code, short market, short kind, void* buffer, int count,
                        int64_t from, int64_t to, char adjust, void* extra);
    std::map<short, Answer> m_answers;
    std::vector<DataRequest> m_log;
};

// An environment over owned bars (with the kernel's 300-bar reserve).
struct FakeCalcEnv {
    explicit FakeCalcEnv(int count, const char* code = "600000", short market = 1);
    // Bars one calendar day apart from date (yyyymmdd), time 0.
    void dailyBars(int date);

    ICalcEnviron env;
    std::vector<tag_HISDAT> bars;
};

}  // namespace orvex::testing
