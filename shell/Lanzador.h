// Opens a form named by the declarations form with the declaration's
// context: modal (owner the declarations form, or none), running what
// follows once it has closed, or modeless.
//
// The program's launcher opens a modal form through the entry registered
// for its name (RegistrarDestinoDJ): the roster's, or a placeholder window
// with the form's name until the form itself exists. Modeless forms come
// from the window registry (MostrarFormulario). Tests put a launcher of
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
  // has closed and `alCerrar` (when given) has run.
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

// The launcher in use: the program's, or the one a test put in its place
// (nullptr puts the program's back).
LanzadorDJ &Lanzador();
void FijarLanzadorDJ(LanzadorDJ *lanzador);

// A placeholder for a modal form that is not there yet: a window with the
// form's name and caption that shows the company and the declaration, and
// closes.
void MostrarProvisoriaDJ(const QString &nombre, const QString &titulo, QWidget *owner,
                         const ContextoDJ &ctx, const std::function<void()> &alCerrar);
