#include "ArchivoAFIPLectura.h"

#include "ArchivoAFIP.h"
#include "ArchivoAFIPCampos.h"

#include "LineasArchivo.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Ado.h"
#include "platform/texto/Windows1252.h"
#include "platform/valores/Numeros.h"

#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>

namespace archivo_afip {

namespace {

// Characters `inicio` (1-based) to `inicio + ancho - 1`, as far as the line
// goes.
QStringView Tramo(QStringView linea, int inicio, int ancho) {
  const qsizetype desde = inicio - 1;
  if (desde >= linea.size()) return {};
  return linea.sliced(desde, std::min<qsizetype>(ancho, linea.size() - desde));
}

QString Rechazo(const char *campo, int inicio, int ancho, QStringView valor, const char *que) {
  return QStringLiteral("el campo %1 (posiciones %2 a %3) tiene \"%4\", que no es %5")
      .arg(QString::fromLatin1(campo))
      .arg(inicio)
      .arg(inicio + ancho - 1)
      .arg(valor.toString(), QString::fromUtf8(que));
}

// A code or count: blank is 0, otherwise digits only.
bool Codigo(QStringView linea, int inicio, int ancho, const char *campo, qint16 *valor,
            QString *motivo) {
  const QStringView t = Tramo(linea, inicio, ancho);
  const QStringView s = t.trimmed();
  int n = 0;
  for (QChar c : s) {
    if (c < u'0' || c > u'9') {
      if (motivo) *motivo = Rechazo(campo, inicio, ancho, t, "un número");
      return false;
    }
    n = n * 10 + (c.unicode() - u'0');
  }
  *valor = static_cast<qint16>(n);
  return true;
}

// An amount: blank is 0, a comma counts as the point.
bool Importe(QStringView linea, int inicio, int ancho, const char *campo, double *valor,
             QString *motivo) {
  const QStringView t = Tramo(linea, inicio, ancho);
  if (t.trimmed().isEmpty()) {
    *valor = 0;
    return true;
  }
  // The field with its comma read as the point, copied to a small buffer
  // (a field is a few characters wide).
  QVarLengthArray<QChar, 16> s(t.begin(), t.end());
  std::replace(s.begin(), s.end(), QChar(u','), QChar(u'.'));
  if (EsNumero(QStringView(s.constData(), s.size()), valor)) return true;
  if (motivo) *motivo = Rechazo(campo, inicio, ancho, t, "un importe");
  return false;
}

bool Actividad(QStringView linea) {
  const QStringView a = Tramo(linea, 50, 2);
  return a == u"49" || a == u"47" || a == u"27" || a == u"26";
}

}  // namespace

bool LeerLineaSicoss(QStringView linea, FilaSicoss &f) {
  if (!Actividad(linea)) return false;
  QString porQue;  // why a field refuses the line
  QString *const motivo = &porQue;
  f = FilaSicoss();
  f.CUIL = Tramo(linea, 1, 2) + u'-' + Tramo(linea, 3, 8) + u'-' + Tramo(linea, 11, 1);
  f.Nombre = Tramo(linea, 12, 30).toString();
  f.Conyuge = Tramo(linea, 42, 1) != u"F";
  f.CodigodeObraSocial = Tramo(linea, 62, 6).toString();
  const QStringView incapacidad = Tramo(linea, 225, 2);
  f.Incapacitado = !(incapacidad.trimmed().isEmpty() || incapacidad == u"00");
  double zur = 0, adicional = 0;
  const bool leida =
      Codigo(linea, 43, 2, "CantidaddeHijos", &f.CantidaddeHijos, motivo) &&
      Codigo(linea, 45, 2, "CodigodeSituacion", &f.CodigodeSituacion, motivo) &&
      Codigo(linea, 47, 2, "CodigodeCondicion", &f.CodigodeCondicion, motivo) &&
      Codigo(linea, 49, 3, "CodigodeActividad", &f.CodigodeActividad, motivo) &&
      Codigo(linea, 59, 3, "CodigodeModalidad", &f.CodigodeModalidad, motivo) &&
      Codigo(linea, 68, 2, "CantidaddeAdherentes", &f.CantidaddeAdherentes, motivo) &&
      Importe(linea, 70, 12, "RemuneracionTotal", &f.RemuneracionTotal, motivo) &&
      Importe(linea, 112, 9, "AporteAdicionaldeOS", &f.AporteAdicionaldeOS, motivo) &&
      Importe(linea, 189, 12, "RemuneracionZUR", &zur, motivo) &&
      Importe(linea, 213, 12, "RemuneracionImponible4", &f.RemuneracionImponible4, motivo) &&
      (linea.size() < 499 || Importe(linea, 488, 12, "RemuneracionZUR", &adicional, motivo));
  if (!leida) throw db::DbError(porQue);
  f.RemuneracionZUR = zur + adicional;
  return true;
}

namespace {

// Reads the lines of a file into `nomina`, each as it is cut, through the
// one bounded line reader: a line of more than kLargoMaximoSicoss bytes
// refuses the file as soon as its bytes pass that length. A refusal throws
// db::DbError with the message for the user.
class Lineas {
 public:
  Lineas(NominaSicoss &nomina, const QString &nombre)
      : nomina_(nomina), nombre_(nombre), lineas_(kLargoMaximoSicoss, fondo::LineasAcotadas::Fines::CRoLF) {}
  bool Abrir(const QString &ruta) { return lineas_.Abrir(ruta); }
  void Leer(QByteArrayView contenido) { lineas_.Leer(contenido); }
  // Every line to the end of the file.
  void LeerTodas() {
    while (lineas_.Siguiente(linea_)) Tomar();
    if (!lineas_.Error().isEmpty()) Rechazar(lineas_.Error());
  }
  // Refuses the file for `motivo` ("en la línea 2 el campo ...").
  [[noreturn]] void Rechazar(const QString &motivo) {
    throw db::DbError(QStringLiteral("No se puede importar el archivo %1: %2. No se cambió la nómina.")
                          .arg(nombre_, motivo));
  }

