#include "platform/dbf/TablaDBF.h"

#include "platform/archivos/Archivos.h"
#include "platform/db/DbError.h"
#include "platform/dbf/Decodificador.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <shapefil.h>
#include <unistd.h>

namespace dbf {

namespace {

// What shapelib's hooks need to know while one table is opened and read:
// the table's real path (shapelib only tries ".dbf" and ".DBF" after the
// base name) and whether it reported an error.
thread_local QByteArray tRuta;
thread_local bool tError = false;

SAFile AbrirHook(const char *nombre, const char *acceso) {
  // The code-page file goes through the same hook: there is none, or the
  // table itself would be read as one.
  const QByteArray n(nombre);
  if (n.size() >= 4 && n.right(4).toLower() == ".cpg") return nullptr;
  // Opened as the header was: only while it is still a regular file, never
  // waiting on a named pipe put in its place.
  if (acceso[0] != 'r') return nullptr;
  const int fd = archivos::AbrirArchivoComun(QFile::decodeName(tRuta));
  if (fd < 0) return nullptr;
  std::FILE *f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return reinterpret_cast<SAFile>(f);
}

void ErrorHook(const char *) { tError = true; }

// The header, read before shapelib sees the file.
struct Cabecera {
  qint64 registros = 0;
  qint64 largoCabecera = 0;
  qint64 largoRegistro = 0;
  int marca = 0;   // language mark, byte 29
  int campos = 0;  // field descriptors before the 0x0D that ends them
};

QString Nombre(const QString &ruta) { return QDir::toNativeSeparators(ruta); }

QString Danada(const QString &ruta, const QString &porque) {
  return QString("\"%1\" está dañada: %2.").arg(Nombre(ruta), porque);
}

[[noreturn]] void Fallar(const QString &mensaje) { throw db::DbError(mensaje); }

Cabecera LeerCabecera(const QString &ruta) {
  Cabecera c;
  QFile f;
  const int fd = archivos::AbrirArchivoComun(ruta);
  if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    Fallar(QString("No se puede abrir \"%1\".").arg(Nombre(ruta)));
  }
  const QByteArray b = f.read(32);
  if (b.size() < 32) Fallar(QString("\"%1\" no es una tabla dBASE: es demasiado corta.").arg(Nombre(ruta)));
  auto byte = [&b](int i) { return qint64(static_cast<unsigned char>(b[i])); };
  c.registros = byte(4) | byte(5) << 8 | byte(6) << 16 | (byte(7) & 0x7f) << 24;
  c.largoCabecera = byte(8) | byte(9) << 8;
  c.largoRegistro = byte(10) | byte(11) << 8;
  c.marca = int(byte(29));
  if (c.largoRegistro == 0 || c.largoCabecera < 33 || f.size() < c.largoCabecera + c.registros * c.largoRegistro)
    Fallar(Danada(ruta, "su cabecera no coincide con el tamaño del archivo"));
  // The descriptors, 32 bytes each, end with 0x0D inside the header.
  const QByteArray descriptores = f.read(c.largoCabecera - 32);
  for (qsizetype i = 0; i < descriptores.size(); i += 32) {
    if (descriptores[i] == '\x0D') return c;
    ++c.campos;
  }
  Fallar(Danada(ruta, "la lista de campos no termina donde indica su cabecera"));
}

// The fields of an open table, and the indexes in the file of the fields
// kept; the reason when they do not match the header or do not fit in its
// records.
QString LeerCampos(DBFHandle h, const Cabecera &cab, const Seleccion &seleccion, QList<Campo> *campos,
                   QList<int> *indices) {
  if (DBFGetFieldCount(h) != cab.campos) return "la lista de campos no coincide con su cabecera";
  qint64 ocupado = 1;  // the deletion flag
  for (int i = 0; i < DBFGetFieldCount(h); ++i) {
    char nombre[XBASE_FLDNAME_LEN_READ + 1] = {};
    Campo c;
    DBFGetFieldInfo(h, i, nombre, &c.ancho, &c.decimales);
    c.nombre = QString::fromLatin1(nombre).trimmed();
    c.tipo = DBFGetNativeFieldType(h, i);
    if (c.ancho <= 0) return QString("el campo %1 tiene ancho 0").arg(i + 1);
    ocupado += c.ancho;
    if (!seleccion.campos.isEmpty() && !seleccion.campos.contains(c.nombre, Qt::CaseInsensitive)) continue;
    campos->append(c);
    indices->append(i);
  }
  if (ocupado > cab.largoRegistro) return "sus campos no caben en sus registros";
  return QString();
}

bool EsNulo(char tipo, const QByteArray &t) {
  switch (tipo) {
    case 'N': case 'F': return t.isEmpty() || t.startsWith('*');
    case 'D': return t.isEmpty() || t == "00000000";
    case 'L': return t.isEmpty() || t == "?";
    default: return false;
  }
}

// The value of a number, date or logical text that is not empty; an
// invalid QVariant when it does not read as one.
QVariant Convertir(const Campo &c, const QByteArray &t) {
  switch (c.tipo) {
    case 'N': case 'F': {
      const QString texto = QString::fromLatin1(t);
      qint64 n = 0;
      if (c.decimales == 0 && !t.contains('.') && numeros::LeerEntero(texto, &n)) return n;
      double d = 0;
      return numeros::LeerNumeroPunto(texto, &d) ? QVariant(d) : QVariant();
    }
    case 'D': {
      const QDate fecha = fechas::LeerAnioMesDia(QString::fromLatin1(t));
      return fecha.isValid() ? QVariant(fecha) : QVariant();
    }
    case 'L':
      if (t.size() == 1 && QByteArray("TtYy").contains(t[0])) return true;
      if (t.size() == 1 && QByteArray("FfNn").contains(t[0])) return false;
      return QVariant();
    default:
      return QVariant();
  }
}

struct Apertura {
  explicit Apertura(const QString &ruta) {
    tRuta = QFile::encodeName(ruta);
    tError = false;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = AbrirHook;
    hooks.Error = ErrorHook;
    h = DBFOpenLL(tRuta.constData(), "rb", &hooks);
  }
  ~Apertura() {
    if (h) DBFClose(h);
  }
  SAHooks hooks{};
  DBFHandle h = nullptr;
};

}  // namespace

