/*
 * Implements the base of the record forms. Builders create each data control under an indexed
 * array name, bind it to a column through the ControlDatos, and wire its checks to per-index
 * handlers; the button bar adds the action, navigation and search controls. Form_Load opens the
 * auxiliary tables and the list, shows the first row and enters consulting mode. Showing fills the
 * controls, then each description label from an auxiliary table, while locking, unlocking and the
 * two button sets switch between consulting and editing.
 */
#include "FormularioRegistro.h"

#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Validacion.h"
#include "platform/valores/TextoDeValor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <iterator>

using namespace db;
using valores::TextoDeValor;

namespace {

constexpr const char *kTag = "Tag";
constexpr const char *kLocked = "Locked";

// The hourglass pointer while the object lives.
class Reloj {
 public:
  // The override cursor stacks, so nested Reloj objects each restore exactly one level. Form_Load
  // and the MostrarRegistro it calls are one such nesting.
  Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Reloj() { QApplication::restoreOverrideCursor(); }
  Reloj(const Reloj &) = delete;
  Reloj &operator=(const Reloj &) = delete;
};

}  // namespace

FormularioRegistro::FormularioRegistro(SvrDatos &svr, QWidget *owner)
    : QDialog(owner), busqueda_(*this), svr_(svr) {
  ui::InstalarValidacion();
}

QString FormularioRegistro::NombreArreglo(const QString &arreglo, int indice) {
  // For example, ("txtCampos", 3) gives "txtCampos(3)".
  return arreglo + "(" + QString::number(indice) + ")";
}

// ---------------------------------------------------------------------------
// Building

void FormularioRegistro::OrdenControles(const QList<QWidget *> &orden) { datos_.Ordenar(orden); }

void FormularioRegistro::Registrar(QWidget *w, const QString &arreglo, int indice) {
  w->setObjectName(NombreArreglo(arreglo, indice));
  w->setProperty("Index", indice);
}

DrakmorText *FormularioRegistro::CrearTexto(QWidget *padre, int indice, const QString &campo) {
  auto *t = new DrakmorText(padre);
  Registrar(t, "txtCampos", indice);
  // Binding appends the control to the control order. Creation order is therefore the order shown,
  // stored and checked, unless OrdenControles changes it.
  datos_.Enlazar(t, campo);
  t->setDataField(campo);
  txtCampos.insert(indice, t);
  connect(t, &DrakmorText::Validate, this,
          [this, indice](bool &cancel) { txtCampos_Validate(indice, cancel); });
  connect(t, &DrakmorText::KeyDown, this,
          [this, indice](qint16 &k, int s) { txtCampos_KeyDown(indice, k, s); });
  return t;
}

DrakmorFecha *FormularioRegistro::CrearFecha(QWidget *padre, int indice, const QString &campo) {
  auto *d = new DrakmorFecha(padre);
  Registrar(d, "dtpCampos", indice);
  datos_.Enlazar(d, campo);
  d->setDataField(campo);
  dtpCampos.insert(indice, d);
  connect(d, &DrakmorFecha::Validate, this,
          [this, indice](bool &cancel) { dtpCampos_Validate(indice, cancel); });
  connect(d, &DrakmorFecha::KeyDown, this,
          [this, indice](qint16 &k, int s) { dtpCampos_KeyDown(indice, k, s); });
  return d;
}

QCheckBox *FormularioRegistro::CrearCheck(QWidget *padre, int indice, const QString &campo,
                                          const QString &texto) {
  auto *c = new QCheckBox(texto, padre);
  Registrar(c, "chkCampos", indice);
  datos_.Enlazar(c, campo);
  chkCampos.insert(indice, c);
  return c;
}

QComboBox *FormularioRegistro::CrearCombo(QWidget *padre, int indice, const QString &campo) {
  auto *c = new QComboBox(padre);
  Registrar(c, "cboCampos", indice);
  datos_.Enlazar(c, campo);
  c->installEventFilter(this);
  cboCampos.insert(indice, c);
  return c;
}

