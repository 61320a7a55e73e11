// Texts of a code page turned into Unicode: Windows-1252 through the
// program's own table, the DOS code pages (CP437, CP850) through the C
// library's iconv.
#pragma once

#include <QByteArray>
#include <QString>
#include <iconv.h>

namespace dbf {

class Decodificador {
 public:
  // `pagina`: "CP1252", "CP437" or "CP850".
  explicit Decodificador(const QString &pagina);
  ~Decodificador();
  Decodificador(const Decodificador &) = delete;
  Decodificador &operator=(const Decodificador &) = delete;

  bool Valido() const { return windows1252_ || cd_ != reinterpret_cast<iconv_t>(-1); }
  // One character per byte; a byte the page does not define becomes U+FFFD.
  QString operator()(const QByteArray &bytes);

 private:
  bool windows1252_ = false;
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace dbf
