/*
 * Edits the Empresa table one company at a time, on the record form FormularioRegistro. The
 * constructor builds the general frame, the contact frame, a hidden frame of registry fields and
 * the button bar, then calls Form_Load once every control exists. The overrides give the base form
 * its list (the whole table), its single lookup (the ART list), its search entries and its key
 * field (the CUIT). The checks demand a valid CUIT that is not yet stored when adding and a
 * non-empty name, and they refuse to delete the sample company. CrearFrmEmpresa builds the form,
 * showing any error of construction and returning null.
 */
#include "FrmEmpresa.h"

#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace db;

FrmEmpresa::FrmEmpresa(SvrDatos &svr, QWidget *owner) : FormularioRegistro(svr, owner) {
  setObjectName("FrmEmpresa");
  setWindowTitle("Actualización de Empresas");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  // Frame "General": the company's identity and its two flags.
  auto *general = new QGroupBox("General", this);
  general->setObjectName("Frame1");
  auto *g = new QGridLayout(general);
  int fila = 0;
  // The captions are named as elements of a Label1 array, using the same index as their field.
  auto caption = [](QWidget *padre, int indice, const QString &texto) {
    auto *l = new QLabel(texto, padre);
    l->setObjectName(NombreArreglo("Label1", indice));
    return l;
  };
  // Puts a caption in column 0 and its field in column 1, spanning `columnas` columns, then
  // advances `fila`. `fila` is captured by reference, so each frame resets it before its first
  // row.
  auto texto = [&](QWidget *padre, QGridLayout *grilla, int indice, const QString &campo,
                   const QString &rotulo, int largo, int columnas = 3) {
    DrakmorText *t = CrearTexto(padre, indice, campo);
    t->setLargoMaximo(largo);
    QLabel *l = caption(padre, indice, rotulo);
    l->setBuddy(t);
    grilla->addWidget(l, fila, 0);
    grilla->addWidget(t, fila, 1, 1, columnas);
    ++fila;
    return t;
  };

  // The CUIT is text field 1, the one CampoClave returns. It is required and masked, and it is
  // placed directly rather than through `texto` so that it does not span the row.
  DrakmorText *cuit = CrearTexto(general, 1, "idEmpresa");
  cuit->setMascara("XX-XXXXXXXX-X");
  cuit->setDescripcion("CUIT de la Empresa");
  cuit->setRequerido(true);
  cuit->setMaximumWidth(130);
  g->addWidget(caption(general, 1, "CUIT :"), fila, 0);
  g->addWidget(cuit, fila, 1);
  ++fila;
  DrakmorText *nombre = texto(general, g, 2, "Nombre", "Razón Social :", 40);
  nombre->setDescripcion("Nombre o Razón Social");
  nombre->setRequerido(true);
  texto(general, g, 3, "Domicilio", "Domicilio :", 40);
  DrakmorText *localidad = CrearTexto(general, 4, "Localidad");
  localidad->setLargoMaximo(25);
  DrakmorText *postal = CrearTexto(general, 5, "CodPostal");
  postal->setLargoMaximo(4);
  postal->setMaximumWidth(60);
  g->addWidget(caption(general, 4, "Localidad :"), fila, 0);
  g->addWidget(localidad, fila, 1);
  g->addWidget(caption(general, 5, "Cod.Postal :"), fila, 2, Qt::AlignRight);
  g->addWidget(postal, fila, 3);
  ++fila;
  texto(general, g, 6, "Telefonos", "Telefonos :", 30);
  // The check indexes 0 and 1 are the ones DespuesDeMostrarNuevo sets for a new company.
  QCheckBox *asignaciones =
      CrearCheck(general, 0, "PagaAsignaciones", "Sistema Unico de Asignaciones");
  QCheckBox *afip = CrearCheck(general, 1, "ExportaAFIP", "Exporta a SIJP (AFIP)");
  g->addWidget(asignaciones, fila, 1);
  g->addWidget(afip, fila, 2, 1, 2);
  ++fila;
  g->setColumnStretch(1, 1);

  // Contact, e-mail and web site.
  auto *contacto = new QGroupBox(this);
  contacto->setObjectName("Frame2");
  auto *c = new QGridLayout(contacto);
  fila = 0;
  texto(contacto, c, 8, "Contacto", "Contacto :", 35, 1);
  for (const auto &[indice, campo, rotulo] :
       {std::tuple{9, "Email", "E-mail :"}, std::tuple{10, "EmailNoticias", "E-mail Noticias :"},
        std::tuple{11, "Web", "Pag.Web:"}}) {
    DrakmorText *t = texto(contacto, c, indice, campo, rotulo, 50, 1);
    // E-mail and web addresses are converted to lower case as they are typed.
    t->setConversion(CampoDrakmor::Minusculas);
  }
  c->setColumnStretch(1, 1);

  // Fields never shown: the ART and the company's registry numbers keep the
  // values of the row shown and are written back unchanged.
  auto *ocultos = new QWidget(this);
  ocultos->setObjectName("Ocultos");
  ocultos->setVisible(false);
  auto *o = new QGridLayout(ocultos);
  fila = 0;
  texto(ocultos, o, 7, "idART", "ART :", 5, 1);
  o->addWidget(CrearDescripcion(ocultos, 7, "Nombre"), 0, 2);
  texto(ocultos, o, 0, "NroKOLT", "Nro. KOLT :", 4, 1);
  texto(ocultos, o, 12, "NroZUR", "Nro. ZUR :", 4, 1);
  texto(ocultos, o, 13, "NroVortan", "Nro. Vortan :", 4, 1);
  // Field 7, the ART code, is tied to the PM_ART lookup by idART. Its description control sits
  // beside it.
  txtCampos[7]->setBaseasociada("PM_ART");
  txtCampos[7]->setCampoasociado("idART");

  auto *botones = new QGroupBox(this);
  botones->setObjectName("Frame3");
  auto *b = new QVBoxLayout(botones);
  b->addWidget(CrearBotonera(botones));

  auto *l = new QVBoxLayout(this);
  l->addWidget(general);
  l->addWidget(contacto);
  l->addWidget(ocultos);
  l->addWidget(botones);
  // The dialog takes the size its layout asks for and cannot be resized.
  l->setSizeConstraint(QLayout::SetFixedSize);

  Form_Load();
}

