// A decimal-comma number locale for the process (C library and Qt), for as
// long as the object lives. The machine may have no such locale installed:
// then Spanish (Argentina) is compiled once with localedef into a private
// folder and loaded from there (LOCPATH). Activa() tells whether the C
// library really reads numbers with a comma now (atof("1234.56") is 1234).
#pragma once

#include <QLocale>
#include <string>

namespace prueba {

class ComaDecimal {
 public:
  ComaDecimal();
  ~ComaDecimal();
  ComaDecimal(const ComaDecimal &) = delete;
  ComaDecimal &operator=(const ComaDecimal &) = delete;

  bool Activa() const;

 private:
  std::string anterior_;
  QLocale anteriorQt_;
};

}  // namespace prueba
