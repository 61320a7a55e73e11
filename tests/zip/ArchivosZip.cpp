#include "tests/zip/ArchivosZip.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <zip.h>

namespace prueba {

namespace {

zip_int32_t Codigo(Metodo m) {
  switch (m) {
    case Metodo::Deflate: return ZIP_CM_DEFLATE;
    case Metodo::Sin: return ZIP_CM_STORE;
    case Metodo::Bzip2: return ZIP_CM_BZIP2;
  }
  return ZIP_CM_DEFLATE;
}

void Escribir(const QString &ruta, const QList<QPair<QString, QByteArray>> &entradas, zip_int32_t metodo) {
  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) throw std::runtime_error("cannot create the archive");
  for (const auto &[nombre, datos] : entradas) {
    // The buffer lives until zip_close: keep a copy owned by libzip.
    void *copia = malloc(size_t(datos.size()) + 1);
    memcpy(copia, datos.constData(), size_t(datos.size()));
    zip_source_t *s = zip_source_buffer(za, copia, zip_uint64_t(datos.size()), 1);
    const zip_int64_t i = zip_file_add(za, nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    if (i < 0) throw std::runtime_error("cannot add an entry");
    if (zip_set_file_compression(za, zip_uint64_t(i), metodo, 0) != 0)
      throw std::runtime_error("cannot set the entry's method");
  }
  if (zip_close(za) != 0) throw std::runtime_error("cannot write the archive");
}

}  // namespace

void EscribirZip(const QString &ruta, const QList<QPair<QString, QByteArray>> &entradas,
                 bool sinComprimir) {
  Escribir(ruta, entradas, sinComprimir ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
}

bool MetodoDisponible(Metodo m) {
  return zip_compression_method_supported(Codigo(m), 1) && zip_compression_method_supported(Codigo(m), 0);
}

void EscribirZipCon(const QString &ruta, const QString &nombre, const QByteArray &datos, Metodo m) {
  Escribir(ruta, {{nombre, datos}}, Codigo(m));
}

QStringList EntradasZip(const QString &ruta) {
  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
  if (!za) throw std::runtime_error("cannot open the archive");
  QStringList nombres;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
    nombres << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
  zip_discard(za);
  return nombres;
}

QByteArray LeerEntradaZip(const QString &ruta, const QString &nombre) {
  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
  if (!za) throw std::runtime_error("cannot open the archive");
  zip_stat_t st;
  zip_file_t *f = nullptr;
  if (zip_stat(za, nombre.toUtf8().constData(), 0, &st) == 0) f = zip_fopen(za, nombre.toUtf8().constData(), 0);
  if (!f) {
    zip_discard(za);
    throw std::runtime_error("no such entry");
  }
  QByteArray datos(qsizetype(st.size), '\0');
  const zip_int64_t leidos = zip_fread(f, datos.data(), st.size);
  const bool ok = zip_fclose(f) == 0 && leidos == zip_int64_t(st.size);
  zip_discard(za);
  if (!ok) throw std::runtime_error("cannot read the entry");
  return datos;
}

QByteArray LeerArchivo(const QString &ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

void EscribirArchivo(const QString &ruta, const QByteArray &datos) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
    throw std::runtime_error("cannot write a fixture file");
}

void DanarBytes(const QString &ruta, const QByteArray &marca) {
  QByteArray datos = LeerArchivo(ruta);
  const qsizetype i = datos.indexOf(marca);
  if (i < 0) throw std::runtime_error("mark not found");
  datos[i + marca.size() / 2] = char(datos[i + marca.size() / 2] ^ 0x5a);
  EscribirArchivo(ruta, datos);
}

}  // namespace prueba
