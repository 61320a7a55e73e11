// The program as the sweep's tests run it: the user's settings in a
// temporary folder, the program's temporary folder in memory, the short date
// and the running version as start-up sets them, a short wait for locks (a
// run that leaves a lock is seen at once).
#pragma once

#include "tests/support/Prueba.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace barrido {

// Where the sweep's folders go: the system's memory file system when there
// is one (the real syncs of the runs' copies, work files and archives cost
// nothing there), else the temporary folder.
QString CarpetaRapida();

class ProgramaEnMarcha : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;
  prueba::CarpetaTemporal config;
  QTemporaryDir temporal{CarpetaRapida() + "/barrido-temp-XXXXXX"};

 private:
  QByteArray temporalAntes_;
};

}  // namespace barrido
