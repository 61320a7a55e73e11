/*
 * Gathers small helpers used across the program: the temporary folder, a test that a file can be
 * opened, in-memory recordset copies built field by field, a CUIT check-digit test, date checks
 * for imported values and a relay for status text. The only state is the status receiver, which
 * InstalarReceptorEstado sets and MostrarEstado reads; until it is set, status text is dropped.
 */
#include "Library.h"

#include "platform/archivos/Archivos.h"
#include "platform/valores/Fechas.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace db;

QString DirectorioTemporal() {
  const QString temp = qEnvironmentVariable("temp");
  if (!temp.trimmed().isEmpty()) {
    const QFileInfo fi(temp);
    // The variable's folder is canonicalized, so links resolve; a blank or non-folder value falls
    // back to Qt's temporary path.
    if (fi.isDir()) return QDir::cleanPath(fi.canonicalFilePath());
  }
  return QDir::cleanPath(QDir::tempPath());
}

bool ExisteArchivo(const QString &ruta) {
  // A negative descriptor means the open failed; a successful one is closed at once so the test
  // leaves no descriptor open.
  const int fd = archivos::AbrirArchivoComun(ruta);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

double ValorDeSuma(const Recordset &rs) {
  // A closed recordset or one with no current row yields 0 without reading Value(0).
  if (rs.State() != adStateOpen || rs.Eof()) return 0;
  const QVariant v = rs.Value(0);
  return SinValor(v) ? 0 : v.toDouble();
}

Recordset CopiarDosCampos(Recordset origen, const QString &primero, const QString &segundo) {
  Recordset r;
  // Both indexes are checked before any field is appended, so a missing name throws before a
  // partial copy exists.
  const int ia = origen.FieldIndex(primero), ib = origen.FieldIndex(segundo);
  if (ia < 0) throw DbError("No existe el campo '" + primero + "'.");
  if (ib < 0) throw DbError("No existe el campo '" + segundo + "'.");
  r.AppendField(origen.FieldDef(ia).Name, origen.FieldDef(ia).Type, origen.FieldDef(ia).DefinedSize);
  r.AppendField(origen.FieldDef(ib).Name, origen.FieldDef(ib).Type, origen.FieldDef(ib).DefinedSize);
  const long n = origen.RecordCount();
  // Rewinds only when rows exist; the loop then adds exactly RecordCount rows, one per source row,
  // and UpdateBatch commits them together.
  if (n > 0) origen.MoveFirst();
  r.Open();
  for (long i = 0; i < n; ++i) {
    r.AddNew();
    r.SetValue(0, origen.Value(ia));
    r.SetValue(1, origen.Value(ib));
    r.Update();
    origen.MoveNext();
  }
  r.UpdateBatch(adAffectAll);
  if (r.RecordCount() > 0) r.MoveFirst();
  return r;
}

Recordset CopiarRegistro(const Recordset &origen, quint8 n) {
  // An n of 0 takes every field, capped at 255; with 5 fields, n = 3 copies fields 0 to 2, while n
  // = 6 throws.
  const int total = n == 0 ? std::min(origen.FieldCount(), 255) : n;
  if (total > origen.FieldCount())
    throw DbError(QString("No existe el campo número %1.").arg(origen.FieldCount()));
  Recordset r;
  for (int i = 0; i < total; ++i) {
    const CampoDef &c = origen.FieldDef(i);
    r.AppendField(c.Name, c.Type, c.DefinedSize);
  }
  r.Open();
  r.AddNew();
  for (int i = 0; i < total; ++i) r.SetValue(i, origen.Value(i));
  r.Update();
  r.UpdateBatch(adAffectAll);
  r.MoveFirst();
  return r;
}

bool VerificarDigitoCuit(const QVariant &valor) {
  if (SinValor(valor)) return false;
  // "NN-NNNNNNNN-N", ASCII digits.
  const QString t = valor.toString();
  if (t.size() != 13) return false;
  int d[11];
  // k counts only digit positions, so d receives the 11 digits while positions 2 and 11 must be
  // hyphens.
  for (int i = 0, k = 0; i < 13; ++i) {
    const char16_t c = t[i].unicode();
    if (i == 2 || i == 11) {
      if (c != u'-') return false;
    } else if (c < u'0' || c > u'9') {
      return false;
    } else {
      d[k++] = c - u'0';
    }
  }
  // A two-digit prefix from 00 to 09 is refused.
  if (d[0] * 10 + d[1] < 10) return false;
  static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int suma = 0;
  for (int i = 0; i < 10; ++i) suma += d[i] * pesos[i];
  const int resto = suma % 11;
  // A remainder of 0 expects 0, otherwise 11 minus it; a remainder of 1 expects 10, which no
  // single digit matches, so such a value is refused.
  const int esperado = resto == 0 ? 0 : 11 - resto;
  return d[10] == esperado;
}

QString ValidarFecha(const QVariant &valor) {
  if (SinValor(valor)) return kFechaVacia;
  // A date value reads as itself and answers as the program writes dates.
  const int tipo = valor.metaType().id();
  if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime) {
    const QDate d = fechas::ComoFecha(valor);
    // Only years 1901 to 2999 pass; an invalid date or one outside them gives the empty date.
    if (!d.isValid() || d.year() <= 1900 || d.year() >= 3000) return kFechaVacia;
    return fechas::EscribirDiaMesAnio(d);
  }
  const QString t = valor.toString();
  const QDate d = fechas::LeerDiaMesAnio(t);
  if (!d.isValid()) return kFechaVacia;
  // Text input is returned as given, not reformatted, once it parses within range.
  if (d.year() > 1900 && d.year() < 3000) return t;
  return kFechaVacia;
}

static std::function<void(const QString &)> &Receptor() {
  // Empty until InstalarReceptorEstado runs; the function-local static is built on first use.
  static std::function<void(const QString &)> r;
  return r;
}

void MostrarEstado(const QString &texto) {
  if (Receptor()) Receptor()(texto);
}

void InstalarReceptorEstado(std::function<void(const QString &)> receptor) {
  Receptor() = std::move(receptor);
}