 private:
  // Reads one line, whether the filter keeps it or not: its bytes are
  // checked first, so that a file saved in another character set is
  // refused rather than read with its fields moved.
  void Tomar() {
    const int numero = linea_.numero;
    if (linea_.larga)
      RechazarLinea(fondo::EnLinea(numero, QStringLiteral("la línea tiene más de %1 caracteres; "
                                                          "el archivo no es un archivo de nómina: %2.")
                                               .arg(kLargoMaximoSicoss)
                                               .arg(QString::fromUtf8(kElijaSicoss))));
    if (linea_.bytes.isEmpty()) return;
    try {
      fondo::ControlarBytes(linea_.bytes, numero, kElijaSicoss);
    } catch (const db::DbError &e) {
      RechazarLinea(e.Description);
    }
    texto::DesdeWindows1252(linea_.bytes, caracteres_);
    FilaSicoss f;
    try {
      if (!LeerLineaSicoss(caracteres_, f)) return;
    } catch (const db::DbError &e) {
      Rechazar(QStringLiteral("en la línea %1 %2").arg(numero).arg(e.Description));
    }
    nomina_.append(std::move(f));
  }
  // Refuses the file for a whole sentence ("Línea 2: ...").
  [[noreturn]] void RechazarLinea(const QString &frase) {
    throw db::DbError(QStringLiteral("No se puede importar el archivo %1. %2 No se cambió la nómina.")
                          .arg(nombre_, frase));
  }

  NominaSicoss &nomina_;
  const QString &nombre_;
  fondo::LineasAcotadas lineas_;
  fondo::LineasAcotadas::Linea linea_;
  QString caracteres_;  // the line's characters, in one buffer reused line after line
};

}  // namespace

NominaSicoss LeerContenidoSicoss(QByteArrayView contenido, const QString &nombre) {
  NominaSicoss nomina;
  Lineas lineas(nomina, nombre);
  lineas.Leer(contenido);
  lineas.LeerTodas();
  return nomina;
}

db::DbError FaltaArchivo(const QString &ruta) {
  db::DbError e("No existe el archivo " + ruta);
  e.SinIcono = true;
  return e;
}

NominaSicoss LeerArchivoSicoss(const QString &ruta) {
  NominaSicoss nomina;
  const QFileInfo info(ruta);
  if (ruta.isEmpty() || !info.exists()) throw FaltaArchivo(ruta);
  Lineas lineas(nomina, ruta);
  // Looked at before it is opened: a named pipe would hold the open, a
  // device would never end.
  const QString noComun = archivos::MotivoNoComun(ruta);
  if (!noComun.isEmpty()) lineas.Rechazar(noComun + "; " + QString::fromUtf8(kElijaSicoss));
  // Opened through the same check, so nothing put in its place meanwhile is
  // read either.
  if (!lineas.Abrir(ruta)) throw FaltaArchivo(ruta);
  // The lines are taken as they are read: a roster of hundreds of thousands
  // of lines never sits in memory twice. Room for the rows is taken once,
  // from the lines of the program's own layout the file can hold, up to a
  // few tens of thousands.
  nomina.reserve(qsizetype(std::min<qint64>(info.size() / (kLargoRegistro + 2) + 1, 1 << 16)));
  lineas.LeerTodas();
  return nomina;
}

}  // namespace archivo_afip
