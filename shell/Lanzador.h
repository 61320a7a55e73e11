// Opens a form named by the declarations form with the declaration's
// context: modal (owner the declarations form, or none), running what
// follows once it has closed, or modeless.
//
// The program's launcher opens a modal form through the entry registered
// for its name (RegistrarDestinoDJ), and a modeless one from the window
// registry (MostrarFormulario). Every name the program launches is
// registered at start-up: a name without a form is a programming error, which
// the launcher logs (qCritical) and shows nothing for. Tests put a launcher of
// their own in its place (FijarLanzadorDJ) to see what was opened.
#pragma once

#include "ContextoDJ.h"

#include <QString>
#include <functional>

class QWidget;

// The names of the forms the declarations form opens.
namespace ventanas {
inline constexpr const char *FrmEmpleados = "FrmEmpleados";
inline constexpr const char *FrmCopiarDJ = "FrmCopiarDJ";
inline constexpr const char *FrmImportarDJXXX = "FrmImportarDJXXX";
inline constexpr const char *FrmImportarSIJP = "FrmImportarSIJP";
inline constexpr const char *FrmExportaAFIP = "FrmExportaAFIP";
}  // namespace ventanas

class LanzadorDJ {
 public:
  virtual ~LanzadorDJ() = default;
  // Shows `nombre` modally with `owner` (nullptr: none); returns after it
  // has closed and `alCerrar` (when given) has run. Nothing is shown, nor
  // `alCerrar` run, for a name without a form.
  virtual void MostrarModal(const QString &nombre, QWidget *owner, const ContextoDJ &ctx,
                            const std::function<void()> &alCerrar) = 0;
  // Shows `nombre` modeless with `owner` and returns at once.
  virtual void MostrarSinModo(const QString &nombre, QWidget *owner) = 0;
};

// How a modal form is opened: it gets the owner and the context, shows
// itself modally and runs `alCerrar` once it has closed.
using DestinoDJ = std::function<void(QWidget *owner, const ContextoDJ &ctx,
                                      const std::function<void()> &alCerrar)>;
void RegistrarDestinoDJ(const QString &nombre, DestinoDJ destino);
bool DestinoDJRegistrado(const QString &nombre);

// The launcher in use: the program's, or the one a test put in its place
// (nullptr puts the program's back).
LanzadorDJ &Lanzador();
void FijarLanzadorDJ(LanzadorDJ *lanzador);
