#pragma once
// What single-bar runs on a thread slid a window's sums to: the sums at the
// bar before their own, with the values they cover. The next run over the
// same values (its last bar updated, or bars appended) slides on from them
// instead of from where its stretch begins. The values are compared, never
// assumed, so the sums are what sliding from there gives, bit for bit.

#include <cstring>
#include <vector>

namespace Tarvo {

template <class State>
class SlidMemo {
public:
    struct Kept {
        int m = 0, c = -1, last = -1;  // window length, first bar slid to, bar the sums are at (from c - m + 1)
        State state{};
        std::vector<double> seen;  // the values from c - m + 1 to last
    };

    // Kept sums of windows of m from bar c whose values from[0 .. last]
    // are unchanged, last before own; null when none.
    Kept* find(int m, int c, const double* from, int own)
    {
        for (Kept& k : m_kept) {
            if (k.m == m && k.c == c && k.last < own && !k.seen.empty() &&
                std::memcmp(k.seen.data(), from, sizeof(double) * k.seen.size()) == 0)
                return &k;
        }
        return nullptr;
    }

    // The sums at bar last (from c - m + 1), over from[0 .. last]; found,
    // what find gave for this run (its values then only grow).
    void keep(int m, int c, const double* from, int last, const State& state, Kept* found)
    {
        if (last + 1 > kLongestKept)
            return;
        Kept* k = found;
        if (k) {
            k->seen.insert(k->seen.end(), from + k->seen.size(), from + last + 1);
        } else {
            k = &m_kept[m_next];
            m_next = (m_next + 1) % kKept;
            k->seen.assign(from, from + last + 1);
        }
        k->m = m;
        k->c = c;
        k->last = last;
        k->state = state;
    }

private:
    static constexpr int kKept = 2;                // series a thread goes back and forth between
    static constexpr int kLongestKept = 1 << 16;  // values kept at most
    Kept m_kept[kKept];
    int m_next = 0;
};

// The memo of one statistic (Tag) on this thread.
template <class State, class Tag>
SlidMemo<State>& slidMemo()
{
    static thread_local SlidMemo<State> memo;
    return memo;
}

}  // namespace Tarvo
