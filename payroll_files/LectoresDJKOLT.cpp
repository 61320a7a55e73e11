#include "LectoresDJKOLT.h"

#include "Conversiones.h"
#include "LineasArchivo.h"
#include "platform/valores/Numeros.h"

#include <QFileInfo>
#include <algorithm>
#include <QStringList>

namespace fondo {

namespace {

// Field of a fixed-width line: 1-based start; missing positions are empty.
QString Campo(const QString &linea, int inicio, int ancho) { return linea.mid(inicio - 1, ancho); }
// The same field, not copied: for a field read as a number.
QStringView Vista(const QString &linea, int inicio, int ancho) {
  return QStringView(linea).mid(inicio - 1, ancho);
}

// The same field into `destino`, whose room is kept from one row to the
// next; the text is the one Campo gives.
void Tomar(QString &destino, const QString &linea, int inicio, int ancho) {
  const QStringView v = Vista(linea, inicio, ancho);
  if (v.isEmpty() || !destino.isDetached() || destino.capacity() < v.size()) {
    destino = v.toString();
    return;
  }
  destino.resize(v.size());
  std::copy(v.begin(), v.end(), destino.data());
}

qint32 Inicial(QStringView campo, int linea, const QString &nombre) {
  const auto n = NumeroInicial(campo);
  if (!n) throw ErrorLectura(EnLinea(linea, nombre + QStringLiteral(" no es un número válido.")));
  return *n;
}

// Where the five amounts of a fixed-width employee line are.
struct Importes {
  int remuTotal, remuZur, remuOs, adicOs, remu5, ancho;
};
constexpr Importes k007{168, 177, 186, 195, 204, 9};
constexpr Importes k008{168, 179, 190, 201, 212, 11};

// The five amounts, converted in the order of their messages: the first
// that fails is the one reported, after the row's CUIL.
struct Monto {
  double FilaNominaDJKOLT::*campo;
  QString texto;
};

void ConvertirImportes(FilaNominaDJKOLT &f, const QStringView (&textos)[5]) {
  static const Monto orden[5] = {
      {&FilaNominaDJKOLT::RemuTotal, QStringLiteral(": Remuneración Total no válida")},
      {&FilaNominaDJKOLT::Remuimp_OS,
       QStringLiteral(": Remuneración Imponible Obra Social Total no válida")},
      {&FilaNominaDJKOLT::ImpAdic_OS, QStringLiteral(": Importe Adicional no válida")},
      {&FilaNominaDJKOLT::Remunera5, QStringLiteral(": Remuneración 5 Decreto no válida")},
      {&FilaNominaDJKOLT::RemuneracionZUR, QStringLiteral(": Remuneración ZUR")}};
  for (int i = 0; i < 5; ++i) {
    const auto v = Importe(textos[i]);
    if (!v) throw ErrorLectura(f.Cuiltitu + orden[i].texto);
    f.*(orden[i].campo) = *v;
  }
}

// The end of the refusal of a line of another layout.
QString OtroFormato() {
  return QStringLiteral("el archivo no tiene el formato esperado: compruebe el formato elegido (DJKOLT.007, "
                        "DJKOLT.008 o DJKOLT.csv).");
}

// The line kind, character 12: a digit, or the read ends.
int TipoLinea(const QString &linea, int numero) {
  const QChar c = linea.size() >= 12 ? linea[11] : QChar(' ');
  if (c < '0' || c > '9')
    throw ErrorLectura(EnLinea(numero, QStringLiteral("el carácter 12 (tipo de línea) no es un número; ") +
                                           OtroFormato()));
  return c.unicode() - '0';
}

qint32 Documento(QStringView campo, int numero) {
  const auto n = NumeroEntero(campo);
  if (!n) throw ErrorLectura(EnLinea(numero, QStringLiteral("el número de documento no es un "
                                                            "número entero.")));
  return *n;
}

// The employee row of line `l` into `f`. `completa` false fills only what
// the checks of the line need (its number, the CUIL, the numbers, the
// amounts), with the same messages in the same order; texts and dates are
// not copied.
void EmpleadoFijo(const QString &l, int numero, const Importes &im, bool completa, FilaNominaDJKOLT &f) {
  if (completa) {
    // What a fixed-width line does not give keeps the row's first values;
    // every other field is written below, into the room of the last row.
    static const FilaNominaDJKOLT nueva;
    f.Depto = nueva.Depto;
    f.Monotribut = nueva.Monotribut;
    f.Incapacid = nueva.Incapacid;
  }
  f.linea = numero;
  f.Cuiltitu = ConvertirCuil(Campo(l, 1, 11));
  if (completa) Tomar(f.TipoDoc, l, 13, 2);
  f.NroDoc = Documento(Vista(l, 15, 8), numero);
  if (completa) {
    Tomar(f.Nombre, l, 23, 30);
    Tomar(f.Sexo, l, 53, 1);
    Tomar(f.Estacivil, l, 54, 1);
    f.Fec_Nac = FechaFija(Vista(l, 55, 8));
    Tomar(f.Nacional, l, 63, 3);
    Tomar(f.Domicilio, l, 66, 20);
    Tomar(f.NroPta, l, 86, 5);
    Tomar(f.Piso, l, 91, 4);
    Tomar(f.Localidad, l, 99, 20);
    Tomar(f.Cod_Postal, l, 119, 10);
    f.Telefono = QString(QLatin1String(""));
    f.FecAlta = FechaFija(Vista(l, 129, 8));
    f.FecBaja = FechaFija(Vista(l, 137, 8));
    Tomar(f.Motivo, l, 145, 1);
  }
  f.CantHoras = Inicial(Vista(l, 154, 1), numero, QStringLiteral("La cantidad de horas"));
  if (completa) {
    Tomar(f.Sindicato, l, 155, 1);
    Tomar(f.Conyuje, l, 150, 1);
  }
  f.CantFAMI = Inicial(Vista(l, 146, 2), numero, QStringLiteral("La cantidad de hijos"));
  const qint32 actividad = Inicial(Vista(l, 164, 4), numero, QStringLiteral("El código de actividad"));
  if (completa) {
    f.CodActiv = CodigoActividad(actividad);
    Tomar(f.TipoContra, l, 151, 3);
    Tomar(f.Cod_Os, l, 156, 6);
  }
  f.Adherentes = Inicial(Vista(l, 148, 2), numero, QStringLiteral("La cantidad de adherentes"));
  const QStringView textos[5] = {Vista(l, im.remuTotal, im.ancho), Vista(l, im.remuOs, im.ancho),
                                 Vista(l, im.adicOs, im.ancho), Vista(l, im.remu5, im.ancho),
                                 Vista(l, im.remuZur, im.ancho)};
  ConvertirImportes(f, textos);
  if (completa) Tomar(f.Situacion, l, 162, 2);
}

// ---- DJKOLT.csv ----------------------------------------------------------

// A field taken whole, refused when longer than its staging field.
QString Hasta(const QStringList &c, int i, int largo, int n, const QString &nombre) {
  if (c[i].size() > largo)
    throw ErrorLectura(EnLinea(n, QStringLiteral("%1 tiene más de %2 caracteres: \"%3\".")
                                      .arg(nombre)
                                      .arg(largo)
                                      .arg(c[i])));
  return c[i];
}

qint32 Entero(const QStringList &c, int i, int n, const QString &nombre) {
  const auto v = NumeroEntero(c[i]);
  if (!v)
    throw ErrorLectura(
        EnLinea(n, QStringLiteral("%1 no es un número entero: \"%2\".").arg(nombre, c[i])));
  return *v;
}

QString NumeroTexto(const QStringList &c, int i, int largo, int n, const QString &nombre) {
  const QString t = NumeroComoTexto(Inicial(c[i], n, nombre));
  if (t.size() > largo)
    throw ErrorLectura(EnLinea(n, QStringLiteral("%1 tiene más de %2 dígitos: \"%3\".")
                                      .arg(nombre)
                                      .arg(largo)
                                      .arg(c[i])));
  return t;
}

// Field 1, the row kind: a number, or the read ends. Fields are numbered
// from 0, as the help's table of the layout numbers them.
double TipoFila(const QStringList &c, int n) {
  const auto v = c.size() > 1 && !c[1].trimmed().isEmpty() ? Importe(c[1]) : std::nullopt;
  if (!v)
    throw ErrorLectura(EnLinea(n, QStringLiteral("el campo 1 (tipo de fila) no es un número; ") + OtroFormato()));
  return *v;
}

FilaNominaDJKOLT EmpleadoCsv(const QStringList &c, int n) {
  if (c.size() < 33)
    throw ErrorLectura(EnLinea(n, QStringLiteral("la fila tiene %1 campos y debe tener al menos "
                                                 "33.")
                                      .arg(c.size())));
  FilaNominaDJKOLT f;
  f.linea = n;
  f.Cuiltitu = ConvertirCuil(QString(c[0]).remove('-'));
  f.TipoDoc = c[2].left(2);
  f.NroDoc = Inicial(c[3], n, QStringLiteral("El número de documento"));
  f.Nombre = c[4].left(30);
  f.Sexo = c[5].left(1);
  f.Estacivil = NumeroTexto(c, 6, 2, n, QStringLiteral("El estado civil"));
  f.Fec_Nac = Fecha(c[7]);
  f.Nacional = NumeroTexto(c, 8, 3, n, QStringLiteral("La nacionalidad"));
  f.Domicilio = c[9].left(20);
  f.NroPta = QStringLiteral("0");
  f.Piso = Hasta(c, 11, 4, n, QStringLiteral("El piso"));
  f.Depto = Hasta(c, 12, 4, n, QStringLiteral("El departamento"));
  f.Localidad = c[13].left(20);
  f.Cod_Postal = c[14].left(4);
  f.Telefono = c[15].left(15);
  f.FecAlta = Fecha(c[16]);
  f.FecBaja = Fecha(c[17]);
  f.Motivo = Hasta(c, 18, 4, n, QStringLiteral("El motivo de baja"));
  f.CantHoras = Entero(c, 23, n, QStringLiteral("La cantidad de horas"));
  f.Sindicato = Hasta(c, 24, 1, n, QStringLiteral("El campo sindicato"));
  f.Conyuje = Hasta(c, 21, 1, n, QStringLiteral("El campo cónyuge"));
  f.CantFAMI = Entero(c, 19, n, QStringLiteral("La cantidad de hijos"));
  const QString actividad = SoloDigitos(c[27]) ? c[27].trimmed() : QStringLiteral("0");
  if (actividad.size() > 4)
    throw ErrorLectura(EnLinea(n, QStringLiteral("el código de actividad tiene más de 4 "
                                                 "dígitos: \"%1\".")
                                      .arg(c[27])));
  f.CodActiv = CodigoActividad(numeros::EnteroOCero(actividad));
  f.TipoContra = Hasta(c, 22, 3, n, QStringLiteral("El tipo de contratación"));
  f.Cod_Os = c[25].left(6);
  f.Adherentes = Inicial(c[20], n, QStringLiteral("La cantidad de adherentes"));
  const QStringView textos[5] = {c[28], c[30], c[31], c[32], c[29]};
  ConvertirImportes(f, textos);
  f.Situacion = Hasta(c, 26, 2, n, QStringLiteral("La situación de revista"));
  return f;
}

// `largoLinea`, when given, is the bytes of a full line with its end: the
// set is sized for the file at once instead of growing row by row, up to
// kFilasReservadas rows (a file's size alone never sizes memory: a huge
// file with no line end is refused on its first line).
constexpr qint64 kFilasReservadas = 65536;

template <class Filas, class Lector>
Filas LeerTodo(const QString &ruta, Lector &&lector, qint64 largoLinea = 0) {
  if (!lector.Abrir(ruta)) throw ErrorLectura(QStringLiteral("No existe el archivo ") + ruta);
  Filas filas;
  if (largoLinea > 0)
    filas.reserve(size_t(std::min<qint64>(QFileInfo(ruta).size() / largoLinea + 1, kFilasReservadas)));
  typename Filas::value_type f;
  while (lector.Siguiente(f)) filas.push_back(std::move(f));
  return filas;
}

qint64 LargoLinea(LectorNominaDJKOLT::Formato f) {
  const Importes &im = f == LectorNominaDJKOLT::F008 ? k008 : k007;
  return f == LectorNominaDJKOLT::Csv ? 0 : im.remu5 + im.ancho + 1;
}

}  // namespace

namespace {

// The family member of line `l` of kind `tipo` (not 0) into `f`; false for
// a line without a document number, which is passed over.
bool FamiliarDeLinea(const QString &l, int n, int tipo, FilaFamiliarDJKOLT &f) {
  const QString documento = Campo(l, 15, 8);
  const auto inicial = NumeroInicial(documento);
  if (!inicial || *inicial <= 0) return false;
  f = FilaFamiliarDJKOLT();
  f.linea = n;
  f.Cuiltitu = ConvertirCuil(Campo(l, 1, 11));
  f.Parent = tipo;
  f.TipoDoc = Campo(l, 13, 2);
  f.NroDoc = Documento(documento, n);
  f.Nombre = Campo(l, 23, 30);
  f.Sexo = Campo(l, 53, 1);
  f.Estacivil = NumeroComoTexto(Inicial(Campo(l, 54, 1), n, QStringLiteral("El estado civil")));
  f.Fec_Nac = FechaFija(Campo(l, 55, 8));
  f.Nacional = NumeroComoTexto(Inicial(Campo(l, 63, 3), n, QStringLiteral("La nacionalidad")));
  f.FecAlta = FechaFija(Campo(l, 129, 8));
  return true;
}

}  // namespace

bool LectorNominaDJKOLT::Siguiente(FilaNominaDJKOLT &f, bool completa) {
  int n = 0;
  while (lineas_.Siguiente(linea_, n)) {
    if (formato_ == Csv) {
      // The header is the file's first line, even an empty one (which the
      // line reader passes over): a later line is always a row.
      if (n == 1) continue;
      const QStringList c = linea_.split(';');
      if (c[0].isEmpty()) continue;
      if (TipoFila(c, n) != 0) continue;
      f = EmpleadoCsv(c, n);
      return true;
    }
    const int tipo = TipoLinea(linea_, n);
    if (tipo == 0) {
      EmpleadoFijo(linea_, n, formato_ == F008 ? k008 : k007, completa, f);
      return true;
    }
    if (familiares_ && !fallaFamiliar_) {
      try {
        if (FamiliarDeLinea(linea_, n, tipo, familiar_)) ++*familiares_;
      } catch (const ErrorLectura &e) {
        fallaFamiliar_ = e;
      }
    }
  }
  if (fallaFamiliar_) throw *fallaFamiliar_;
  return false;
}

void LectorNominaDJKOLT::RevisarFamiliares(long *filas) {
  familiares_ = filas;
  fallaFamiliar_.reset();
}

bool LectorFamiliaresDJKOLT::Siguiente(FilaFamiliarDJKOLT &f) {
  int n = 0;
  while (lineas_.Siguiente(linea_, n)) {
    const int tipo = TipoLinea(linea_, n);
    if (tipo != 0 && FamiliarDeLinea(linea_, n, tipo, f)) return true;
  }
  return false;
}

NominaDJKOLT LeerArchivo007(const QString &ruta) {
  return LeerTodo<NominaDJKOLT>(ruta, LectorNominaDJKOLT(LectorNominaDJKOLT::F007),
                                LargoLinea(LectorNominaDJKOLT::F007));
}

NominaDJKOLT LeerArchivo008(const QString &ruta) {
  return LeerTodo<NominaDJKOLT>(ruta, LectorNominaDJKOLT(LectorNominaDJKOLT::F008),
                                LargoLinea(LectorNominaDJKOLT::F008));
}

NominaDJKOLT LeerArchivoCsv(const QString &ruta) {
  return LeerTodo<NominaDJKOLT>(ruta, LectorNominaDJKOLT(LectorNominaDJKOLT::Csv));
}

FamiliaresDJKOLT LeerFamiliares007(const QString &ruta) {
  return LeerTodo<FamiliaresDJKOLT>(ruta, LectorFamiliaresDJKOLT());
}

}  // namespace fondo
