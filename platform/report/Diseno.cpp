/*
 * Turns a report layout into values a renderer can ask for row by row. Datos indexes an open
 * recordset's field names and takes its visible rows. Contexto reads a field or formula for the
 * current row, and Formatear writes it as text. The builders in this file wrap those calls in
 * closures that run only when a page is laid out. A process-wide registry maps lower-cased file
 * names to shared, immutable Definicion objects. Providers add to it through RegistroDeInformes at
 * static initialisation, and it is filled on the first lookup.
 */
#include "Diseno.h"

#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <memory>

namespace rpt {

Datos::Datos(const db::Recordset &rs) {
  // A recordset that is not open leaves the object with no names and no rows, so Filas() is 0 and
  // every Columna() lookup gives -1.
  if (rs.State() != db::adStateOpen) return;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QString nombre = rs.FieldDef(i).Name;
    nombres_ << nombre;
    // Nombres keeps every field, but the index keeps only the first column of a name in any letter
    // case. With fields "Cuit" and "CUIT", Columna("cuit") gives 0.
    if (!indice_.contains(nombre.toLower())) indice_.insert(nombre.toLower(), i);
  }
  filas_ = rs.TomarVisibles();
}

QVariant Contexto::Campo(const QString &nombre) const {
  // A missing Datos gives an invalid QVariant. An unknown name gives column -1, which Valor treats
  // as no such column.
  return datos ? datos->Valor(fila, datos->Columna(nombre)) : QVariant();
}

QString Contexto::Formula(int n) const { return formulas ? formulas->value(n) : QString(); }

// Values with no content return early, so none of the cases below ever sees Null or Empty.
QString Formatear(const QVariant &valor, Formato formato) {
  if (db::SinValor(valor)) return QString();
  switch (formato) {
    case Formato::Texto: {
      const int t = valor.metaType().id();
      // Typed values keep their natural format in a text column: a date field prints as a date, a
      // bool as "Sí"/"No", and a double through numeros::Texto rather than QVariant's own
      // conversion.
      if (t == QMetaType::QDate || t == QMetaType::QDateTime) return Formatear(valor, Formato::Fecha);
      if (t == QMetaType::Bool) return Formatear(valor, Formato::SiNo);
      if (t == QMetaType::Double || t == QMetaType::Float) return numeros::Texto(valor.toDouble());
      return valor.toString();
    }
    case Formato::Entero: {
      // A text is printed rounded only when it is wholly a number.
      bool ok = false;
      double d = 0;
      if (valor.metaType().id() == QMetaType::QString) ok = numeros::LeerNumeroPunto(valor.toString(), &d);
      else d = valor.toDouble(&ok);
      if (!ok) return valor.toString();
      return QString::number(qint64(numeros::RedondearAEntero(d)));
    }
    // Amounts have no fallback: whatever ANumero makes of the value is what is grouped and
    // printed.
    case Formato::Importe: return numeros::ImporteMiles(numeros::ANumero(valor));
    case Formato::Fecha: {
      // A text that is no date is printed as it stands.
      const QDate f = fechas::ComoFecha(valor);
      const int t = valor.metaType().id();
      // A non-date type that does not convert prints as trimmed text. A QDate or QDateTime that is
      // invalid falls to the next line and prints empty.
      if (!f.isValid() && t != QMetaType::QDate && t != QMetaType::QDateTime)
        return valor.toString().trimmed();
      if (!f.isValid() || f == QDate(1901, 1, 1)) return QString();
      return fechas::EscribirDiaMesAnio(f);
    }
    case Formato::SiNo: {
      const int t = valor.metaType().id();
      bool si;
      if (t == QMetaType::Bool) si = valor.toBool();
      else if (t == QMetaType::QString) {
        const QString s = valor.toString().trimmed().toLower();
        // The match is case-insensitive after trimming, so "FALSE", " No " and "0" print "No". Any
        // other text, "N" included, prints "Sí".
        si = !(s.isEmpty() || s == "0" || s == "false" || s == "no" || s == "falso");
      } else si = valor.toDouble() != 0.0;
      return si ? QStringLiteral("Sí") : QStringLiteral("No");
    }
  }
  // This is reached only for a format value outside the enumerators handled above.
  return valor.toString();
}

