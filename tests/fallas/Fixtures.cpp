#include "tests/fallas/Fixtures.h"

#include "tests/support/Prueba.h"

namespace barrido {

void Sql(const Programa &p, const QString &sql) { prueba::CrearBase(p.base, sql); }

QString SqlEmpresa() {
  return QString("INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, ExportaAFIP, PagaAsignaciones) "
                 "VALUES ('%1', 'ACME SA', 'CALLE 1', 'CIUDAD', -1, 0);\n")
      .arg(kCuit);
}

QString SqlDeclaracion(const QString &periodo, int secuencia) {
  return QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '%2', %3, "
                 "'001900000000');\n")
      .arg(kCuit, periodo)
      .arg(secuencia);
}

QString Cuil(int i) { return QString("20-%1-1").arg(10000000 + i); }

QString SqlNomina(const QString &periodo, int secuencia, int n) {
  QString sql = "BEGIN;\n";
  for (int i = 0; i < n; ++i)
    sql += QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, idTipoDocumento, NroDocumento, "
                   "Nombre, Sexo, FechaAlta, CantidadHoras, Sindicato, CodigodeSituacion, CodigodeCondicion, "
                   "CodigodeActividad, CodigodeModalidad, CodigodeObraSocial, RemuneracionTotal, "
                   "RemuneracionImponible4, RemuneracionImponible5) VALUES ('%1', '%2', %3, '%4', '96', %5, "
                   "'EMPLEADO %6', 'M', '2020-01-01', 1, %7, 1, 1, 49, 8, '104356', %8, %8, %8);\n")
               .arg(kCuit, periodo)
               .arg(secuencia)
               .arg(Cuil(i))
               .arg(10000000 + i)
               .arg(i)
               .arg(i % 2 ? -1 : 0)
               .arg(100000 + 10 * i);
  return sql + "COMMIT;\n";
}

}  // namespace barrido
