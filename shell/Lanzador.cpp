/*
 * Keeps the table of modal-form entries by name, and picks the launcher in use: the program's own,
 * unless a test has set another through FijarLanzadorDJ. The program's launcher calls the
 * registered entry for a modal form and asks the window registry for a modeless one, logging any
 * name that neither knows.
 */
#include "Lanzador.h"

#include "Formularios.h"

#include <QHash>
#include <QtGlobal>

namespace {

// A function-local static, so the table exists before the first registration, whatever order the
// files' statics are built in.
QHash<QString, DestinoDJ> &Destinos() {
  static QHash<QString, DestinoDJ> d;
  return d;
}

class LanzadorPrograma : public LanzadorDJ {
 public:
  void MostrarModal(const QString &nombre, QWidget *owner, const ContextoDJ &ctx,
                    const std::function<void()> &alCerrar) override {
    const DestinoDJ destino = Destinos().value(nombre);
    // value() gives an empty function for an unknown name, so an unregistered name ends here
    // without running alCerrar.
    if (!destino) return SinFormulario(nombre);
    destino(owner, ctx, alCerrar);
  }
  void MostrarSinModo(const QString &nombre, QWidget *owner) override {
    if (!MostrarFormulario(nombre, owner)) SinFormulario(nombre);
  }

 private:
  static void SinFormulario(const QString &nombre) {
    qCritical("Lanzador: no hay un formulario registrado con el nombre \"%s\"", qUtf8Printable(nombre));
  }
};

LanzadorDJ *&Actual() {
  static LanzadorDJ *l = nullptr;
  return l;
}

}  // namespace

void RegistrarDestinoDJ(const QString &nombre, DestinoDJ destino) {
  Destinos()[nombre] = std::move(destino);
}

bool DestinoDJRegistrado(const QString &nombre) { return bool(Destinos().value(nombre)); }

LanzadorDJ &Lanzador() {
  static LanzadorPrograma programa;
  return Actual() ? *Actual() : programa;
}

void FijarLanzadorDJ(LanzadorDJ *lanzador) { Actual() = lanzador; }