namespace v {
Valor Fijo(const QString &texto) {
  return [texto](const Contexto &) { return texto; };
}
Valor Formula(int n) {
  return [n](const Contexto &c) { return c.Formula(n); };
}
Valor FormulaImporte(int n) {
  return [n](const Contexto &c) {
    // The function-local statics are built once and shared by every call. "agrupado" accepts
    // dot-grouped thousands with an optional comma decimal, and "simple" accepts plain digits with
    // one decimal mark.
    static const QRegularExpression agrupado(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})+(,\d+)?$)"));
    static const QRegularExpression simple(QStringLiteral(R"(^-?\d+([.,]\d+)?$)"));
    const QString t = c.Formula(n);
    QString s = t.trimmed();
    // Grouping dots are removed before parsing, so "1.500,2" becomes "1500,2". A text that matches
    // neither pattern, such as "12 %", is returned as it came, untrimmed.
    if (agrupado.match(s).hasMatch()) s.remove(QLatin1Char('.'));
    else if (!simple.match(s).hasMatch()) return t;
    double valor = 0;
    return numeros::LeerNumero(s, &valor) ? numeros::ImporteMiles(valor) : t;
  };
}
Valor Campo(const QString &campo, Formato formato) {
  return [campo, formato](const Contexto &c) { return Formatear(c.Campo(campo), formato); };
}
Valor Unir(const QList<Valor> &partes) {
  return [partes](const Contexto &c) {
    QString s;
    // Unset parts are skipped, so a default-constructed Valor in the list adds nothing instead of
    // throwing std::bad_function_call.
    for (const auto &p : partes)
      if (p) s += p(c);
    return s;
  };
}
}  // namespace v

Columna Col(const QString &titulo, const QString &campo, double ancho, Formato formato, bool total) {
  Columna c;
  c.Titulo = titulo;
  c.Ancho = ancho;
  c.formato = formato;
  c.Total = total;
  // Amounts and whole numbers align right, dates and yes/no are centred, and everything else
  // aligns left. Layouts that need another alignment overwrite it afterwards.
  c.Alineacion = (formato == Formato::Importe || formato == Formato::Entero) ? Qt::AlignRight
                 : (formato == Formato::Fecha || formato == Formato::SiNo)   ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
  // The closure returns the raw field value; the column's formato is applied to it later.
  c.dato = [campo](const Contexto &x) { return x.Campo(campo); };
  return c;
}

Columna ColCalc(const QString &titulo, Dato dato, double ancho, Formato formato, bool total) {
  // Going through Col gives a computed column the same default alignment rules; only the value
  // source is replaced.
  Columna c = Col(titulo, QString(), ancho, formato, total);
  c.dato = std::move(dato);
  return c;
}

Linea Lin(const QString &etiqueta, Valor texto, bool destacada) {
  Linea l;
  l.Etiqueta = v::Fijo(etiqueta);
  l.Texto = std::move(texto);
  l.Destacada = destacada;
  return l;
}

// ---- pieces the layouts are built from ------------------------------------------

std::function<bool(const Contexto &)> SoloElMayor(const QStringList &claves, const QString &orden) {
  return [claves, orden](const Contexto &c) {
    // The columns are looked up on every call. If the order field or any key is missing, the row
    // is counted rather than dropped.
    const int columnaOrden = c.datos->Columna(orden);
    QList<int> columnas;
    for (const QString &k : claves) columnas << c.datos->Columna(k);
    if (columnaOrden < 0 || columnas.contains(-1)) return true;
    const Datos &d = *c.datos;
    QStringList propias;
    // Keys are compared as Texto-formatted strings, so a numeric 5 and the text "5" belong to the
    // same key.
    for (int k : columnas) propias << Formatear(d.Valor(c.fila, k), Formato::Texto);
    const auto misma = [&](int otra) {
      for (int i = 0; i < columnas.size(); ++i)
        if (Formatear(d.Valor(otra, columnas[i]), Formato::Texto) != propias[i]) return false;
      return true;
    };
    const double propio = numeros::ANumero(d.Valor(c.fila, columnaOrden));
    for (int f = 0; f < d.Filas(); ++f)
      if (f != c.fila && numeros::ANumero(d.Valor(f, columnaOrden)) > propio && misma(f)) return false;
    return true;
  };
}

Valor ConPrefijo(const QString &prefijo, int n) {
  return [prefijo, n](const Contexto &c) {
    const QString f = c.Formula(n);
    // A formula of only spaces counts as empty; otherwise the untrimmed formula follows the
    // prefix.
    return f.trimmed().isEmpty() ? QString() : prefijo + f;
  };
}

