// The labels of the tax agency's file forms: a named label, in bold for the
// values the form fills in.
#pragma once

#include <QLabel>

namespace archivo_afip {

inline QLabel *Rotulo(const QString &texto, const char *nombre, QWidget *padre,
                      bool negrita = false) {
  auto *l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  if (negrita) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

}  // namespace archivo_afip
