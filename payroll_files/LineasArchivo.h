// The payroll files' one bounded line reader (LineasAcotadas), and the fund
// files' reader over it (LectorLineas).
//
// LineasAcotadas cuts an outside file, or its bytes in memory, into lines:
// each line is gathered only up to a bound, so that a file with no line end
// is never held whole. A file is opened only when it is a regular one (a
// link to a device or a named pipe is not).
//
// LectorLineas reads the fund's payroll files line by line: Windows-1252
// bytes, one character per byte; lines split on LF with a trailing CR
// removed; empty lines passed over, and Ctrl-Z as the file's last byte or
// alone on its last line (the old end-of-file mark). A line that is not such
// text ends the read with a message naming the line: NUL or other control
// bytes (Ctrl-Z alone on a line that text follows included), bytes the code
// page lacks, a valid UTF-8 multi-byte sequence (the file was saved in
// another character set), or a line longer than kLargoMaximoLinea bytes,
// which is read no further than that.
#pragma once

#include "platform/db/Ado.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fondo {

inline constexpr int kLargoMaximoLinea = 4096;

// A reading failure of a payroll file, in the rules code's one failure
// shape: Description is the message the user is shown. Its own type only so
// that a caller can tell a file that cannot be read from other failures.
class ErrorLectura : public db::DbError {
 public:
  using db::DbError::DbError;
};

// "Línea 12: " followed by the text.
QString EnLinea(int linea, const QString &texto);

class LineasAcotadas {
 public:
  // What ends a line: LF alone (a CR before it is dropped, a CR elsewhere
  // stays in the line), or any of CR LF, LF and CR alone (a file of any of
  // the three, or of a mix, reads the same).
  enum class Fines { LF, CRoLF };

  // Lines of at most `largoMaximo` bytes.
  LineasAcotadas(int largoMaximo, Fines fines);
  ~LineasAcotadas();
  LineasAcotadas(const LineasAcotadas &) = delete;
  LineasAcotadas &operator=(const LineasAcotadas &) = delete;

  // Reads the file `ruta`; false when it is not a regular file or cannot be
  // opened for reading.
  bool Abrir(const QString &ruta);
  // Reads `contenido`, which must outlive the reading.
  void Leer(QByteArrayView contenido);

  struct Linea {
    QByteArray bytes;    // without its line end; its room kept line to line
    int numero = 0;      // 1-based, counting every line (empty ones too)
    bool final = false;  // the file ended on it, with no line end after it
    // The line is longer than the bound: `bytes` holds only its first
    // largoMaximo + 1, and nothing after it is read.
    bool larga = false;
  };
  // The next line, empty ones included; a Ctrl-Z that is the file's last
  // byte is dropped. False at the end, and when the file cannot be read
  // (Error() then tells why).
  bool Siguiente(Linea &linea);
  // Why the file could not be read; empty when it could.
  const QString &Error() const { return error_; }

 private:
  bool Llenar();

  const qsizetype largo_;
  const Fines fines_;
  int fd_ = -1;
  QByteArray buffer_;
  const char *datos_ = nullptr;  // the bytes not yet cut into lines
  qsizetype pos_ = 0, fin_ = 0;
  bool trasCr_ = false;  // the last line ended with a CR: an LF next is its end too
  bool agotado_ = false;
  int numero_ = 0;
  QString error_;
};

class LectorLineas {
 public:
  LectorLineas() : lineas_(kLargoMaximoLinea, LineasAcotadas::Fines::LF) {}
  // Opens the file; false when it is not a regular file or cannot be opened
  // for reading.
  bool Abrir(const QString &ruta);
  // The next non-empty line and its number (1-based, counting every line of
  // the file); false at the end. Throws ErrorLectura for a line that is not
  // text, and when the file cannot be read to its end.
  bool Siguiente(QString &linea, int &numero);
  // A fingerprint of the lines handed out so far and their numbers: two
  // readings of a file that did not change in between give the same one.
  size_t Huella() const { return huella_; }

 private:
  LineasAcotadas lineas_;
  LineasAcotadas::Linea bytes_;
  int marcaFin_ = 0;  // line of a Ctrl-Z alone, passed over if nothing follows
  size_t huella_ = 0;
};

// Whether `b` is a control byte (below 0x20, DEL) or one of the five bytes
// Windows-1252 leaves undefined: no text of the program's files holds one,
// save the tab a line may hold.
bool ControlOIndefinido(unsigned char b);

// What a refusal of a fund payroll file tells the user to do when the file
// is no payroll file at all.
inline constexpr const char *kElijaDJKOLT = "elija el archivo DJKOLT que entrega el sistema de liquidación";

// Checks the bytes of one line (CR and LF already removed): its characters,
// then its length; throws ErrorLectura naming the line. A file that is no
// payroll file is refused with `elija`, what the user does instead; a Ctrl-Z
// (the old end-of-file mark) is named as such.
void ControlarBytes(const QByteArray &linea, int numero, const char *elija = kElijaDJKOLT);

}  // namespace fondo
