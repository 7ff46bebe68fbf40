/*
 * Lets a test script what the host answers to formula functions, and gives those functions a small
 * environment to run in. The kernel gets a plain function pointer, so dispatch() finds the script
 * through a global that the newest ScriptedHostData sets on construction. It logs the request,
 * then runs the answer stored for its kind.
 */
#include "testing/fake_function_env.h"

#include <cstring>

namespace orvex::testing {

namespace {
ScriptedHostData* g_current = nullptr;

// Steps one day at a time through month ends and leap years: 20240228 plus 2 passes 20240229 and
// gives 20240301.
int addDays(int date, int days)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    for (int i = 0; i < days; ++i) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const int len = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
        if (++d > len) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    return y * 10000 + m * 100 + d;
}
}  // namespace

ScriptedHostData::ScriptedHostData() { g_current = this; }

ScriptedHostData::~ScriptedHostData()
{
    // An older script that dies after a newer one took over must not unhook it.
    if (g_current == this)
        g_current = nullptr;
}

DataIoFunc ScriptedHostData::callback() const { return &ScriptedHostData::dispatch; }

void ScriptedHostData::answerBars(short kind, const std::vector<tag_HISDAT>& bars)
{
    // The lambda keeps its own copy of the bars, so the caller's vector may go away.
    answer(kind, [bars](void* buffer, int count, void*) {
        if (buffer == nullptr || count < 0)
            return static_cast<int>(bars.size());
        const int n = count < static_cast<int>(bars.size()) ? count : static_cast<int>(bars.size());
        // Copies the newest n: of 5 bars with a count of 2, those at 3 and 4.
        std::memcpy(buffer, bars.data() + bars.size() - n, sizeof(tag_HISDAT) * n);
        return n;
    });
}

int ScriptedHostData::requests(short kind) const
{
    int n = 0;
    for (const DataRequest& r : m_log)
        n += r.kind == kind;
    return n;
}

int ScriptedHostData::dispatch(const char* code, short market, short kind, void* buffer, int count,
                               int64_t, int64_t, char adjust, void* extra)
{
    if (g_current == nullptr)
        return 0;
    g_current->m_log.push_back({code ? code : "", market, kind, count, adjust});
    auto it = g_current->m_answers.find(kind);
    return it == g_current->m_answers.end() ? 0 : it->second(buffer, count, extra);
}

// nDataNum leaves out the reserve at the end of bars. pHisDat points into that vector, so it must
// not be resized afterwards.
FakeCalcEnv::FakeCalcEnv(int count, const char* code, short market) : bars(count + kCalcReserve)
{
    env.nDataNum = count;
    env.pHisDat = bars.data();
    env.bWholeCalc = 1;
    env.nSetCode = market;
    env.nPeriod = kPeriodDay;
    std::strncpy(env.szCode, code, sizeof env.szCode - 1);
}

void FakeCalcEnv::dailyBars(int date)
{
    for (int i = 0; i < env.nDataNum; ++i)
        bars[i].llTime = static_cast<int64_t>(addDays(date, i)) * 1000000000LL;
}

}  // namespace orvex::testing
