#include "StateLoadOutcome.h"

namespace
{
// Per thread: instances restored on different threads never see each other's results.
thread_local StateLoadOutcome::Result last = StateLoadOutcome::Result::notReached;
} // namespace

void StateLoadOutcome::record (Result result)
{
    last = result;
}

StateLoadOutcome::Result StateLoadOutcome::take()
{
    const auto result = last;
    last = Result::notReached;
    return result;
}
