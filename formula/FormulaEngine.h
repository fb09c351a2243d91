// Start-up and shut-down of the formula engine's process-wide objects, in the library's load order:
// the global scope GlobalParser, the random seed, the three function tables. Destroyed in reverse.
#pragma once

// Builds the global objects; a second call without shut-down does nothing. The random generator is seeded
// with the current time.
void FormulaEngineStartup();
// Destroys them in reverse order and forgets the cached angle unit (the next start-up reads it again).
// Values whose scope is GlobalParser must not be evaluated afterwards.
void FormulaEngineShutdown();
bool IsFormulaEngineStarted();
