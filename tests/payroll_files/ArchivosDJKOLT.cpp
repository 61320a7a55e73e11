/*
 * Builds the fund's payroll test files byte by byte. Each employee or family member becomes a
 * fixed-width line of blanks, and every field is written at its 1-based column. The .007 line is
 * 212 bytes and the .008 line is 222 bytes; they share columns 1 to 167 and differ only in the
 * width of the five amounts. The same employee also gives a 33-field row for the .csv file. Lines
 * are joined with an end after each one, and `Escribir` writes the result or throws.
 */
#include "ArchivosDJKOLT.h"

#include <QFile>
#include <stdexcept>

namespace prueba {

// Expects a two-digit prefix and an eight-digit document, so that `diez` holds ten digits.
// Example: "20" and "22222222" weigh to 74, and 74 % 11 = 8, so the check digit is 11 - 8 = 3,
// giving "20222222223".
QByteArray CuilValido(const QByteArray &prefijo, const QByteArray &documento) {
  const QByteArray diez = prefijo + documento;
  static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int suma = 0;
  for (int i = 0; i < 10; ++i) suma += (diez[i] - '0') * pesos[i];
  int digito = 11 - suma % 11;
  // A remainder of 0 would give 11, which is written as 0.
  if (digito == 11) digito = 0;
  // A remainder of 1 would give 10, which no single digit can hold, so such a prefix and document
  // pair has no valid CUIL.
  if (digito == 10) throw std::invalid_argument("no check digit for " + diez.toStdString());
  return diez + char('0' + digito);
}

QString ConGuiones(const QByteArray &c) {
  // Example: "20222222223" becomes "20-22222222-3".
  return QString::fromLatin1(c.left(2) + '-' + c.mid(2, 8) + '-' + c.mid(10, 1));
}

namespace {

// Puts `valor` at 1-based `inicio` in a field `ancho` wide: texts from the
// left, cut to the width.
void Poner(QByteArray &l, int inicio, int ancho, const QByteArray &valor) {
  // Cutting first and then padding keeps exactly `ancho` bytes, so replacing that span never
  // changes the line's length.
  const QByteArray v = valor.left(ancho).leftJustified(ancho, ' ');
  l.replace(inicio - 1, ancho, v);
}
// Amounts are right-aligned.
void Monto(QByteArray &l, int inicio, int ancho, const QByteArray &valor) {
  // Example: "1000.00" in a width of 9 becomes "  1000.00"; a value longer than the width loses
  // its rightmost bytes.
  l.replace(inicio - 1, ancho, valor.left(ancho).rightJustified(ancho, ' '));
}

// Fills columns 1 to 167, with the fixed "0" at column 12. The amounts of both formats start at
// 168, right after `actividad` (164 to 167).
QByteArray Comun(const Empleado &e, int largo) {
  QByteArray l(largo, ' ');
  Poner(l, 1, 11, e.cuil);
  Poner(l, 12, 1, "0");
  Poner(l, 13, 2, e.tipoDoc);
  Poner(l, 15, 8, e.nroDoc);
  Poner(l, 23, 30, e.nombre);
  Poner(l, 53, 1, e.sexo);
  Poner(l, 54, 1, e.estadoCivil);
  Poner(l, 55, 8, e.fechaNac);
  Poner(l, 63, 3, e.nacional);
  Poner(l, 66, 20, e.domicilio);
  Poner(l, 86, 5, e.nroPta);
  Poner(l, 91, 4, e.piso);
  Poner(l, 95, 4, e.depto);
  Poner(l, 99, 20, e.localidad);
  Poner(l, 119, 10, e.codPostal);
  Poner(l, 129, 8, e.fechaAlta);
  Poner(l, 137, 8, e.fechaBaja);
  Poner(l, 145, 1, e.motivo);
  Poner(l, 146, 2, e.hijos);
  Poner(l, 148, 2, e.adherentes);
  Poner(l, 150, 1, e.conyuge);
  Poner(l, 151, 3, e.tipoContra);
  Poner(l, 154, 1, e.horas);
  Poner(l, 155, 1, e.sindicato);
  Poner(l, 156, 6, e.obraSocial);
  Poner(l, 162, 2, e.situacion);
  Poner(l, 164, 4, e.actividad);
  return l;
}

}  // namespace

QByteArray Linea007(const Empleado &e) {
  // The five 9-wide amounts run from 168 to 212, which is the whole line.
  QByteArray l = Comun(e, 212);
  Monto(l, 168, 9, e.remuTotal);
  Monto(l, 177, 9, e.remuZur);
  Monto(l, 186, 9, e.remuOs);
  Monto(l, 195, 9, e.adicOs);
  Monto(l, 204, 9, e.remu5);
  return l;
}

QByteArray Linea008(const Empleado &e) {
  // The five 11-wide amounts run from 168 to 222.
  QByteArray l = Comun(e, 222);
  Monto(l, 168, 11, e.remuTotal);
  Monto(l, 179, 11, e.remuZur);
  Monto(l, 190, 11, e.remuOs);
  Monto(l, 201, 11, e.adicOs);
  Monto(l, 212, 11, e.remu5);
  return l;
}

QByteArray Linea007(const Familiar &f) {
  QByteArray l(212, ' ');
  Poner(l, 1, 11, f.cuilTitular);
  // Index 11 is column 12, where the employee line holds "0". Columns 66 to 128 and 137 onwards
  // stay blank.
  l[11] = f.parentesco;
  Poner(l, 13, 2, f.tipoDoc);
  Poner(l, 15, 8, f.nroDoc);
  Poner(l, 23, 30, f.nombre);
  Poner(l, 53, 1, f.sexo);
  Poner(l, 54, 1, f.estadoCivil);
  Poner(l, 55, 8, f.fechaNac);
  Poner(l, 63, 3, f.nacional);
  Poner(l, 129, 8, f.fechaAlta);
  return l;
}

QList<QByteArray> CamposCsv(const Empleado &e) {
  // Turns DDMMYYYY into DD/MM/YYYY, e.g. "01021980" becomes "01/02/1980".
  auto fecha = [](const QByteArray &f) -> QByteArray { return f.left(2) + '/' + f.mid(2, 2) + '/' + f.mid(4); };
  // The fixed phone "4444-5555" is the 16th field. `motivo` is trimmed, so its default " " becomes
  // empty.
  return {e.cuil,       "0",          e.tipoDoc,    e.nroDoc,     e.nombre,
          e.sexo,       e.estadoCivil, fecha(e.fechaNac), e.nacional, e.domicilio,
          e.nroPta,     e.piso,       e.depto,      e.localidad,  e.codPostal,
          "4444-5555",  fecha(e.fechaAlta), fecha(e.fechaBaja), e.motivo.trimmed(), e.hijos,
          e.adherentes, e.conyuge,    e.tipoContra, e.horas,      e.sindicato,
          e.obraSocial, e.situacion,  e.actividad,  e.remuTotal,  e.remuZur,
          e.remuOs,     e.adicOs,     e.remu5};
}

// Fields are joined as they are, with no quoting.
QByteArray FilaCsv(const QList<QByteArray> &campos) { return campos.join(';'); }

// Every line gets `fin`, the last one too; an empty list gives empty bytes.
QByteArray Unir(const QList<QByteArray> &lineas, const QByteArray &fin) {
  QByteArray b;
  for (const QByteArray &l : lineas) b += l + fin;
  return b;
}

void Escribir(const QString &ruta, const QByteArray &bytes) {
  QFile f(ruta);
  // Throws both when the file cannot be opened and when fewer bytes were written than given.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + ruta.toStdString());
}

}  // namespace prueba