QLabel *FormularioRegistro::CrearEtiquetaCampo(QWidget *padre, int indice, const QString &campo) {
  auto *l = new QLabel(padre);
  Registrar(l, "lblCampos", indice);
  datos_.EnlazarEtiqueta(l, campo);
  lblCampos.insert(indice, l);
  return l;
}

QLabel *FormularioRegistro::CrearDescripcion(QWidget *padre, int indice, const QString &tag) {
  // A description of any length stays inside its place: the form never
  // widens for it.
  auto *l = new ui::EtiquetaRecortada(padre);
  Registrar(l, "lblDescrip", indice);
  // The Tag names the description column that MostrarRegistro shows for the text box of the same
  // index.
  l->setProperty(kTag, tag);
  lblDescrip.insert(indice, l);
  return l;
}

QWidget *FormularioRegistro::CrearBotonera(QWidget *padre) {
  auto *w = new QWidget(padre);
  auto boton = [w](const char *nombre, const QString &texto, const QString &ayuda = QString()) {
    auto *b = new QPushButton(texto, w);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    return b;
  };
  Nuevo = boton("Nuevo", "&Nuevo");
  Modificar = boton("Modificar", "&Modifica");
  Borrar = boton("Borrar", "&Elimina");
  Grabar = boton("Grabar", "&Grabar");
  // Grabar starts off because nothing is being edited when the bar is built.
  Grabar->setEnabled(false);
  Deshacer = boton("Deshacer", "&Salir");
  // Cancelling and leaving never run a field's check.
  ui::CausaValidacion(Deshacer, false);
  Consulta = boton("Consulta", "&Consulta");
  Primero = boton("Primero", "|<", "Primer Registro");
  Anterior = boton("Anterior", "<", "Anterior Registro");
  Siguiente = boton("Siguiente", ">", "Siguiente Registro");
  Ultimo = boton("Ultimo", ">|", "Ultimo Registro");
  for (QPushButton *b : {Primero, Anterior, Siguiente, Ultimo}) b->setFixedWidth(34);

  // The search helper creates the search controls and they are only laid out here. BotonesBusqueda
  // later enables and disables them together with the navigation buttons.
  busqueda_.Crear(w);
  QLabel *lblBusq = busqueda_.lblBusq;
  QComboBox *cboBusq = busqueda_.cboBusq;
  DrakmorText *TxtBusq = busqueda_.TxtBusq;

  auto *busqueda = new QHBoxLayout;
  busqueda->addWidget(lblBusq);
  busqueda->addWidget(cboBusq);
  busqueda->addWidget(TxtBusq, 1);
  busqueda->addWidget(Consulta);
  busqueda->addSpacing(12);
  for (QPushButton *b : {Primero, Anterior, Siguiente, Ultimo}) busqueda->addWidget(b);
  auto *acciones = new QHBoxLayout;
  for (QPushButton *b : {Nuevo, Modificar, Borrar, Grabar, Deshacer}) acciones->addWidget(b);
  auto *l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addLayout(busqueda);
  l->addLayout(acciones);

  // Tab (and Enter or the arrows in the search controls) follows the row on
  // the screen: the search combo, its box and Consulta beside it, the
  // navigation buttons, then the action buttons. So Enter typed after a key
  // in the search box lands on Consulta, whose Enter runs the search.
  QWidget *orden[] = {cboBusq, TxtBusq, Consulta, Primero, Anterior, Siguiente,
                      Ultimo,  Nuevo,   Modificar, Borrar, Grabar,   Deshacer};
  // Each step links one widget to the next, so all twelve form a single chain.
  for (size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);

  connect(Nuevo, &QPushButton::clicked, this, [this] { Nuevo_Click(); });
  connect(Modificar, &QPushButton::clicked, this, [this] { Modificar_Click(); });
  connect(Grabar, &QPushButton::clicked, this, [this] { Grabar_Click(); });
  connect(Borrar, &QPushButton::clicked, this, [this] { Borrar_Click(); });
  connect(Deshacer, &QPushButton::clicked, this, [this] { Deshacer_Click(); });
  connect(Consulta, &QPushButton::clicked, this, [this] { Consulta_Click(); });
  connect(Primero, &QPushButton::clicked, this, &FormularioRegistro::Primero_Click);
  connect(Anterior, &QPushButton::clicked, this, &FormularioRegistro::Anterior_Click);
  connect(Siguiente, &QPushButton::clicked, this, &FormularioRegistro::Siguiente_Click);
  connect(Ultimo, &QPushButton::clicked, this, &FormularioRegistro::Ultimo_Click);
  return w;
}

