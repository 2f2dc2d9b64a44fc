#include "sweepplan.h"

void CSweepPlan::Advance()
{
    // 0 is never a plan: a mark of 0 is one no block was taken under.
    if (++m_number == 0)
        ++m_number;
}