void FrmEmpresa::AbrirTablasAuxiliares() {
  // The ART list is opened once and kept in art_. TablaAuxiliar hands it back whatever name is
  // asked for.
  art_ = Servidor().ObtenerRecordset("PM_ART_TT", false, adCmdStoredProc);
}

QList<EntradaBusqueda> FrmEmpresa::EntradasBusqueda() const {
  return {{"CUIT", "idEmpresa", "XX-XXXXXXXX-X", 0},
          {"Razon Social", "Nombre", "XXXXXXXX", 0},
          {"Domicilio", "Domicilio", "XXXXXXXX", 0}};
}

Recordset FrmEmpresa::LeerLista() {
  return Servidor().ObtenerRecordset("select * from Empresa", false, adCmdText);
}

Recordset FrmEmpresa::TablaAuxiliar(const QString &) { return art_; }

QWidget *FrmEmpresa::CampoClave() const { return txtCampos.value(1); }

// Entry 2 searches the address; every other entry, the CUIT's (0) included, searches the name. For
// example, entry 0 gives "Nombre".
QString FrmEmpresa::ColumnaBuscador(int entrada) const {
  return entrada == 2 ? "Domicilio" : "Nombre";
}

// A current record needs an open list with at least one row; a closed list or an empty one gives
// false.
bool FrmEmpresa::HayRegistroActual() const {
  const Recordset &l = Lista();
  return l.State() == adStateOpen && l.RecordCount() > 0;
}

void FrmEmpresa::DespuesDeMostrarNuevo() {
  chkCampos[0]->setChecked(true);   // PagaAsignaciones
  chkCampos[1]->setChecked(false);  // ExportaAFIP
}

bool FrmEmpresa::PuedeBorrar() {
  // Only the sample company is refused; any other row, or no row, may be deleted.
  if (HayFilaActual() && Lista().Value("idEmpresa").toString() == kEmpresaEjemplo) {
    ui::MsgBox("No se puede Eliminar la Empresa Ejemplo");
    return false;
  }
  return true;
}

// The check digit is tested first, so the Empresa_T lookup runs only for a CUIT whose digit is
// right. Any row returned means the CUIT is already stored, and the entry is refused.
bool FrmEmpresa::ValidarCuit(const QString &cuit) {
  if (!VerificarDigitoCuit(cuit)) {
    ui::MsgBox("El CUIT ingresado es Incorrecto", ui::vbCritical | ui::vbOKOnly, "Atención !!!");
    return false;
  }
  const Recordset existe = Servidor().ObtenerRecordset("Empresa_T", false, adCmdStoredProc, cuit);
  if (existe.RecordCount() > 0) {
    ui::MsgBox("El valor que esta ingresando ya existe !!!", ui::vbCritical | ui::vbOKOnly,
               "Atencion !!");
    return false;
  }
  return true;
}

void FrmEmpresa::txtCampos_Validate(int Index, bool &Cancel) {
  DrakmorText *t = txtCampos.value(Index);
  // A locked field means browsing. Returning here also skips setValidado, so the field keeps its
  // earlier mark.
  if (!t || t->Locked()) return;  // browsing: no check, the mark stays
  try {
    if (Index == 1) {
      // The CUIT is checked only while a company is being added.
      if (lAlta) Cancel = !ValidarCuit(t->Text());
    } else if (Index == 2) {
      if (t->Text().isEmpty()) {
        ui::MsgBox("El Dato ingresado en : " + t->Descripcion() + " es Incorrecto ",
                   ui::vbCritical | ui::vbOKOnly, "Selecionar " + t->Descripcion());
        Cancel = true;
      }
    }
  } catch (const std::exception &e) {
    MostrarError(e);
    Cancel = true;
  }
  // The field's validated mark follows the outcome: cleared on any failure, set otherwise.
  t->setValidado(!Cancel);
}

void FrmEmpresa::setVisible(bool visible) {
  // The form opens centred on the screen, not over the main window that owns
  // it: placed before it is first shown, so nothing moves it afterwards.
  if (visible && !centrada_) {
    centrada_ = true;
    ensurePolished();
    // WA_Resized is set only once the size has been set explicitly. Without it, adjustSize gives
    // the form its layout's size, so the centring uses the real dimensions.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    CentrarEnPantalla(this);
  }
  FormularioRegistro::setVisible(visible);
}

QWidget *CrearFrmEmpresa(SvrDatos &svr, QWidget *owner) {
  try {
    return new FrmEmpresa(svr, owner);
  } catch (const std::exception &e) {
    // An exception from the constructor is shown and null is returned, so the caller must check
    // the result before using it.
    FormularioRegistro::MostrarError(e);
    return nullptr;
  }
}
