// The declarations tests' fixture: a fresh copy of the program's database
// served by the program's data server, the running version stamp and the
// short-date format as start-up leaves them.
#pragma once

#include "tests/support/Prueba.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

class FrmDeclaracionJurada;

namespace prueba {

inline constexpr const char *kVersion = "001900000000";
inline constexpr const char *kEjemplo = "30-10000001-2";
inline constexpr const char *kAcme = "30-71234567-1";
inline constexpr const char *kEspecial = "30-70418263-1";
// A company some tests add beside the fixture's.
inline constexpr const char *kZeta = "30-50000000-3";

class BaseDJ : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs SQL on the database directly (the fixture's rows).
  void Sql(const QString &sql);
  // A new declarations form, shown and active (the messages recorded so far
  // are forgotten); a failure when it does not become active.
  ::testing::AssertionResult AbrirFormulario(std::unique_ptr<FrmDeclaracionJurada> &f);
  // The first value of a query, or an invalid value when it has no row.
  QVariant EnBase(const QString &sql);
  // An employee row: the key and the listed columns.
  QString Empleado(const QString &cuit, const QString &periodo, int secuencia, const QString &cuil,
                   const QString &columnas = QString(), const QString &valores = QString());

  CarpetaPrograma carpeta;
  CarpetaTemporal config;
  QString base;
};

}  // namespace prueba