// ---------------------------------------------------------------------------
// Opening

void FormularioRegistro::Form_Load() {
  Reloj reloj;
  // The auxiliary tables open before MostrarRegistro looks descriptions up through TablaAuxiliar.
  AbrirTablasAuxiliares();
  const QList<EntradaBusqueda> entradas = EntradasBusqueda();
  datos_.Abrir(LeerLista());
  MostrarRegistro();
  busqueda_.Cargar(entradas);
  // The form opens in consulting mode, with every field locked and the consult buttons on. lAlta
  // false means no new row is pending.
  BloquearCampos();
  BotonesConsulta();
  modo_ = Consultando;
  lAlta = false;
}

// ---------------------------------------------------------------------------
// Routines

bool FormularioRegistro::HayFilaActual() const { return datos_.HayFila(); }

bool FormularioRegistro::HayRegistroActual() const { return HayFilaActual(); }

// Gives the box of index 2, or null when there is none.
QWidget *FormularioRegistro::CampoModificar() const { return txtCampos.value(2); }

void FormularioRegistro::MostrarRegistro() {
  Reloj reloj;
  datos_.Mostrar();
  // Each description label pairs with the text box of the same index. That box's column value is
  // looked up in its baseasociada table by its campoasociado key, and the label's Tag names the
  // column shown.
  for (auto it = lblDescrip.constBegin(); it != lblDescrip.constEnd(); ++it) {
    DrakmorText *t = txtCampos.value(it.key());
    // A label with no matching box reads Null and stays empty, which also keeps a null t from
    // being dereferenced.
    const QVariant v = t ? datos_.Valor(t->DataField()) : Null();
    it.value()->setText(SinValor(v) ? QString()
                                    : BuscarDescripcion(t->baseasociada(), v, t->campoasociado(),
                                                        it.value()->property(kTag).toString()));
  }
  // The hook runs after the controls and labels are filled. The buttons are reset last, so
  // Modificar and Borrar follow whether a row is current.
  AlMostrarRegistro();
  BotonesConsulta();
}

void FormularioRegistro::GuardarCampos() {
  // lAlta picks the mode: a new row stores every control, and an edited row stores only the
  // columns changed since it was shown.
  datos_.Guardar(lAlta);
  AlGuardarCampos();
}

bool FormularioRegistro::ComboBloqueado(const QComboBox *c) { return c->property(kLocked).toBool(); }

void FormularioRegistro::BloquearCombo(QComboBox *c, bool bloqueado) {
  c->setProperty(kLocked, bloqueado);
  // A locked list can still be reached with Tab but not by a click.
  c->setFocusPolicy(bloqueado ? Qt::TabFocus : Qt::StrongFocus);
}

void FormularioRegistro::BloquearCampos() {
  for (DrakmorText *t : std::as_const(txtCampos)) t->setLocked(true);
  for (QCheckBox *c : std::as_const(chkCampos)) c->setEnabled(false);
  for (DrakmorFecha *d : std::as_const(dtpCampos)) d->setEnabled(false);
  for (QComboBox *c : std::as_const(cboCampos)) BloquearCombo(c, true);
  AlBloquear();
}

void FormularioRegistro::DesbloquearCampos(bool agregando) {
  for (DrakmorText *t : std::as_const(txtCampos)) t->setLocked(false);
  // While modifying, the key stays as it is.
  if (!agregando)
    if (auto *clave = qobject_cast<DrakmorText *>(CampoClave())) clave->setLocked(true);
  for (QCheckBox *c : std::as_const(chkCampos)) c->setEnabled(true);
  for (DrakmorFecha *d : std::as_const(dtpCampos)) d->setEnabled(true);
  for (QComboBox *c : std::as_const(cboCampos)) BloquearCombo(c, false);
  AlDesbloquear(agregando);
}

