// Shared pieces of the voucher tests: a declaration copy as the voucher form
// receives it, and a fixture over a fresh copy of the program's database
// served by the program's data server.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Reporte.h"
#include "tests/support/Prueba.h"

#include <QList>
#include <memory>

#include <QVariant>
#include <gtest/gtest.h>

class FrmGenerarBoletas;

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

// A report viewer the program opened, as the test saw it while it was shown.
struct VisorCapturado {
  rpt::Reporte Reporte;  // kept: the report can still be drawn afterwards
  QString Archivo;
  int Zoom = 0;
  int MensajesAntes = 0;  // messages shown before this viewer opened
  QString Formula(int n) const { return Reporte.Formula(n); }
  QVariant Valor(const QString &campo) const { return Reporte.Valor(0, campo); }
};
// Answers the next `n` modal dialogs as report viewers: each is recorded in
// the returned list and closed.
std::shared_ptr<QList<VisorCapturado>> CapturarVisores(int n = 6);

// The voucher form opened over `decla` for the company kAcme ("ACME S.A.",
// position 2 of the list), shown and active.
std::unique_ptr<FrmGenerarBoletas> AbrirFormulario(const db::Recordset &decla);
// Adds the company kAcme to the database.
void AgregarAcme(const QString &base);

// BaseBoletas with the company kAcme and room for the voucher form.
class FormularioBoletas : public BaseBoletas {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<FrmGenerarBoletas> f;
};

// An inspection record of kAcme: number 123 of 01/02/2023, capital 100,
// interest 20, total 120.
db::Recordset ActaDePrueba();

}  // namespace boletas_prueba
