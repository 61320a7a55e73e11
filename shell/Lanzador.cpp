#include "Lanzador.h"

#include "Formularios.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QHash<QString, DestinoDJ> &Destinos() {
  static QHash<QString, DestinoDJ> d;
  return d;
}

class LanzadorPrograma : public LanzadorDJ {
 public:
  void MostrarModal(const QString &nombre, QWidget *owner, const ContextoDJ &ctx,
                    const std::function<void()> &alCerrar) override {
    const DestinoDJ destino = Destinos().value(nombre);
    if (destino) {
      destino(owner, ctx, alCerrar);
      return;
    }
    MostrarProvisoriaDJ(nombre, nombre, owner, ctx, alCerrar);
  }
  void MostrarSinModo(const QString &nombre, QWidget *owner) override {
    MostrarFormulario(nombre, owner);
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

LanzadorDJ &Lanzador() {
  static LanzadorPrograma programa;
  return Actual() ? *Actual() : programa;
}

void FijarLanzadorDJ(LanzadorDJ *lanzador) { Actual() = lanzador; }

void MostrarProvisoriaDJ(const QString &nombre, const QString &titulo, QWidget *owner,
                         const ContextoDJ &ctx, const std::function<void()> &alCerrar) {
  {
    QDialog d(owner);
    d.setObjectName(nombre);
    d.setWindowTitle(titulo);
    auto *l = new QVBoxLayout(&d);
    auto *empresa = new QLabel(ctx.cCuit + " " + ctx.cNombre, &d);
    empresa->setObjectName("lbEmpresa");
    auto *declaracion = new QLabel(ctx.cPeriodo + "-" + QString::number(ctx.nSecuencia), &d);
    declaracion->setObjectName("lbPeriodo");
    auto *cerrar = new QPushButton("&Cerrar", &d);
    cerrar->setObjectName("Cerrar");
    QObject::connect(cerrar, &QPushButton::clicked, &d, &QDialog::accept);
    l->addWidget(empresa);
    l->addWidget(declaracion);
    l->addWidget(cerrar, 0, Qt::AlignRight);
    d.resize(Pixeles(5000), d.sizeHint().height());
    ui::EjecutarModal(&d);
  }
  if (alCerrar) alCerrar();
}
