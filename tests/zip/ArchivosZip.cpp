/*
 * Builds and reads the zip fixtures for the tests. EscribirZip and EscribirZipCon go through
 * Escribir, which builds an archive with libzip. EscribirZipCrudo assembles a one-entry archive
 * byte by byte, so its headers can declare any CRC and sizes. EscribirZipCortado first writes a
 * real deflated entry, reads its compressed bytes back and rewrites them cut short through
 * EscribirZipCrudo. The readers open archives read-only through libzip, and every failure throws
 * std::runtime_error.
 */
#include "tests/zip/ArchivosZip.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <zip.h>
#include <zlib.h>

namespace prueba {

namespace {

// Maps the fixture's method to libzip's code; the return after the switch covers a value outside
// the enum.
zip_int32_t Codigo(Metodo m) {
  switch (m) {
    case Metodo::Deflate: return ZIP_CM_DEFLATE;
    case Metodo::Sin: return ZIP_CM_STORE;
    case Metodo::Bzip2: return ZIP_CM_BZIP2;
  }
  return ZIP_CM_DEFLATE;
}

// ZIP_TRUNCATE replaces any file at ruta instead of adding to it; entries live in memory until
// zip_close writes the archive.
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
    // Set per entry after adding it; the level 0 means libzip's default.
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
  // The second argument 1 asks about compressing and 0 about decompressing; a method counts only
  // if both hold.
  return zip_compression_method_supported(Codigo(m), 1) && zip_compression_method_supported(Codigo(m), 0);
}

void EscribirZipCon(const QString &ruta, const QString &nombre, const QByteArray &datos, Metodo m) {
  Escribir(ruta, {{nombre, datos}}, Codigo(m));
}

namespace {

// Appends v low byte first, as zip headers store numbers: Poner(b, 0x21, 2) appends 0x21 then
// 0x00.
void Poner(QByteArray &b, quint32 v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

}  // namespace

void EscribirZipCrudo(const QString &ruta, const QString &nombre, int metodo, const QByteArray &crudos,
                      quint32 crc, quint32 tamano) {
  const QByteArray n = nombre.toUtf8();
  // The fields a local header and its central directory entry share: the
  // version needed, no flags, the method, 1980-01-01 00:00, CRC and sizes.
  QByteArray comun;
  // Version 2.0 needed, then the flags.
  Poner(comun, 20, 2);
  Poner(comun, 0, 2);
  Poner(comun, quint32(metodo), 2);
  Poner(comun, 0, 2);
  // A DOS date: (0 << 9) | (1 << 5) | 1 = 0x21, that is year 1980 + 0, month 1, day 1; the time
  // before it is 0.
  Poner(comun, 0x21, 2);
  Poner(comun, crc, 4);
  // The compressed size is the real length of crudos, while the uncompressed size is tamano as
  // given, so the two may disagree.
  Poner(comun, quint32(crudos.size()), 4);
  Poner(comun, tamano, 4);
  Poner(comun, quint32(n.size()), 2);
  Poner(comun, 0, 2);
  QByteArray zip;
  Poner(zip, 0x04034b50, 4);
  zip += comun + n + crudos;
  // The central directory starts right after the local header, the name and the data.
  const quint32 central = quint32(zip.size());
  Poner(zip, 0x02014b50, 4);
  // The "version made by" field exists only in the central entry, ahead of the shared fields.
  Poner(zip, 20, 2);
  zip += comun;
  Poner(zip, 0, 2);  // comment
  Poner(zip, 0, 2);  // disk
  Poner(zip, 0, 2);  // internal attributes
  Poner(zip, 0, 4);  // external attributes
  // 0 because the local header opens the file.
  Poner(zip, 0, 4);  // the local header's offset
  zip += n;
  const quint32 largoCentral = quint32(zip.size()) - central;
  // End record: disk numbers 0, one entry on this disk and in all, then the central directory's
  // size and offset, and no comment.
  Poner(zip, 0x06054b50, 4);
  Poner(zip, 0, 2);
  Poner(zip, 0, 2);
  Poner(zip, 1, 2);
  Poner(zip, 1, 2);
  Poner(zip, largoCentral, 4);
  Poner(zip, central, 4);
  Poner(zip, 0, 2);
  EscribirArchivo(ruta, zip);
}

// windowBits -15 gives a raw stream with no zlib header, as zip entries hold it. The input comes
// in 1 MiB slices of one zero buffer, so memory stays bounded for any size. The output drains in
// 64 KiB pieces until a piece is not filled and, on the last slice, until Z_STREAM_END. With bytes
// 0, the first pass finishes an empty stream.
QByteArray CerosDesinflados(qint64 bytes) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("cannot start deflating");
  const QByteArray ceros(1 << 20, '\0');
  QByteArray salida;
  char bufer[1 << 16];
  for (qint64 resta = bytes;;) {
    const qint64 n = std::min<qint64>(resta, ceros.size());
    resta -= n;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ceros.constData()));
    z.avail_in = uInt(n);
    const int fin = resta == 0 ? Z_FINISH : Z_NO_FLUSH;
    int r;
    do {
      z.next_out = reinterpret_cast<Bytef *>(bufer);
      z.avail_out = sizeof bufer;
      r = deflate(&z, fin);
      salida.append(bufer, qsizetype(sizeof bufer - z.avail_out));
    } while (z.avail_out == 0 || (fin == Z_FINISH && r != Z_STREAM_END));
    if (resta == 0) break;
  }
  deflateEnd(&z);
  return salida;
}

// With parte 0.5 and a compressed size of 1000, the first 500 bytes are kept; the CRC and size
// stay those of the whole data.
void EscribirZipCortado(const QString &ruta, const QString &nombre, const QByteArray &datos, double parte) {
  EscribirZipCon(ruta, nombre, datos, Metodo::Deflate);
  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
  zip_stat_t st;
  if (!za || zip_stat_index(za, 0, 0, &st) != 0) throw std::runtime_error("cannot read the archive");
  QByteArray crudos(qsizetype(st.comp_size), '\0');
  zip_file_t *f = zip_fopen_index(za, 0, ZIP_FL_COMPRESSED);
  // ZIP_FL_COMPRESSED reads the stored bytes without inflating them.
  const bool ok = f && zip_fread(f, crudos.data(), st.comp_size) == zip_int64_t(st.comp_size);
  if (f) zip_fclose(f);
  zip_discard(za);
  if (!ok) throw std::runtime_error("cannot read the compressed entry");
  crudos.truncate(qsizetype(crudos.size() * parte));
  EscribirZipCrudo(ruta, nombre, 8, crudos, st.crc, quint32(st.size));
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
  // Flags 0 match the name exactly as stored, letter case included.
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
  // An unreadable file gives an empty array rather than a throw, so DanarBytes then fails with
  // "mark not found".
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
  // XOR with 0x5a changes four bits of the middle byte of the mark: for a 64-byte mark at i, the
  // byte at i + 32.
  datos[i + marca.size() / 2] = char(datos[i + marca.size() / 2] ^ 0x5a);
  EscribirArchivo(ruta, datos);
}

}  // namespace prueba
