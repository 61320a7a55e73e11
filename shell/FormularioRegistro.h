// The record forms' machinery: the companies form and the roster form are
// built on it. The form keeps the window's flow: its controls, its modes
// (browsing, adding, modifying), its buttons and its messages. The binding of
// its rows to its data controls and the moves between the rows are a part it
// composes, the data control (ControlDatos.h); the search is another
// (FormularioRegistroBusqueda.h). The building of the controls, the showing
// and the storing of a row are in FormularioRegistro.cpp; the buttons
// (browsing, adding, saving through EscribirLista, deleting, cancelling) and
// the answers to Qt's events in FormularioRegistroBotones.cpp.
//
// A record form holds the rows of its table in a disconnected recordset (the
// list), shows one row at a time in data controls, and offers browsing, a
// search by key or name (exact, or through the record finder), adding,
// modifying, saving, deleting and cancelling through one row of buttons. The
// list is read once when the form opens; a save writes every pending change
// of the list in one batch, a cancel discards every pending change.
//
// Data controls are control arrays named "<array>(<index>)" ("txtCampos(1)"):
// `txtCampos` (DrakmorText), `chkCampos` (check boxes), `dtpCampos`
// (DrakmorFecha), `cboCampos` (drop-down lists) take part in showing and
// saving; `lblCampos` labels show a column; `lblDescrip` item i shows the
// description of the code held by `txtCampos` item i. Each data control names
// its column in its DataField. The form creates them with the Crear...
// functions, which bind them to the data control. The form's control order is
// the order in which the controls are shown, saved and walked by the required
// check: the order in which the form creates them, unless it gives its own
// with OrdenControles (as a form whose design order is not its creation order
// does). What a save writes back is the data control's rule: the columns
// whose controls changed, every control for a new row.
//
// A form plugs its own rules into the hooks (virtual functions) and may
// replace the buttons' handlers (the roster's family tab does).
#pragma once

#include "ControlDatos.h"
#include "FormularioRegistroBusqueda.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

class DrakmorFecha;
class DrakmorText;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SvrDatos;

class FormularioRegistro : public QDialog {
  Q_OBJECT
  // The search reads the list and shows the row it finds.
  friend class BusquedaRegistro;

 public:
  enum Modo { Consultando, Agregando, Modificando };

  // True from the start of an add until the form leaves the edit state.
  bool lAlta = false;

  Modo modo() const { return modo_; }
  db::Recordset &Lista() { return datos_.Lista(); }
  const db::Recordset &Lista() const { return datos_.Lista(); }

  // The data server the form reads and writes through.
  SvrDatos &Servidor() { return svr_; }

  // Shows the error of an operation as the forms do: its description alone.
  static void MostrarError(const std::exception &e);
  // Writes a recordset's pending rows back through the form's data server
  // (EscribirLote, core/Transaccion.h): an error reaches the caller with
  // every row still pending.
  void EscribirLote(db::Recordset &rs);

  // "txtCampos(1)": the object name of item `indice` of a control array.
  static QString NombreArreglo(const QString &arreglo, int indice);

  // Status texts.
  static constexpr const char *kListo = "Listo...";
  static constexpr const char *kAgregando = "Ud. esta Agregando un nuevo Registro.";
  static constexpr const char *kModificando = "Ud. esta Modificando el Registro.";
  static constexpr const char *kDeshecho = "Acaba de deshacer los cambios.";

 public Q_SLOTS:
  virtual void Nuevo_Click();
  virtual void Modificar_Click();
  virtual void Grabar_Click();
  virtual void Borrar_Click();
  virtual void Deshacer_Click();
  virtual void Consulta_Click();
  void Primero_Click();
  void Anterior_Click();
  void Siguiente_Click();
  void Ultimo_Click();

 protected:
  // The form reads its list and writes it back through `svr`.
  FormularioRegistro(SvrDatos &svr, QWidget *owner);

  // ---- building (from the form's constructor) ------------------------------
  DrakmorText *CrearTexto(QWidget *padre, int indice, const QString &campo);
  DrakmorFecha *CrearFecha(QWidget *padre, int indice, const QString &campo);
  QCheckBox *CrearCheck(QWidget *padre, int indice, const QString &campo, const QString &texto);
  QComboBox *CrearCombo(QWidget *padre, int indice, const QString &campo);
  QLabel *CrearEtiquetaCampo(QWidget *padre, int indice, const QString &campo);
  // A description label; `tag` names the lookup's description column.
  QLabel *CrearDescripcion(QWidget *padre, int indice, const QString &tag);
  // The row of buttons with the search controls: `Nuevo`, `Modificar`,
  // `Borrar`, `Grabar`, `Deshacer`, `Consulta`, `lblBusq`, `cboBusq`,
  // `TxtBusq`, `Primero`, `Anterior`, `Siguiente`, `Ultimo`.
  QWidget *CrearBotonera(QWidget *padre);
  // Gives the form's control order (data controls created with the Crear...
  // functions); those it leaves out follow, in creation order.
  void OrdenControles(const QList<QWidget *> &orden);

