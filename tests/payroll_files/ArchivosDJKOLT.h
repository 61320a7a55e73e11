// Fund payroll files for the tests, written byte by byte: each field at its
// position in a Windows-1252 line, as the fund's program lays them out.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <ostream>

namespace prueba {

// A CUIL of eleven digits with the right check digit for "PP" and eight
// digits.
QByteArray CuilValido(const QByteArray &prefijo, const QByteArray &documento);
// The same eleven digits as NN-NNNNNNNN-N.
QString ConGuiones(const QByteArray &cuil);

// The fields of an employee line, as bytes of the file.
struct Empleado {
  QByteArray cuil = CuilValido("20", "22222222");
  QByteArray tipoDoc = "DU";
  QByteArray nroDoc = "22222222";
  QByteArray nombre = "PEREZ JUAN";
  QByteArray sexo = "M";
  QByteArray estadoCivil = "1";
  QByteArray fechaNac = "01021980";
  QByteArray nacional = "012";
  QByteArray domicilio = "SAN MARTIN";
  QByteArray nroPta = "123";
  QByteArray piso = "1";
  QByteArray depto = "A";
  QByteArray localidad = "ROSARIO";
  QByteArray codPostal = "2000";
  QByteArray fechaAlta = "01012020";
  QByteArray fechaBaja = "00000000";
  QByteArray motivo = " ";
  QByteArray hijos = "02";
  QByteArray adherentes = "01";
  QByteArray conyuge = "S";
  QByteArray tipoContra = "008";
  QByteArray horas = "8";
  QByteArray sindicato = "S";
  QByteArray obraSocial = "104356";
  QByteArray situacion = "01";
  QByteArray actividad = "1149";
  QByteArray remuTotal = "1000.00";
  QByteArray remuZur = "1000.00";
  QByteArray remuOs = "1000.00";
  QByteArray adicOs = "0";
  QByteArray remu5 = "0";
};

// A family-member line of a .007 file.
struct Familiar {
  QByteArray cuilTitular = CuilValido("20", "22222222");
  char parentesco = '3';
  QByteArray tipoDoc = "DU";
  QByteArray nroDoc = "44444444";
  QByteArray nombre = "PEREZ ANA";
  QByteArray sexo = "F";
  QByteArray estadoCivil = "0";
  QByteArray fechaNac = "05052010";
  QByteArray nacional = "012";
  QByteArray fechaAlta = "01012020";
};

// A line without its end: 212 bytes (.007) or 222 (.008).
QByteArray Linea007(const Empleado &e);
QByteArray Linea008(const Empleado &e);
QByteArray Linea007(const Familiar &f);
// The 33 fields of a .csv employee row.
QList<QByteArray> CamposCsv(const Empleado &e);
QByteArray FilaCsv(const QList<QByteArray> &campos);
inline constexpr const char *kCabeceraCsv = "CUIL;TIPO;TIPODOC;NRODOC;NOMBRE";

// Joins the lines with CRLF (the last one too) and writes the file.
QByteArray Unir(const QList<QByteArray> &lineas, const QByteArray &fin = "\r\n");
void Escribir(const QString &ruta, const QByteArray &bytes);

}  // namespace prueba
