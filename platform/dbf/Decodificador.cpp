#include "platform/dbf/Decodificador.h"

#include "platform/texto/Windows1252.h"

namespace dbf {

Decodificador::Decodificador(const QString &pagina) {
  if (pagina == QLatin1String("CP1252"))
    windows1252_ = true;
  else
    cd_ = iconv_open("WCHAR_T", pagina.toLatin1().constData());
}

Decodificador::~Decodificador() {
  if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

QString Decodificador::operator()(const QByteArray &bytes) {
  if (windows1252_) return texto::DesdeWindows1252(bytes);
  if (!Valido()) return QString();
  // Both DOS pages are single-byte pages of the basic plane: one character
  // per byte, converted byte by byte so that one undefined byte does not
  // stop the rest.
  QString t;
  t.reserve(bytes.size());
  for (const char b : bytes) {
    char entrada = b;
    wchar_t salida = 0;
    char *pe = &entrada, *ps = reinterpret_cast<char *>(&salida);
    size_t ne = 1, ns = sizeof salida;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd_, &pe, &ne, &ps, &ns) != size_t(-1) && ns == 0;
    t.append(ok && salida <= 0xFFFF ? QChar(char16_t(salida)) : QChar(QChar::ReplacementCharacter));
  }
  return t;
}

}  // namespace dbf
