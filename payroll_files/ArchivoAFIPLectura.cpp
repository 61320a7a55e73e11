#include "ArchivoAFIPLectura.h"

#include "ArchivoAFIP.h"
#include "ArchivoAFIPCampos.h"

#include "LineasArchivo.h"
#include "platform/archivos/Archivos.h"
#include "platform/texto/Windows1252.h"
#include "platform/valores/Numeros.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <unistd.h>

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

LineaSicoss LeerLineaSicoss(QStringView linea, FilaSicoss &f, QString *motivo) {
  if (!Actividad(linea)) return LineaSicoss::Omitida;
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
  if (!leida) return LineaSicoss::Rechazada;
  f.RemuneracionZUR = zur + adicional;
  return LineaSicoss::Leida;
}

namespace {

// Where the line that starts at `desde` ends: its CR or LF, or the end of
// the bytes.
qsizetype FinDeLinea(QByteArrayView bytes, qsizetype desde) {
  const char *inicio = bytes.data() + desde, *fin = bytes.data() + bytes.size();
  return desde + (std::find_if(inicio, fin, [](char c) { return c == '\r' || c == '\n'; }) - inicio);
}

// Takes the bytes of a file in order, as many pieces as they come, cuts
// them into lines and reads each line into `r`; false once the file is
// refused (the roster emptied, the message set). A line is gathered only up
// to kLargoMaximoSicoss bytes: one byte more refuses the file there.
class Lineas {
 public:
  Lineas(LecturaSicoss &r, const QString &nombre) : r_(r), nombre_(nombre) {
    linea_.reserve(kLargoMaximoSicoss + 1);
  }
  bool Agregar(QByteArrayView bytes) {
    qsizetype desde = 0;
    // The LF of a CR LF split between two pieces.
    if (trasCr_ && !bytes.isEmpty() && bytes.front() == '\n') desde = 1;
    trasCr_ = false;
    while (desde < bytes.size()) {
      qsizetype fin = FinDeLinea(bytes, desde);
      if (!Sumar(bytes.sliced(desde, fin - desde))) return false;
      if (fin == bytes.size()) break;
      if (!Tomar()) return false;
      if (bytes[fin] == '\r') {
        if (fin + 1 == bytes.size()) trasCr_ = true;
        else if (bytes[fin + 1] == '\n') ++fin;
      }
      desde = fin + 1;
    }
    return true;
  }
  // The end of the file: its last line when no line end closes it. A
  // Ctrl-Z that is the file's last byte is the old end-of-file mark.
  bool Terminar() {
    if (linea_.endsWith('\x1A')) linea_.chop(1);
    return linea_.isEmpty() || Tomar();
  }
  // Refuses the file for `motivo` ("en la línea 2 el campo ...").
  void Rechazar(const QString &motivo) {
    Denegar(QStringLiteral("No se puede importar el archivo %1: %2. No se cambió la nómina.")
                .arg(nombre_, motivo));
  }

 private:
  bool Sumar(QByteArrayView bytes) {
    if (linea_.size() + bytes.size() > kLargoMaximoSicoss) {
      RechazarLinea(fondo::EnLinea(numero_ + 1, QStringLiteral("la línea tiene más de %1 caracteres; "
                                                               "el archivo no es un archivo de nómina.")
                                                    .arg(kLargoMaximoSicoss)));
      return false;
    }
    linea_.append(bytes);
    return true;
  }
  // Reads the gathered line, whether the filter keeps it or not: its bytes
  // are checked first, so that a file saved in another character set is
  // refused rather than read with its fields moved.
  bool Tomar() {
    ++numero_;
    if (linea_.isEmpty()) return true;
    try {
      fondo::ControlarBytes(linea_, numero_);
    } catch (const fondo::ErrorLectura &e) {
      RechazarLinea(e.Mensaje());
      return false;
    }
    texto::DesdeWindows1252(linea_, caracteres_);
    linea_.truncate(0);
    FilaSicoss f;
    QString motivo;
    const LineaSicoss leida = LeerLineaSicoss(caracteres_, f, &motivo);
    if (leida == LineaSicoss::Omitida) return true;
    if (leida == LineaSicoss::Rechazada) {
      Rechazar(QStringLiteral("en la línea %1 %2").arg(numero_).arg(motivo));
      return false;
    }
    r_.nomina.append(std::move(f));
    return true;
  }
  // Refuses the file for a whole sentence ("Línea 2: ...").
  void RechazarLinea(const QString &frase) {
    Denegar(QStringLiteral("No se puede importar el archivo %1. %2 No se cambió la nómina.")
                .arg(nombre_, frase));
  }
  void Denegar(const QString &mensaje) {
    r_.estado = LecturaSicoss::Rechazado;
    r_.nomina.clear();
    r_.mensaje = mensaje;
  }

  LecturaSicoss &r_;
  const QString &nombre_;
  int numero_ = 0;
  bool trasCr_ = false;  // the last piece ended with a CR
  QByteArray linea_;     // the bytes of the line being gathered, its room kept
  QString caracteres_;   // the line's characters, in one buffer reused line after line
};

}  // namespace

LecturaSicoss LeerContenidoSicoss(QByteArrayView contenido, const QString &nombre) {
  LecturaSicoss r;
  Lineas lineas(r, nombre);
  if (lineas.Agregar(contenido)) lineas.Terminar();
  return r;
}

LecturaSicoss LeerArchivoSicoss(const QString &ruta) {
  LecturaSicoss r;
  const QFileInfo info(ruta);
  if (ruta.isEmpty() || !info.exists() || info.isDir()) {
    r.estado = LecturaSicoss::NoExiste;
    r.mensaje = "No existe el archivo " + ruta;
    return r;
  }
  Lineas lineas(r, ruta);
  // Looked at before it is opened: a named pipe would hold the open, a
  // device would never end.
  if (!archivos::EsArchivoComun(ruta)) {
    lineas.Rechazar(QStringLiteral("no es un archivo común sino un dispositivo, una tubería o un "
                                   "enlace a uno de ellos"));
    return r;
  }
  // Opened through the same check, so nothing put in its place meanwhile is
  // read either.
  const int fd = archivos::AbrirArchivoComun(ruta);
  QFile f;
  if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    r.estado = LecturaSicoss::NoExiste;
    r.mensaje = "No existe el archivo " + ruta;
    return r;
  }
  // Read a block at a time, the lines taken as they end: a roster of
  // hundreds of thousands of lines never sits in memory twice. Room for
  // the rows is taken once, from the lines of the program's own layout the
  // file can hold, up to a few tens of thousands.
  r.nomina.reserve(qsizetype(std::min<qint64>(f.size() / (kLargoRegistro + 2) + 1, 1 << 16)));
  QByteArray bloque(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = f.read(bloque.data(), bloque.size());
    if (n < 0) {
      lineas.Rechazar(f.errorString());
      return r;
    }
    if (n == 0) break;
    if (!lineas.Agregar(QByteArrayView(bloque.constData(), n))) return r;
  }
  lineas.Terminar();
  return r;
}

}  // namespace archivo_afip
