#include "ArchivoAFIPLectura.h"

#include "ArchivoAFIP.h"
#include "ArchivoAFIPCampos.h"

#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/texto/Windows1252.h"

#include <QFile>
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

// Takes the lines of a file one by one, in order, into `r`; false once a
// line is refused (the roster emptied, the message set).
class Lineas {
 public:
  Lineas(LecturaSicoss &r, const QString &nombre) : r_(r), nombre_(nombre) {}
  bool Tomar(QByteArrayView linea) {
    ++numero_;
    if (linea.endsWith('\r')) linea.chop(1);
    texto::DesdeWindows1252(linea, caracteres_);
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
  void Rechazar(const QString &motivo) {
    r_.estado = LecturaSicoss::Rechazado;
    r_.nomina.clear();
    r_.mensaje =
        QStringLiteral("No se puede importar el archivo %1: %2. No se cambió la nómina.").arg(nombre_, motivo);
  }

 private:
  LecturaSicoss &r_;
  const QString &nombre_;
  int numero_ = 0;
  QString caracteres_;  // the line's characters, in one buffer reused line after line
};

}  // namespace

LecturaSicoss LeerContenidoSicoss(QByteArrayView contenido, const QString &nombre) {
  LecturaSicoss r;
  Lineas lineas(r, nombre);
  qsizetype desde = 0;
  while (desde < contenido.size()) {
    qsizetype hasta = contenido.indexOf('\n', desde);
    if (hasta < 0) hasta = contenido.size();
    if (!lineas.Tomar(contenido.sliced(desde, hasta - desde))) return r;
    desde = hasta + 1;
  }
  return r;
}

LecturaSicoss LeerArchivoSicoss(const QString &ruta) {
  LecturaSicoss r;
  QFile f(ruta);
  if (!ExisteArchivo(ruta) || !f.open(QIODevice::ReadOnly)) {
    r.estado = LecturaSicoss::NoExiste;
    r.mensaje = "No existe el archivo " + ruta;
    return r;
  }
  // Read a block at a time, the lines taken as they end: a roster of
  // hundreds of thousands of lines never sits in memory twice. Room for
  // the rows is taken once, from the lines of the program's own layout the
  // file can hold.
  r.nomina.reserve(qsizetype(std::min<qint64>(f.size() / (kLargoRegistro + 2) + 1, 1 << 22)));
  Lineas lineas(r, ruta);
  QByteArray bloque(1 << 20, Qt::Uninitialized), resto;
  for (;;) {
    const qint64 n = f.read(bloque.data(), bloque.size());
    if (n < 0) {
      lineas.Rechazar(f.errorString());
      return r;
    }
    if (n == 0) break;
    const QByteArrayView leido(bloque.constData(), n);
    qsizetype desde = 0, hasta;
    while ((hasta = leido.indexOf('\n', desde)) >= 0) {
      const QByteArrayView linea = leido.sliced(desde, hasta - desde);
      const bool tomada = resto.isEmpty() ? lineas.Tomar(linea) : lineas.Tomar(resto.append(linea));
      resto.clear();
      if (!tomada) return r;
      desde = hasta + 1;
    }
    resto.append(leido.sliced(desde));
  }
  if (!resto.isEmpty()) lineas.Tomar(resto);
  return r;
}

}  // namespace archivo_afip
