// The program as the sweep's tests run it: the user's settings in a
// temporary folder, the short date and the running version as start-up sets
// them, a short wait for locks (a run that leaves a lock is seen at once).
#pragma once

#include "tests/support/Prueba.h"

#include <gtest/gtest.h>
#include <string>

namespace barrido {

class ProgramaEnMarcha : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;
  prueba::CarpetaTemporal config;
};

}  // namespace barrido
