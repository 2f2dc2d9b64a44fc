#include "sweepplan.h"

void CSweepPlan::Advance()
{
    uint32_t number = ++m_number;
    // 0 is never a plan: a mark of 0 is one no block was taken under.
    if (number == 0)
        number = ++m_number;
    if (m_advanceHook)
        m_advanceHook(number);
}
