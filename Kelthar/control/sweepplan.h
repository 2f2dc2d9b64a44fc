#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

// The number of the sweep plan in force. Every command that changes what the sweep covers (the scan
// range, the limits, the clock divider, sweep on/off and only-band, the known ranges, the multi-range
// list and its mode, the channel) advances it when it changes a value. The writes the device loop
// makes within one plan (the next range of a multi-range sweep, the clamp into the limits, the
// converter's step) and those of the transform at fetch (group and point counts, the known ranges'
// places) do not: they would make every block a plan of its own.
//
// The device thread reads it just before it takes a block and keeps it with the samples; a block
// whose number is no longer the one in force was swept under a plan nobody shows any more. So a
// command writes its values first and advances the number after: a block taken under the new number
// is always taken with the new values, and one taken with a new value under the old number is dropped.
class CSweepPlan
{
public:
    uint32_t Number() const { return m_number.load(); }

    // A command on the plan: `write` stores its values and returns whether any of them changed; only
    // then, and only after every value is stored, the number advances. Returns what `write` returned.
    template <typename Write>
    bool Change(Write&& write)
    {
        if (!std::forward<Write>(write)())
            return false;
        Advance();
        return true;
    }

    // Stores `value` in a field the device loop reads without a lock; true when it held another value.
    template <typename T, typename U>
    static bool Store(std::atomic<T>& field, U value)
    {
        const T stored = static_cast<T>(value);
        return field.exchange(stored) != stored;
    }

    // Called at every advance with the new number, before the command returns: what a reader that
    // takes that number finds. For tests.
    void SetAdvanceHook(std::function<void(uint32_t)> hook) { m_advanceHook = std::move(hook); }

private:
    void Advance();

    std::atomic<uint32_t> m_number{1};
    std::function<void(uint32_t)> m_advanceHook;
};
