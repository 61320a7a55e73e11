// The PDF file's structure: the numbers of its objects, the writing of
// numbers and text strings in its syntax, and the file itself with the
// objects' offsets and the cross-reference table. Internal to the PDF
// writer.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryFile>
#include <QTransform>
#include <memory>
#include <string>
#include <string_view>
#include <zlib.h>

#include "platform/archivos/EscrituraSegura.h"

namespace pdf {

// ---- the objects' numbers ------------------------------------------------------

// The document-wide objects, written last under numbers kept for them.
constexpr int kCatalogo = 1;
constexpr int kArbolPaginas = 2;
constexpr int kInformacion = 3;
constexpr int kRecursos = 4;
constexpr int kReservados = 5;  // 0 is the free list's head
// Page i (from 0) is object kPrimeraPagina + 2i, its content the next one.
constexpr int kPrimeraPagina = 5;
inline int ObjetoPagina(int i) { return kPrimeraPagina + 2 * i; }

// ---- numbers in the file's text ------------------------------------------------

// A real number in fixed notation with `decimales` decimals less the
// trailing zeros; one not finite is written as 0, and none goes past 1e9.
void Num(std::string &s, double v, int decimales = 3);
void Ent(std::string &s, long long v);
// A matrix's six numbers, as `cm` and `Tm` take them.
void Matriz(std::string &s, const QTransform &m);
// A color's three components, as `rg` and `RG` take them.
void Color(std::string &s, QRgb c);
// Four hexadecimal digits.
void Hex4(std::string &s, unsigned v);
// A text string of the document's information: UTF-16 with its mark.
void TextoUtf16(std::string &s, const QString &t);
// An entry of a resource dictionary: the name `prefijo` with `numero`, and
// the reference to object `objeto` (" /F1 12 0 R").
void Recurso(std::string &s, const char *prefijo, long long numero, int objeto);

// Compresses streams with zlib, one after another, into its own buffer. Its
// working memory (a few hundred kilobytes) is taken once and kept for every
// stream, not taken and given back for each page.
class Compresor {
 public:
  Compresor() = default;
  ~Compresor();
  Compresor(const Compresor &) = delete;
  Compresor &operator=(const Compresor &) = delete;

  // `largo` bytes compressed; false when zlib fails. The bytes are in
  // Salida() until the next call.
  bool Comprimir(const char *datos, size_t largo);
  const std::string &Salida() const { return salida_; }
  // Gives its working memory and its buffer back.
  void Soltar();

 private:
  std::unique_ptr<z_stream> z_;
  std::string salida_;
};

// ---- the file ----------------------------------------------------------------------

// The file being written, through the safe write (a temporary file beside
// its name that takes the name only when the document is whole and on
// disk; a write the disk refuses is seen by the write itself, and after one
// nothing more is written). The objects' offsets go to a temporary file of
// fixed 20-byte entries, in object order, for the cross-reference table at
// the end; only the reserved objects' are kept here.
class Archivo {
 public:
  bool Abrir(const QString &ruta);
  bool Error() const { return !causa_.isEmpty() || (archivo_ && archivo_->Fallo()); }
  // Something the document needs could not be kept or written, for `causa`:
  // the file is not written.
  void Fallar(const QString &causa);
  // The failure, in the safe write's one shape
  // (`No se pudo escribir el archivo "<ruta>": <causa>.`); empty when none.
  QString Mensaje() const;

  void Escribir(std::string_view s);
  void Escribir(const char *s) { Escribir(std::string_view(s)); }
  void Escribir(const QByteArray &d);

  // Starts object `n` here: the reserved ones in any order, the others in
  // increasing order with no gaps.
  void Objeto(int n);
  // The next number after the last object written.
  int Siguiente() const { return siguiente_; }

  // A compressed stream object's body, with `dic` added to its dictionary
  // and, when given, the length the data had before (/Length1).
  void Flujo(const char *datos, size_t largo, std::string_view dic, long long largoOriginal = -1);

  // The cross-reference table, the trailer, and the file under its name.
  bool Terminar();
  // Drops the temporary files: the name keeps what it had.
  void Cancelar();

 private:
  // The offsets go to their file 400 at a time.
  static constexpr size_t kTramoEntradas = 8000;

  static void Entrada(std::string &s, qint64 lugar);
  qint64 Lugar() const { return archivo_ ? archivo_->Escritos() : 0; }
  void VaciarEntradas();

  std::unique_ptr<archivos::EscrituraSegura> archivo_;
  std::unique_ptr<QTemporaryFile> entradas_;
  std::string lineas_;
  Compresor compresor_;  // a stream's compressed bytes
  qint64 reservados_[kReservados] = {};
  int siguiente_ = kReservados;
  QString ruta_;
  QString causa_;  // the first failure's cause, kept once the file is dropped
};

}  // namespace pdf
