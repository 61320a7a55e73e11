// Shared pieces of the voucher tests: a declaration copy as the voucher form
// receives it, and a fixture over a fresh copy of the program's database
// served by the program's data server.
#pragma once

#include "platform/db/Recordset.h"
#include "tests/support/Prueba.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace boletas_prueba {

inline const char *const kAcme = "30-71234567-1";

// The amounts of a declaration copy; db::Null() for an empty one.
struct Montos {
  QVariant art57 = 100.0, art58 = 50.0, art55 = 25.0, especial = 10.0, remu = 1000.0;
  QVariant mj = 3, jc = 2, zur = 1;  // staff counts
};

// A one-row declaration copy of the company kAcme (or `cuit`).
db::Recordset Decla(const QString &periodo, int secuencia = 0, const Montos &m = Montos(),
                    const QString &cuit = kAcme);

// A fresh copy of the program's database, served by gSvrDatos() during the
// test; message boxes answered and recorded.
class BaseBoletas : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  prueba::CarpetaPrograma carpeta;
  QString base;
};

}  // namespace boletas_prueba