  // ---- the form's load ---------------------------------------------------
  // Opens the lookups, reads the list and shows its first row, browsing.
  // Called by the form at the end of its constructor. An error reaches the
  // caller.
  void Form_Load();

  // ---- routines ------------------------------------------------------------
  void MostrarRegistro();
  void GuardarCampos();
  void BloquearCampos();
  void DesbloquearCampos(bool agregando);
  // The buttons of browsing (a form may turn some off where they cannot act).
  virtual void BotonesConsulta();
  void BotonesEdicion();
  void InicializarValidados();
  bool ValidarRequeridos();
  QString BuscarDescripcion(const QString &tabla, const QVariant &valor, const QString &clave,
                            const QString &descripcion);
  // Locks a drop-down list created with CrearCombo (it shows its item and
  // takes no change) or unlocks it.
  static void BloquearCombo(QComboBox *c, bool bloqueado);

  // ---- hooks -------------------------------------------------------------------
  // Opening: the lookups, the search entries, the list.
  virtual void AbrirTablasAuxiliares() {}
  virtual QList<EntradaBusqueda> EntradasBusqueda() const = 0;
  virtual db::Recordset LeerLista() = 0;
  // The lookup recordset of a table name, for the description labels.
  virtual db::Recordset TablaAuxiliar(const QString &nombre) { return {}; }
  // The key column, its control, and the field that Modificar goes to.
  virtual QString ColumnaClave() const = 0;
  virtual QWidget *CampoClave() const = 0;
  virtual QWidget *CampoModificar() const;
  // The record finder of the search command.
  virtual QString ColumnaBuscador(int entrada) const = 0;
  virtual QString TituloBuscador() const = 0;
  // Whether there is a record for Modificar and Borrar to act on.
  virtual bool HayRegistroActual() const;
  // Whether the list is open and on a row.
  bool HayFilaActual() const;
  // After the data controls and labels of a row are shown.
  virtual void AlMostrarRegistro() {}
  // After the data controls are copied into the row.
  virtual void AlGuardarCampos() {}
  virtual void AlBloquear() {}
  virtual void AlDesbloquear(bool agregando) {}
  // New record: before the required marks are cleared, after they are, and
  // around showing the new row.
  virtual void AntesDeNuevo() {}
  virtual void TrasInicializarValidados() {}
  virtual void AntesDeMostrarNuevo() {}
  virtual void DespuesDeMostrarNuevo() {}
  virtual void AlModificar() {}
  // Saving: what runs before the controls are copied; false stops the save
  // with the form still editing. By default a new record must have passed
  // every required field's check.
  virtual bool ValidarAntesDeGrabar();
  // Deleting: false refuses the delete before the question.
  virtual bool PuedeBorrar() { return true; }
  // Writes every pending change of the list, a save's or a deletion's: an
  // error reaches the caller with nothing written and every change still
  // pending. By default one batch through the form's data server; a form
  // whose rows belong to a model (the roster's) saves through the model, the
  // one place its rows are written.
  virtual void EscribirLista();
  // The list has no row left (after a cancelled add or a deletion).
  virtual void EstadoVacio();
  // The search combo lost the focus with entry `entrada` selected.
  virtual void AlElegirBusqueda(int entrada) {}
  // The form became the active window.
  virtual void Form_Activate();

  // The checks of the data fields (when the focus leaves them). By default a
  // field accepts any text; a locked or disabled one is not checked.
  virtual void txtCampos_Validate(int Index, bool &Cancel);
  virtual void dtpCampos_Validate(int Index, bool &Cancel);
  virtual void txtCampos_KeyDown(int Index, qint16 &KeyCode, int Shift) {}
  virtual void dtpCampos_KeyDown(int Index, qint16 &KeyCode, int Shift) {}

  // ---- Qt ------------------------------------------------------------------
  void changeEvent(QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  bool eventFilter(QObject *obj, QEvent *ev) override;

  // ---- controls ----------------------------------------------------------------
  QMap<int, DrakmorText *> txtCampos;
  QMap<int, QCheckBox *> chkCampos;
  QMap<int, DrakmorFecha *> dtpCampos;
  QMap<int, QComboBox *> cboCampos;
  QMap<int, QLabel *> lblCampos;
  QMap<int, QLabel *> lblDescrip;

  QPushButton *Nuevo = nullptr;
  QPushButton *Modificar = nullptr;
  QPushButton *Borrar = nullptr;
  QPushButton *Grabar = nullptr;
  QPushButton *Deshacer = nullptr;
  QPushButton *Consulta = nullptr;
  QPushButton *Primero = nullptr;
  QPushButton *Anterior = nullptr;
  QPushButton *Siguiente = nullptr;
  QPushButton *Ultimo = nullptr;

  Modo modo_ = Consultando;

 private:
  // Names item `indice` of a control array.
  void Registrar(QWidget *w, const QString &arreglo, int indice);
  // The search controls and the navigation buttons, on or off together.
  void BotonesBusqueda(bool activos);
  // Whether a drop-down list is locked by BloquearCombo.
  static bool ComboBloqueado(const QComboBox *c);

  ControlDatos datos_;
  BusquedaRegistro busqueda_;
  SvrDatos &svr_;
  bool volviendoDeMensaje_ = false;
};