Dato SumaONulo(const QStringList &campos) {
  return [campos](const Contexto &c) -> QVariant {
    double s = 0;
    for (const QString &campo : campos) {
      const QVariant v = c.Campo(campo);
      // One missing term blanks the whole sum instead of printing a partial total.
      if (db::SinValor(v)) return db::Null();
      s += numeros::ANumero(v);
    }
    return s;
  };
}

Valor Formateado(Dato dato, Formato f) {
  return [dato, f](const Contexto &c) { return Formatear(dato(c), f); };
}

Valor FechaImpresion() {
  return [](const Contexto &c) { return fechas::EscribirDiaMesAnio(c.impresion, false); };
}

Linea LinF(Valor etiqueta, Valor texto, bool destacada) {
  Linea l;
  l.Etiqueta = std::move(etiqueta);
  l.Texto = std::move(texto);
  l.Destacada = destacada;
  return l;
}

Bloque Seccion(const QString &titulo, int columnas, const QList<Linea> &lineas) {
  Bloque b;
  b.tipo = Bloque::Seccion;
  b.Titulo = titulo;
  b.Columnas = columnas;
  b.Lineas = lineas;
  return b;
}

Bloque Codigo(Valor texto) {
  Bloque b;
  b.tipo = Bloque::CodigoBarras;
  b.Contenido = std::move(texto);
  return b;
}

Bloque Nota(const QString &texto) {
  Bloque b;
  b.tipo = Bloque::Nota;
  b.Contenido = v::Fijo(texto);
  return b;
}

Bloque Firmas(const QStringList &rotulos) {
  Bloque b;
  b.tipo = Bloque::Firmas;
  b.Rotulos = rotulos;
  return b;
}

Linea ConTasa(const QString &etiqueta, int n, const QString &campo) {
  return LinF(v::Unir({v::Fijo(etiqueta + ' '), v::Formula(n)}), v::Campo(campo, Formato::Importe));
}

// ---- registry ---------------------------------------------------------------------

namespace {
struct Registro {
  QRecursiveMutex mutex;
  bool cargado = false;
  // Entries are shared_ptr to const, so a definition already handed to a caller stays alive after
  // a later registration replaces it.
  QHash<QString, std::shared_ptr<const Definicion>> porNombre;  // lower-case file name
};
Registro &R() {
  // A function-local static is created on first use. That avoids the cross-library static
  // initialisation order problem when RegistroDeInformes objects run at namespace scope.
  static Registro r;
  return r;
}
// The functions that give the subsystems' layouts.
QList<QList<Definicion> (*)()> &Proveedores() {
  static QList<QList<Definicion> (*)()> p;
  return p;
}
// The subsystems' layouts, loaded on first use (with the mutex held), so
// that a later registration under the same name replaces them.
void Cargar(Registro &r) {
  if (r.cargado) return;
  // The flag is set before the providers run. Because the mutex is recursive, a provider that
  // calls back into the registry re-enters without deadlock and sees the registry as loaded,
  // instead of loading again.
  r.cargado = true;
  for (auto disenos : std::as_const(Proveedores()))
    for (const Definicion &d : disenos())
      r.porNombre.insert(d.Archivo.toLower(), std::make_shared<const Definicion>(d));
}
}  // namespace

RegistroDeInformes::RegistroDeInformes(QList<Definicion> (*disenos)()) {
  Registro &r = R();
  QMutexLocker l(&r.mutex);
  // The provider is always remembered. If the registry has already loaded, its layouts are
  // inserted now; otherwise Cargar picks them up on the first lookup.
  Proveedores().append(disenos);
  if (r.cargado)
    for (const Definicion &d : disenos())
      r.porNombre.insert(d.Archivo.toLower(), std::make_shared<const Definicion>(d));
}

std::shared_ptr<const Definicion> BuscarDefinicion(const QString &archivo) {
  Registro &r = R();
  QMutexLocker l(&r.mutex);
  Cargar(r);
  // value() gives a null shared_ptr when no layout has this name.
  return r.porNombre.value(archivo.toLower());
}

QStringList DefinicionesRegistradas() {
  Registro &r = R();
  QMutexLocker l(&r.mutex);
  Cargar(r);
  QStringList s;
  // QHash iteration order is unspecified, so the names are sorted case-insensitively before they
  // are returned.
  for (const auto &d : std::as_const(r.porNombre)) s << d->Archivo;
  s.sort(Qt::CaseInsensitive);
  return s;
}

}  // namespace rpt
