// The injectable clock behind GetSystemTime, GetLocalTime, GetSystemTimeAsFileTime, GetTickCount(64) and
// Sleep. WaitForSingleObject time-outs always use the real clock.
#pragma once

#include <cstdint>

namespace winplat {

// Switches to a fake clock at the given UTC time (ms since 1970-01-01). The tick count then starts at
// 1,000,000 ms and moves with the fake time. Sleep advances the fake time instead of sleeping.
void SetClockForTests(int64_t utcMsSinceEpoch);
void AdvanceClockForTests(int64_t ms);
void ResetClockForTests();  // back to the real clock
bool IsClockFakeForTests();

}  // namespace winplat
