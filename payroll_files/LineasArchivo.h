// Reads an outside text file line by line, as the fund's payroll files are
// read: Windows-1252 bytes, one character per byte; lines split on LF with a
// trailing CR removed; empty lines passed over, and Ctrl-Z as the file's
// last byte or alone on its last line (the old end-of-file mark). Only a
// regular file is opened (a link to a device or a named pipe is not). A
// line that is not such text ends the read with a message naming the line:
// NUL or other control bytes (Ctrl-Z alone on a line that text follows
// included), bytes the code page lacks, a valid UTF-8 multi-byte sequence
// (the file was saved in another character set), or a line longer than
// kLargoMaximoLinea bytes, which is read no further than that.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace fondo {

inline constexpr int kLargoMaximoLinea = 4096;

// A reading failure: the message the user is shown.
class ErrorLectura : public std::runtime_error {
 public:
  explicit ErrorLectura(const QString &mensaje)
      : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
  const QString &Mensaje() const { return mensaje_; }

 private:
  QString mensaje_;
};

// "Línea 12: " followed by the text.
QString EnLinea(int linea, const QString &texto);

class LectorLineas {
 public:
  // Opens the file; false when it is not a regular file or cannot be opened
  // for reading.
  bool Abrir(const QString &ruta);
  // The next non-empty line and its number (1-based, counting every line of
  // the file); false at the end. Throws ErrorLectura for a line that is not
  // text.
  bool Siguiente(QString &linea, int &numero);
  // A fingerprint of the lines handed out so far and their numbers: two
  // readings of a file that did not change in between give the same one.
  size_t Huella() const { return huella_; }

 private:
  bool LeerBytes(QByteArray &linea, bool &final, bool &larga);

  struct Cerrar {
    void operator()(std::FILE *f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Cerrar> archivo_;
  char buffer_[65536];
  QByteArray bytes_;  // the line being read, its room kept from line to line
  size_t pos_ = 0, fin_ = 0;
  int numero_ = 0;
  int marcaFin_ = 0;  // line of a Ctrl-Z alone, passed over if nothing follows
  size_t huella_ = 0;
};

// Whether `b` is a control byte (below 0x20, DEL) or one of the five bytes
// Windows-1252 leaves undefined: no text of the program's files holds one,
// save the tab a line may hold.
bool ControlOIndefinido(unsigned char b);

// Checks the bytes of one line (CR and LF already removed): its characters,
// then its length; throws ErrorLectura naming the line.
void ControlarBytes(const QByteArray &linea, int numero);

}  // namespace fondo