void FormularioRegistro::BotonesBusqueda(bool activos) {
  for (QWidget *w : std::initializer_list<QWidget *>{Consulta, busqueda_.cboBusq, busqueda_.lblBusq,
                                                      busqueda_.TxtBusq, Primero,
                                                      Anterior, Siguiente, Ultimo})
    w->setEnabled(activos);
}

void FormularioRegistro::BotonesConsulta() {
  // A null Nuevo means CrearBotonera never ran, so a form without the button bar skips this.
  if (!Nuevo) return;
  Nuevo->setEnabled(true);
  const bool hay = HayRegistroActual();
  Modificar->setEnabled(hay);
  Borrar->setEnabled(hay);
  Grabar->setEnabled(false);
  Deshacer->setEnabled(true);
  Deshacer->setText("&Salir");
  BotonesBusqueda(true);
}

void FormularioRegistro::BotonesEdicion() {
  if (!Nuevo) return;
  for (QPushButton *b : {Nuevo, Modificar, Borrar}) b->setEnabled(false);
  BotonesBusqueda(false);
  Grabar->setEnabled(true);
  Deshacer->setEnabled(true);
  Deshacer->setText("&Cancelar");
}

void FormularioRegistro::InicializarValidados() {
  // Only required fields are reset; each must pass its check again before ValidarRequeridos
  // accepts the row.
  for (DrakmorText *t : std::as_const(txtCampos))
    if (t->Requerido()) t->setValidado(false);
  for (DrakmorFecha *d : std::as_const(dtpCampos))
    if (d->Requerido()) d->setValidado(false);
}

bool FormularioRegistro::ValidarRequeridos() {
  // Fields are walked in the control order. The first required one not yet validated gets the
  // message and the focus.
  for (QWidget *w : datos_.Controles()) {
    // Only CampoDrakmor fields are checked; check boxes and lists always pass.
    auto *c = qobject_cast<CampoDrakmor *>(w);
    if (!c || !c->Requerido() || c->Validado()) continue;
    ui::MsgBox("El Dato ingresado en : " + c->Descripcion() + " es incorrecto",
               ui::vbCritical | ui::vbOKOnly, "Error de Carga !!");
    c->setFocus();
    return false;
  }
  return true;
}

QString FormularioRegistro::BuscarDescripcion(const QString &tabla, const QVariant &valor,
                                              const QString &clave, const QString &descripcion) {
  Recordset rs = TablaAuxiliar(tabla);
  // A closed or empty table, a missing column or no match each give an empty description rather
  // than an error.
  if (rs.State() != adStateOpen || rs.RecordCount() == 0) return QString();
  if (rs.FieldIndex(clave) < 0 || rs.FieldIndex(descripcion) < 0) return QString();
  Recordset busqueda = rs.Clone();
  busqueda.MoveFirst();
  if (!busqueda.Find(Condicion{clave, "=", valor})) return QString();
  return TextoDeValor(busqueda.Value(descripcion));
}

void FormularioRegistro::MostrarError(const std::exception &e) {
  // A data error's what() is its description.
  ui::MsgBox(QString::fromUtf8(e.what()));
}

void FormularioRegistro::EstadoVacio() {
  // Every data control empty; with no record, Modificar and Borrar are off.
  MostrarRegistro();
}

// Only a new row (lAlta) goes through the required check; an edited row always passes here.
bool FormularioRegistro::ValidarAntesDeGrabar() { return !lAlta || ValidarRequeridos(); }

// ---------------------------------------------------------------------------
// Field checks

void FormularioRegistro::txtCampos_Validate(int Index, bool &Cancel) {
  DrakmorText *t = txtCampos.value(Index);
  // A locked box is not being edited, so its check leaves the validated mark as it was.
  if (!t || t->Locked()) return;
  // The mark follows the check's outcome: a cancelled check leaves the field unvalidated for
  // ValidarRequeridos.
  t->setValidado(!Cancel);
}

void FormularioRegistro::dtpCampos_Validate(int Index, bool &Cancel) {
  DrakmorFecha *d = dtpCampos.value(Index);
  // A disabled date is not being edited and keeps its mark.
  if (!d || !d->isEnabled()) return;
  d->setValidado(!Cancel);
}
