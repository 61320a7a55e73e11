// A program folder whose database holds two companies and a roster, for the
// fund payroll-file import; values are read back on a fresh connection.
#pragma once

#include "ArchivosDJKOLT.h"
#include "core/SvrDatos.h"
#include "payroll_files/ImportarNomina.h"
#include "tests/support/Prueba.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace prueba {

// What a fund import gave: its counts, or the kind and the whole message of
// the failure it threw.
struct Importada {
  enum Estado { Finalizado, NoExiste, Lectura, Rechazado, ErrorBase };
  Estado estado = Finalizado;
  QString mensaje;
  int empleados = 0;
  int familiares = 0;
};
Importada Intentar(const std::function<fondo::ResultadoImportacion()> &importar);

inline constexpr const char *kEmpresa = "30-71234567-1";
inline constexpr const char *kEspecial = "30-70418263-1";

class BaseImportacion : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A value stored in the database, read on a fresh connection (Null as an
  // invalid QVariant).
  QVariant EnBase(const QString &sql);
  int Cuenta(const QString &sql) { return EnBase(sql).toInt(); }
  // The CUILs of a declaration's roster, in CUIL order, joined by spaces.
  QString Nomina(const QString &periodo = "2019/09", const QString &cuit = kEmpresa);
  // Runs SQL in the database directly.
  void Sql(const QString &sql);
  QString Archivo(const QByteArray &bytes, const QString &nombre = "DJKOLT.007") {
    const QString ruta = carpeta.archivo(nombre);
    Escribir(ruta, bytes);
    return ruta;
  }

  CarpetaPrograma carpeta;
  QString base;
};

}  // namespace prueba