// Fills a table from its file; on failure the table is dropped, so no
// half-read table is ever seen.
struct Lector {
  static Tabla Leer(const QString &ruta, const Seleccion &seleccion);
  // False when shapelib could not give the record.
  static bool Registro(DBFHandle h, int r, const QList<int> &indices, const QString &ruta, Decodificador &texto,
                       Tabla *tabla);
};

bool Lector::Registro(DBFHandle h, int r, const QList<int> &indices, const QString &ruta, Decodificador &texto,
                      Tabla *tabla) {
  QVariantList fila;
  fila.reserve(tabla->campos_.size());
  for (int i = 0; i < tabla->campos_.size(); ++i) {
    const char *v = DBFReadStringAttribute(h, r, indices[i]);
    if (!v || tError) return false;
    const Campo &c = tabla->campos_[i];
    const QByteArray t(v);
    if (EsNulo(c.tipo, t)) {
      fila.append(QVariant::fromValue(nullptr));
    } else if (QByteArray("NFDL").contains(c.tipo)) {
      const QVariant valor = Convertir(c, t);
      if (!valor.isValid())
        Fallar(QString("\"%1\", registro %2: el campo %3 tiene un valor que no se puede leer (\"%4\").")
                   .arg(Nombre(ruta)).arg(r + 1).arg(c.nombre, QString::fromLatin1(t)));
      fila.append(valor);
    } else {
      fila.append(texto(t));
    }
  }
  tabla->registros_.append(fila);
  return true;
}

Tabla Lector::Leer(const QString &ruta, const Seleccion &seleccion) {
  const Cabecera cab = LeerCabecera(ruta);
  const QString danada = QString("\"%1\" está dañada o no es una tabla dBASE.").arg(Nombre(ruta));
  Apertura a(ruta);
  if (!a.h || tError) Fallar(danada);
  Tabla tabla;
  QList<int> indices;
  const QString campos = LeerCampos(a.h, cab, seleccion, &tabla.campos_, &indices);
  if (!campos.isEmpty()) Fallar(Danada(ruta, campos));
  tabla.pagina_ = PaginaDeMarca(cab.marca);
  Decodificador texto(tabla.pagina_);
  if (!texto.Valido())
    Fallar(QString("No se pueden leer los textos de \"%1\" (página de códigos %2).").arg(Nombre(ruta), tabla.pagina_));
  const int n = DBFGetRecordCount(a.h);
  for (int r = 0; r < n; ++r) {
    if (seleccion.registros >= 0 && tabla.registros_.size() >= seleccion.registros) break;
    const bool borrado = DBFIsRecordDeleted(a.h, r);
    if (tError) break;
    if (borrado) continue;
    if (!Registro(a.h, r, indices, ruta, texto, &tabla)) Fallar(danada);
  }
  if (tError) Fallar(danada);
  return tabla;
}

int Tabla::Indice(const QString &campo) const {
  for (int i = 0; i < campos_.size(); ++i)
    if (campos_[i].nombre.compare(campo, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Tabla::Valor(qsizetype registro, int campo) const {
  if (registro < 0 || registro >= registros_.size() || campo < 0 || campo >= campos_.size()) return {};
  return registros_[registro][campo];
}

QVariant Tabla::Valor(qsizetype registro, const QString &campo) const {
  return Valor(registro, Indice(campo));
}

QString Encontrar(const QString &carpeta, const QString &nombre) {
  if (carpeta.isEmpty() || nombre.isEmpty()) return QString();
  return archivos::ExistenteSinMayusculas(QDir::fromNativeSeparators(carpeta), nombre);
}

QString PaginaDeMarca(int marca) {
  switch (marca) {
    case 0x57: case 0x03: return "CP1252";
    case 0x01: return "CP437";
    default: return "CP850";
  }
}

Tabla Leer(const QString &ruta, const Seleccion &seleccion) { return Lector::Leer(ruta, seleccion); }

}  // namespace dbf
