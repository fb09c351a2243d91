// A library started once for the whole test process: `Start` before the first test, `Stop` after the last.
//   const auto* const g_engine = AddEngineEnvironment<FormulaEngineStartup, FormulaEngineShutdown>();
#pragma once

#include <gtest/gtest.h>

template <void (*Start)(), void (*Stop)()>
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }
};

template <void (*Start)(), void (*Stop)()>
testing::Environment* AddEngineEnvironment() {
  return testing::AddGlobalTestEnvironment(new EngineEnvironment<Start, Stop>);
}
