// The declarations form: the companies, the declarations of the chosen
// company in a grid, the figures of the shown declaration, a new declaration
// header, the deletion of a declaration, and the buttons that hand the shown
// declaration to the other monthly tasks.
//
// The rules live in ModeloDJ (reachable through Modelo()); the form is its
// view. The hand-off buttons (CmNomina, CmCopia, CmImporta, cmExporta,
// cmGenerar, cmBoletas) get their actions from the features that own them
// through RegistrarAccionDJ; the form only switches them on and off with its
// state. The print button (CmImprimir) is the form's own: it previews the
// declaration, the company's declarations or the work summary
// (FrmDeclaracionJuradaImprimir.cpp, rules in ImpresionDJ.h).
#pragma once

#include "declarations/ModeloDJ.h"
#include "platform/valores/Periodo.h"

#include <QMap>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>
#include <optional>

class DrakmorText;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

class FrmDeclaracionJurada : public QWidget, public declaraciones::VistaDJ {
  Q_OBJECT

 public:
  // The form's model reads and writes through `svr`.
  explicit FrmDeclaracionJurada(SvrDatos &svr, QWidget *owner = nullptr);
  ~FrmDeclaracionJurada() override;

  declaraciones::ModeloDJ &Modelo() { return *modelo_; }
  // Whether a new declaration is being entered.
  bool EnNueva() const { return nueva_; }
  // The incomplete-roster notice (lbOK), "" when the roster is complete.
  QString AvisoNomina() const;
  // The extraordinary line's value as shown (LbDatosDj(0)).
  QString AporteExtraordinario() const;

  // Procedures of the form, also used by the hand-offs.
  void CargarDeclaraciones(const QString &periodo, qint16 secuencia);
  void MostrarDeclaracion(int n) { modelo_->MostrarDeclaracion(n); }

  // The view.
  void MostrarGrilla(const QList<QPair<QString, QString>> &filas) override;
  void SeleccionarFila(int n) override;
  void MostrarExporta(bool visible) override;
  void LimpiarDatos() override;
  void MostrarResumen(const declaraciones::ResumenDJ &resumen) override;

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  // The form's parts, built in the order of the tab chain.
  QGroupBox *ArmarEmpresa();
  QGroupBox *ArmarDeclaraciones();
  void ArmarCifras();
  QGroupBox *ArmarMarcoCifras(const QString &titulo, const char *nombre,
                              std::initializer_list<std::pair<int, const char *>> figuras,
                              QGridLayout **grilla);
  QGroupBox *ArmarObraSocial();
  QGroupBox *ArmarSindicato();
  QLabel *Figura(QWidget *padre, QGridLayout *g, int fila, int i, const QString &rotulo, int columna = 0);
  QGroupBox *ArmarNuevaDJ();
  void ArmarBotones();
  void Disponer(QGroupBox *empresa, QGroupBox *declaraciones, QGroupBox *nueva);
  void Conectar();
  void Form_Load();
  void CboEmpresas_Click();
  void MSH1_CambioFila(int fila);
  void Nuevo_Click();
  void TextDJ_Validate(int Index, bool &Cancel);
  void Grabar_Click();
  void Deshacer_Click();
  void Borrar_Click();
  void Accion(const QString &boton);
  void CmImprimir_Click();
  void ImprimirDeclaracion(bool declaracion);
  void ImprimirTodasLasDeclaraciones();
  void HabilitarNuevaDJ();
  void LimpiarNuevaDJ();
  void HabilitarEdicion(bool editando);
  // The period typed in the year and month entries; none (said to the user,
  // the focus on the entry at fault) when they hold no period from 1995.
  std::optional<valores::Periodo> PeriodoTecleado();
  void MostrarError(const std::exception &e);

  void ReservarTituloDelMarco();

  std::unique_ptr<declaraciones::ModeloDJ> modelo_;
  bool nueva_ = false;
  bool seleccionando_ = false;  // a grid selection made by the form itself

  QComboBox *CboEmpresas;
  QTableWidget *MSH1;
  QGroupBox *FrameDJ;
  QMap<int, QLabel *> LbDatosDj;
  QLabel *lbOK, *Label7;
  QLabel *lbAcuerdo2019, *Acuerdo2019, *lbAcuerdoDNU665, *AcuerdoDNU665;
  QLabel *lbZurBrusa, *ZurBrusa, *Expediente, *LbExpediente;
  DrakmorText *TextDJ[2];
  QComboBox *CboSecuencia;
  QPushButton *Nuevo, *Grabar, *Borrar, *Deshacer;
  QPushButton *CmCopia, *CmImporta, *cmExporta, *CmNomina, *cmGenerar, *CmImprimir, *cmBoletas;
};

// The action of a hand-off button of the declarations form, by the button's
// objectName ("CmNomina", "cmGenerar", ...); it runs on the open form when
// the button is clicked. An error it throws is shown by its description.
using AccionDJ = std::function<void(FrmDeclaracionJurada &)>;
void RegistrarAccionDJ(const QString &boton, AccionDJ accion);

// Builds the form over `svr` for the window registry: an error of its load
// is shown (its description) and no window comes back.
QWidget *CrearFrmDeclaracionJurada(SvrDatos &svr, QWidget *owner);
