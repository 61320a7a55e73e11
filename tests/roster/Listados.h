// Answers the roster's printing as a user does: picks an option in the
// option chooser (or cancels it) and records what the modal preview that
// follows showed, closing it.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace prueba {

struct VistaPrevia {
  bool vista = false;
  QString archivo, formula;
  int filas = -1;
  QWidget *duenio = nullptr;
  bool modal = false;
};

// Queues the answers of the chooser (option 0-2, -1 cancels) and of the
// preview; the result is filled when the preview shows.
std::shared_ptr<VistaPrevia> ResponderListado(int opcion);

}  // namespace prueba
