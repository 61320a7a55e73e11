// Small zip fixtures for the tests: archives written and listed with libzip
// itself, independent of the program's zip service.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace prueba {

// Writes an archive holding the given entries (name, data); `sinComprimir`
// stores them as they are, so a test can damage their bytes in place.
void EscribirZip(const QString &ruta, const QList<QPair<QString, QByteArray>> &entradas,
                 bool sinComprimir = false);
// The compression methods an archive's entry can be written with here.
enum class Metodo { Deflate, Sin, Bzip2 };
// Whether this libzip writes and reads `m`.
bool MetodoDisponible(Metodo m);
// Writes an archive holding one entry written with method `m`.
void EscribirZipCon(const QString &ruta, const QString &nombre, const QByteArray &datos, Metodo m);
// Writes an archive whose one entry, `datos` deflated, has its compressed
// bytes cut to their first `parte` (0 to 1): the headers declare the whole
// entry's size and CRC and the cut length as its compressed size, so the
// archive is consistent and only the deflated stream ends too soon.
void EscribirZipCortado(const QString &ruta, const QString &nombre, const QByteArray &datos, double parte);
// Writes an archive whose one entry holds the compressed bytes `crudos`
// as they are, with method `metodo` (0 stored, 8 deflate), declaring CRC
// `crc` and size `tamano`; its compressed size is that of `crudos`.
void EscribirZipCrudo(const QString &ruta, const QString &nombre, int metodo, const QByteArray &crudos,
                      quint32 crc, quint32 tamano);
// A raw deflate stream of `bytes` zero bytes: about a thousandth of it.
QByteArray CerosDesinflados(qint64 bytes);
// The entry names of an archive.
QStringList EntradasZip(const QString &ruta);
// The bytes of the entry `nombre` of an archive (its CRC checked by libzip).
QByteArray LeerEntradaZip(const QString &ruta, const QString &nombre);
QByteArray LeerArchivo(const QString &ruta);
void EscribirArchivo(const QString &ruta, const QByteArray &datos);
// Flips one byte of the first place where `marca` occurs in the file.
void DanarBytes(const QString &ruta, const QByteArray &marca);

}  // namespace prueba
