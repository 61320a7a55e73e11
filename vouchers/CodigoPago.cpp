#include "CodigoPago.h"

#include "PeriodosBoletas.h"
#include "platform/db/Ado.h"
#include "core/Library.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"
#include "platform/report/Code128.h"

#include <QDate>
#include <cmath>

namespace boletas {

namespace {

// A field of the record, Null when the record has no such field.
QVariant Campo(const db::Recordset &r, const QString &nombre) {
  return r.FieldIndex(nombre) < 0 ? QVariant() : r.Value(nombre);
}

QString Texto(const QVariant &v) { return db::SinValor(v) ? QString() : v.toString(); }

// The 13-character CUIT without its hyphens: characters 1-2, 4-11 and 13.
QString Cuit(const QVariant &v) {
  const QString c = Texto(v);
  return c.mid(0, 2) + c.mid(3, 8) + c.mid(12, 1);
}

// The year "yyyy" and the month "mm" of a stored period; empty when the text
// is no period.
QString Anio(const QString &periodo) {
  const auto p = valores::Periodo::Leer(periodo);
  return p ? p->TextoAnio() : QString();
}
QString Mes(const QString &periodo) {
  const auto p = valores::Periodo::Leer(periodo);
  return p ? p->TextoMes() : QString();
}

// The last digit of the sequence number (10, 11 and 12 give 0, 1 and 2).
QString DigitoSecuencia(const QVariant &v) {
  const QString t = QString::number(db::SinValor(v) ? 0LL : numeros::EnteroMasCercano(numeros::ANumero(v)));
  return t.right(1);
}

// A date as "ddMMyyyy", the time of day ignored; a missing date is the
// program's empty date.
QString Fecha(const QVariant &v) {
  QDate d = fechas::ComoFecha(v);
  if (!d.isValid()) d = fechas::LeerDiaMesAnioExacto(QString::fromLatin1(kFechaVacia));
  return d.toString("ddMMyyyy");
}

double Centavos(const QVariant &v) { return numeros::RedondearACentavos(numeros::ANumero(v)); }

// The union layout's common head: prefix, amount, CUIT and "9".
QString CabezaGremio(const QVariant &importe, const QVariant &cuit) {
  return QStringLiteral("5062") + FormatoImporte(importe, 9) + Cuit(cuit) + QStringLiteral("9");
}

QString Aportes(const db::Recordset &d) {
  const QString periodo = Texto(Campo(d, "Periodo"));
  const double suma = TotalAportes(periodo, Campo(d, "AporteArt57"), Campo(d, "AporteArt58"),
                                   Campo(d, "AporteArt55"), Campo(d, "AporteEspecial"));
  return CabezaGremio(suma, Campo(d, "CUIT")) + QStringLiteral("01") + Anio(periodo).mid(2) +
         Mes(periodo) + FormatoImporte(Campo(d, "AporteArt57"), 8) +
         FormatoImporte(Campo(d, "AporteArt58"), 8) + FormatoEntero(Campo(d, "PersonalMJ"), 4) +
         FormatoEntero(Campo(d, "PersonalJC"), 4) + FormatoEntero(Campo(d, "PersonalZUR"), 4);
}

QString Actas(const db::Recordset &r) {
  return CabezaGremio(Campo(r, "Deposito"), Campo(r, "Cuit")) + QStringLiteral("03") +
         FormatoEntero(Campo(r, "NroActa"), 7) + Fecha(Campo(r, "FechadelActa")) +
         FormatoImporte(Campo(r, "Capital"), 8) + FormatoImporte(Campo(r, "interes"), 8) +
         QStringLiteral("0");
}

// Year, month and sequence digit of the common record.
QString PeriodoSecuencia(const db::Recordset &r) {
  const QString periodo = Texto(Campo(r, "Periodo"));
  return Anio(periodo) + Mes(periodo) + DigitoSecuencia(Campo(r, "Secuencia"));
}

QString Intereses(const db::Recordset &r) {
  return CabezaGremio(Campo(r, "Deposito"), Campo(r, "Cuit")) + QStringLiteral("02") +
         PeriodoSecuencia(r) + FormatoImporte(Campo(r, "Capital"), 8) +
         FormatoEntero(Campo(r, "Dias"), 3).left(3) + Fecha(Campo(r, "Fechapago")) +
         QStringLiteral("000000");
}

// "E", "E6", "D" and "D2": period, sequence, payment date and zeros.
QString Extraordinario(const db::Recordset &r, const char *concepto) {
  return CabezaGremio(Campo(r, "Deposito"), Campo(r, "Cuit")) + QLatin1String(concepto) +
         PeriodoSecuencia(r) + Fecha(Campo(r, "Fechapago")) + QString(17, QLatin1Char('0'));
}

// The fund's layout: "IO" keeps every digit of the days, "EO" the last three.
QString ObraSocial(const db::Recordset &r, bool intereses) {
  const QString dias = FormatoEntero(Campo(r, "Dias"), 3);
  return QStringLiteral("4718") + FormatoImporte(Campo(r, "Deposito"), 8) + Cuit(Campo(r, "Cuit")) +
         (intereses ? QStringLiteral("3") : QStringLiteral("4")) + PeriodoSecuencia(r) +
         FormatoImporte(Campo(r, "Capital"), 8) + (intereses ? dias : dias.right(3)) +
         Fecha(Campo(r, "Fechapago")) + QStringLiteral("0000000");
}

bool Digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString FormatoImporte(const QVariant &importe, int ancho) {
  const double v = Centavos(importe);
  // "000000000.00": at least nine whole digits and two decimals.
  QString t = numeros::Fijo(std::fabs(v), 2, QLatin1Char('.'));
  const qsizetype enteros = t.size() - 3;
  if (enteros < 9) t.prepend(QString(9 - enteros, QLatin1Char('0')));
  if (v < 0) t.prepend(QLatin1Char('-'));
  t = numeros::NumeroConPunto(t);
  t.remove(t.size() - 3, 1);  // the decimal separator: whole cents remain
  return t.right(ancho);
}

QString FormatoEntero(const QVariant &valor, int ancho) {
  const long long n = db::SinValor(valor) ? 0 : numeros::EnteroMasCercano(numeros::ANumero(valor));
  const QString digitos = QStringLiteral("%1").arg(n < 0 ? -n : n, ancho, 10, QLatin1Char('0'));
  return n < 0 ? QLatin1Char('-') + digitos : digitos;
}

QString DigitoVerificador(const QString &texto) {
  int suma = 0;
  bool tres = true;
  for (qsizetype i = texto.size() - 1; i >= 0; --i, tres = !tres) {
    const int digito = Digito(texto[i]) ? texto[i].unicode() - '0' : 0;
    suma += (tres ? 3 : 1) * digito;
  }
  return QString::number(suma % 10 == 0 ? 0 : 10 - suma % 10);
}

QString ArmarCodigoBarras(const db::Recordset &registro, const QString &tipo) {
  QString codigo;
  if (tipo == QLatin1String("P")) codigo = Aportes(registro);
  else if (tipo == QLatin1String("A")) codigo = Actas(registro);
  else if (tipo == QLatin1String("I")) codigo = Intereses(registro);
  else if (tipo == QLatin1String("IO")) codigo = ObraSocial(registro, true);
  else if (tipo == QLatin1String("E")) codigo = Extraordinario(registro, "06");
  else if (tipo == QLatin1String("E6")) codigo = Extraordinario(registro, "13");
  else if (tipo == QLatin1String("D") || tipo == QLatin1String("D2")) codigo = Extraordinario(registro, "07");
  else if (tipo == QLatin1String("EO")) codigo = ObraSocial(registro, false);
  else return QString();
  return codigo + DigitoVerificador(codigo);
}

QString CodificarCode128(const QString &texto) { return rpt::code128::Codificar(texto); }

}  // namespace boletas
