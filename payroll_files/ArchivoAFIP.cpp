#include "ArchivoAFIP.h"
#include "LineasArchivo.h"

#include "ArchivoAFIPCampos.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/db/Ado.h"
#include "platform/db/PorFilas.h"
#include "platform/db/Recordset.h"
#include "platform/texto/Windows1252.h"

#include <QDir>
#include <QVariantList>
#include <algorithm>
#include <array>

namespace archivo_afip {

namespace {

enum class Tipo {
  Cuil,        // the CUIL's eleven digits
  Texto,       // CampoTexto
  Conyuge,     // "T" / "F"
  Numerico,    // CampoNumerico
  Zona,        // the joined zone code, 1 when there is none; "D5" as it is
  ObraSocial,  // the six-character fund code as stored
  Importe9,
  Importe12,
  Constante,
  Situacion,   // CampoNumerico, two blanks for -1
  Dia,         // CampoNumerico, its first two characters
  Convenio,    // "0" when the mark is set, "1" otherwise
  Operacion,   // "0" for 0 or none, "1" otherwise
};

struct DefCampo {
  const char *columna;  // the column behind it, or the constant's text
  Tipo tipo;
  int ancho;
};

// The record, field by field, in the order of the line.
constexpr std::array<DefCampo, 57> kCampos{{
    {"CUIL", Tipo::Cuil, 11},
    {"Nombre", Tipo::Texto, 30},
    {"Conyuge", Tipo::Conyuge, 1},
    {"CantidaddeHijos", Tipo::Numerico, 2},
    {"CodigodeSituacion", Tipo::Numerico, 2},
    {"CodigodeCondicion", Tipo::Numerico, 2},
    {"CodigodeActividad", Tipo::Numerico, 3},
    {"CodigodeZona", Tipo::Zona, 2},
    {"AF_PorcentajedeAporteAdicionalSS", Tipo::Numerico, 5},
    {"CodigodeModalidad", Tipo::Numerico, 3},
    {"CodigodeObraSocial", Tipo::ObraSocial, 6},
    {"CantidaddeAdherentes", Tipo::Numerico, 2},
    {"RemuneracionTotal", Tipo::Importe12, 12},
    {"AF_RemuneracionImponibleAportes", Tipo::Importe12, 12},
    {"AF_AsignacionesFamiliaresPagadas", Tipo::Importe9, 9},
    {"AF_ImporteAporteVoluntario", Tipo::Importe9, 9},
    {"AporteAdicionaldeOS", Tipo::Importe9, 9},
    {"AF_ImporteExcedentesAportesSS", Tipo::Importe9, 9},
    {"AF_ImporteExcedentesAportesOS", Tipo::Importe9, 9},
    {"ProvinciaLocalidad", Tipo::Texto, 50},
    {"AF_RemuneracionImponibleContribuciones", Tipo::Importe12, 12},
    {"AF_Remuneracionimponible3", Tipo::Importe12, 12},
    {"RemuneracionImponible4", Tipo::Importe12, 12},
    {"AF_CodigodeSiniestrado", Tipo::Numerico, 2},
    {"F", Tipo::Constante, 1},
    {"     0.00", Tipo::Constante, 9},
    {"AF_TipoEmpresa", Tipo::Numerico, 1},
    {"AF_ImporteAdicionalOS", Tipo::Importe9, 9},
    {"AF_Regimen", Tipo::Numerico, 1},
    {"AF_Situacion1", Tipo::Numerico, 2},
    {"AF_Dia1", Tipo::Dia, 2},
    {"AF_Situacion2", Tipo::Situacion, 2},
    {"AF_Dia2", Tipo::Dia, 2},
    {"AF_Situacion3", Tipo::Situacion, 2},
    {"AF_Dia3", Tipo::Dia, 2},
    {"AF_SueldoAdic", Tipo::Importe12, 12},
    {"AF_SAC", Tipo::Importe12, 12},
    {"AF_HsExtra", Tipo::Importe12, 12},
    {"AF_ZonaD", Tipo::Importe12, 12},
    {"AF_Vacaciones", Tipo::Importe12, 12},
    {"AF_DiasTrabajados", Tipo::Importe9, 9},
    {"RemuneracionImponible5", Tipo::Importe12, 12},
    {"AF_MarcaConvencionado", Tipo::Convenio, 1},
    {"Remuneracionimponible6", Tipo::Importe12, 12},
    {"AF_TipoOperacion", Tipo::Operacion, 1},
    {"AF_Adicionales", Tipo::Importe12, 12},
    {"AF_Premios", Tipo::Importe12, 12},
    {"AF_Rem788_05", Tipo::Importe12, 12},
    {"AF_Remuneracion7", Tipo::Importe12, 12},
    {"AF_CantidadHorasExtras", Tipo::Numerico, 3},
    {"AF_ConceptoNoRemunerativo", Tipo::Importe12, 12},
    {"AF_Maternidad", Tipo::Importe12, 12},
    {"AF_RetificaRemuneracion", Tipo::Importe9, 9},
    {"AF_Remuneracion9", Tipo::Importe12, 12},
    {"AF_RemumeracionTareaDiferencial", Tipo::Importe9, 9},
    {"AF_HorasTrabajadas", Tipo::Numerico, 3},
    {"1", Tipo::Constante, 1},
}};

constexpr int LargoTotal() {
  int n = 0;
  for (const DefCampo &c : kCampos) n += c.ancho;
  return n;
}
static_assert(LargoTotal() == kLargoRegistro, "the record is 463 bytes");

bool TieneColumna(Tipo t) { return t != Tipo::Constante; }

bool Digitos(QByteArrayView b) {
  if (b.isEmpty()) return false;
  for (char c : b)
    if (c < '0' || c > '9') return false;
  return true;
}

// A control character in a value would break the line where a reader looks
// for its end (a CR, an LF) or its fields (a tab): each is written as a
// blank, as are the bytes the code page leaves undefined, which carry the
// other control characters.
void SinControles(QByteArray &b) {
  // Looked at through a view first: a field with none, nearly every one,
  // is kept as it came (a shared zero field stays shared).
  const QByteArrayView vista(b);
  const auto control = [](char c) { return fondo::ControlOIndefinido(static_cast<unsigned char>(c)); };
  if (std::none_of(vista.begin(), vista.end(), control)) return;
  for (char &c : b)
    if (control(c)) c = ' ';
}

bool Blancos(QByteArrayView b) { return !b.isEmpty() && b.count(' ') == b.size(); }

// An amount of the field's width: digits, a point, two digits.
bool ImporteValido(QByteArrayView b, int ancho) {
  return b.size() == ancho && b[ancho - 3] == '.' && Digitos(b.first(ancho - 3)) && Digitos(b.last(2));
}

bool Marca(const QVariant &v) { return !db::SinValor(v) && numeros::ANumero(v) != 0; }

QString Texto(const QVariant &v) { return db::SinValor(v) ? QString() : v.toString(); }

// The CUIL's eleven digits: characters 1-2, 4-11 and 13.
QByteArray Cuil(const QString &cuil) {
  return texto::AWindows1252(QStringView(cuil).left(2)) +
         texto::AWindows1252(QStringView(cuil).mid(3, 8)) +
         texto::AWindows1252(QStringView(cuil).mid(12, 1));
}

QByteArray Formatear(const DefCampo &c, const QVariant &v) {
  switch (c.tipo) {
    case Tipo::Cuil: return Cuil(Texto(v));
    case Tipo::Texto: return CampoTexto(v, c.ancho);
    case Tipo::Conyuge: return Marca(v) ? "T" : "F";
    case Tipo::Numerico: return CampoNumerico(v, c.ancho);
    case Tipo::Zona:
      return CampoNumerico(Texto(v).trimmed().isEmpty() ? QVariant(1) : v, c.ancho);
    case Tipo::ObraSocial: return texto::AWindows1252(Texto(v));
    case Tipo::Importe9: return CampoImporte9(v);
    case Tipo::Importe12: return CampoImporte12(v);
    case Tipo::Constante: return QByteArray(c.columna);
    case Tipo::Situacion:
      return CampoNumerico(!db::SinValor(v) && numeros::ANumero(v) == -1 ? QVariant("  ") : v,
                           c.ancho);
    case Tipo::Dia: return CampoNumerico(v, c.ancho).left(2);
    case Tipo::Convenio: return Marca(v) ? "0" : "1";
    case Tipo::Operacion: return Marca(v) ? "1" : "0";
  }
  return QByteArray();
}

bool Cabe(const DefCampo &c, const QVariant &v, const QByteArray &b) {
  switch (c.tipo) {
    case Tipo::Cuil: return Texto(v).size() == 13 && Digitos(b) && b.size() == c.ancho;
    case Tipo::Numerico:
    case Tipo::Dia: return b.size() == c.ancho && Digitos(b);
    // The locality table's zones are two digits or a letter and a digit
    // ("D5"): a text that is no number passes as it is.
    case Tipo::Zona: return b.size() == c.ancho;
    case Tipo::Situacion: return b.size() == c.ancho && (Digitos(b) || Blancos(b));
    case Tipo::ObraSocial: return b.size() == c.ancho;
    case Tipo::Importe9:
    case Tipo::Importe12: return ImporteValido(b, c.ancho);
    default: return b.size() == c.ancho;
  }
}

QString DescribirFuera(const DefCampo &c, int inicio, const QVariant &v, const QByteArray &b) {
  const QString valor = c.tipo == Tipo::Cuil || c.tipo == Tipo::ObraSocial
                            ? Texto(v)
                            : texto::DesdeWindows1252(b);
  return QStringLiteral("%1 (posición %2, %3 caracteres): \"%4\"")
      .arg(QString::fromLatin1(c.columna))
      .arg(inicio)
      .arg(c.ancho)
      .arg(valor);
}

}  // namespace

namespace {

// The roster of a declaration joined with the text and zone of each row's
// locality.
const char *const kNominaConLocalidad =
    " FROM Empleados LEFT JOIN AF_LocalidadesGeograficas ON Empleados.AF_ProvinciaLocalidad "
    "= AF_LocalidadesGeograficas.idLocalidadesGeograficas WHERE Empleados.CUIT = ? AND "
    "Empleados.Periodo = ? AND Empleados.Secuencia = ?";

QVariantList Clave(const QString &cuit, const QString &periodo, quint8 secuencia) {
  return QVariantList{cuit, periodo, QVariant::fromValue(secuencia)};
}

// The rows LeerNominaExportacion reads.
long ContarNominaExportacion(db::Conexion &cx, const QString &cuit, const QString &periodo, quint8 secuencia) {
  db::LecturaPorFilas cuenta(cx, QStringLiteral("SELECT COUNT(*)") + kNominaConLocalidad,
                             Clave(cuit, periodo, secuencia));
  return cuenta.Siguiente() ? long(numeros::ANumero(cuenta.Fila().Value(0))) : 0;
}

}  // namespace

std::unique_ptr<db::LecturaPorFilas> LeerNominaExportacion(db::Conexion &cx, const QString &cuit,
                                                           const QString &periodo, quint8 secuencia) {
  // The columns of the line only (and the name for the messages): half of
  // the roster's columns.
  static const QString kSql = []() -> QString {
    QStringList columnas;
    for (const DefCampo &c : kCampos) {
      if (!TieneColumna(c.tipo)) continue;
      const QString col = QString::fromLatin1(c.columna);
      const bool localidad = col == "ProvinciaLocalidad" || col == "CodigodeZona";
      columnas << QString(localidad ? "AF_LocalidadesGeograficas." : "Empleados.") + col;
    }
    return "SELECT " + columnas.join(", ") + kNominaConLocalidad;
  }();
  return std::make_unique<db::LecturaPorFilas>(cx, kSql, Clave(cuit, periodo, secuencia));
}

ArmadorSIJP::ArmadorSIJP(const db::Recordset &rs) {
  indices_.reserve(int(kCampos.size()));
  for (const DefCampo &c : kCampos) {
    int i = -1;
    if (TieneColumna(c.tipo)) {
      i = rs.FieldIndex(QString::fromLatin1(c.columna));
      if (i < 0)
        throw db::DbError(QStringLiteral("La nómina leída no tiene la columna %1.")
                              .arg(QString::fromLatin1(c.columna)));
    }
    indices_.append(i);
  }
}

LineaSIJP ArmadorSIJP::Armar(const db::Recordset &rs) const {
  LineaSIJP l;
  l.bytes.reserve(kLargoRegistro + 2);
  int inicio = 1;
  for (size_t k = 0; k < kCampos.size(); ++k) {
    const DefCampo &c = kCampos[k];
    const QVariant v = indices_[k] >= 0 ? rs.Value(indices_[k]) : QVariant();
    QByteArray b = Formatear(c, v);
    SinControles(b);
    if (!Cabe(c, v, b)) l.fuera.append(DescribirFuera(c, inicio, v, b));
    l.bytes += b;
    inicio += c.ancho;
  }
  return l;
}

namespace {

QString Empleado(const db::Recordset &rs) {
  const QString quien = Texto(rs.Value(QStringLiteral("CUIL"))) + " " +
                       Texto(rs.Value(QStringLiteral("Nombre"))).trimmed();
  return quien.trimmed();
}

[[noreturn]] void SinEmpleados() {
  db::DbError e(QStringLiteral("No existen Empleados para Exportar"));
  e.SinIcono = true;
  throw e;
}

// The values that do not fit, the first kMaximoFuera of them, then how many
// more.
[[noreturn]] void NoCaben(const QStringList &fuera, const QString &ruta) {
  QStringList lineas = fuera.mid(0, kMaximoFuera);
  if (fuera.size() > kMaximoFuera) lineas.append(QStringLiteral("... y %1 valores más.").arg(fuera.size() - kMaximoFuera));
  throw db::DbError(QStringLiteral("No se escribió el archivo %1: estos valores no caben en su campo de "
                                   "la línea de %2 caracteres. Corríjalos en la nómina y vuelva a "
                                   "exportar.\r%3")
                        .arg(QDir::toNativeSeparators(ruta))
                        .arg(kLargoRegistro)
                        .arg(lineas.join('\r')));
}

}  // namespace

ResultadoExportacion ExportarArchivoAFIP(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                         quint8 secuencia, const QString &ruta,
                                         progreso::Progreso *avance) {
  ResultadoExportacion r;
  svr.Conectar();
  // The connection closes once the export ends, whatever way it ends, after
  // the roster's statement is let go.
  struct Cierre {
    SvrDatos &svr;
    ~Cierre() { svr.Desconectar(); }
  } cierre{svr};
  // The rows are read one at a time as their lines are written: the roster
  // never sits in memory, however long it is. They are counted first, for
  // the progress and so that an empty roster touches no file.
  const long total = ContarNominaExportacion(svr.Conexion(), cuit, periodo, secuencia);
  if (total == 0) SinEmpleados();
  progreso::Progreso &p = progreso::O(avance);
  p.Cantidad(total);
  progreso::Pasada pasada(p, total);
  const std::unique_ptr<db::LecturaPorFilas> nomina = LeerNominaExportacion(svr.Conexion(), cuit, periodo, secuencia);
  const db::Recordset &rs = nomina->Fila();
  const ArmadorSIJP armador(rs);
  // Written as the lines are built, through the safe write; the first
  // value that does not fit stops the writing (the rest is only checked,
  // for the message) and the temporary file is dropped.
  archivos::EscrituraSegura salida(ruta);
  QStringList fuera;
  while (nomina->Siguiente()) {
    const LineaSIJP l = armador.Armar(rs);
    if (!l.fuera.isEmpty()) {
      if (fuera.isEmpty()) salida.Descartar();
      const QString quien = Empleado(rs);
      for (const QString &f : l.fuera) fuera.append(quien + ": " + f);
    } else if (fuera.isEmpty() && !salida.Fallo()) {
      // A write the disk refuses is kept by the safe write and said at the
      // end, once every line was checked.
      try {
        salida.Escribir(l.bytes);
        salida.Escribir("\r\n");
      } catch (const db::DbError &) {
      }
    }
    ++r.filas;
    pasada.Avanzar();
  }
  if (r.filas == 0) SinEmpleados();
  if (!fuera.isEmpty()) NoCaben(fuera, ruta);
  try {
    salida.Confirmar();
  } catch (const db::DbError &e) {
    throw db::DbError(e.Description + QStringLiteral(" El archivo anterior, si lo había, quedó como estaba."),
                      e.Number);
  }
  return r;
}

}  // namespace archivo_afip
