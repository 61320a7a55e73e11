// The roster form's controls. The data controls are created tab 3 first,
// then tab 1, then tab 0: that is the order in which they are stored and in
// which the required check walks them, so a column held on two tabs keeps
// the value of its control on tab 1.
#include "FrmEmpleados.h"

#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace empleados::campos;

namespace {

// The placing of captions and fields on one grid: a caption and its field
// take two columns.
struct Grilla {
  QWidget *padre;
  QGridLayout *g;
  // Puts a caption in column `par * 2`, right-aligned, and makes it the buddy of `campo` when one
  // is given, so the caption's mnemonic moves focus to that field. For example, Rotulo(3, 1, …)
  // lands in row 3, column 2.
  QLabel *Rotulo(int fila, int par, const QString &texto, QWidget *campo = nullptr) {
    auto *l = new QLabel(texto, padre);
    if (campo) l->setBuddy(campo);
    g->addWidget(l, fila, par * 2, Qt::AlignRight);
    return l;
  }
  // Puts the field in the column after its caption, `par * 2 + 1`, spanning `ancho` columns. For
  // example, Poner(w, 1, 0, 3) fills columns 1 to 3 of row 1, the caption pair's field cell and
  // the next pair's two cells.
  void Poner(QWidget *w, int fila, int par, int ancho = 1) {
    g->addWidget(w, fila, par * 2 + 1, 1, ancho);
  }
};

// How Formato shapes a text field: free text, digits only, or an amount.
enum Entrada { Texto, Digitos, Importe };

// Texto only limits the length. Digitos also restricts entry to digits. Importe ignores `largo`
// and always gives 2 decimals, a length of 10 and right alignment. Only free text longer than 13
// characters may stretch (16777215 is Qt's largest widget size); every other field is capped at
// 110 pixels. For example, Nombre (30) stretches, while CUIL (13) stays narrow.
void Formato(DrakmorText *t, Entrada e, int largo) {
  switch (e) {
    case Texto: t->setLargoMaximo(largo); break;
    case Digitos:
      t->setTipoCaracteres(CampoDrakmor::SoloNumeros);
      t->setLargoMaximo(largo);
      break;
    case Importe:
      t->setDecimales(2);
      t->setLargoMaximo(10);
      t->setAlignment(Qt::AlignRight);
      break;
  }
  t->setMaximumWidth(e == Texto && largo > 13 ? 16777215 : 110);
}

}  // namespace

// Builds the header with the company, period and sequence labels. Only their object names and the
// sequence's starting caption are set here. LbEmpresa takes stretch 1, so it absorbs the spare
// width and the period and sequence stay packed to the right.
QWidget *FrmEmpleados::CrearEncabezado() {
  auto *marco = new QGroupBox("Declaración Jurada", this);
  marco->setObjectName("Frame1");
  auto *h = new QHBoxLayout(marco);
  LbEmpresa = new QLabel(marco);
  LbEmpresa->setObjectName("LbEmpresa");
  lbPeriodo = new QLabel(marco);
  lbPeriodo->setObjectName("lbPeriodo");
  lbSecuencia = new QLabel("0- Original", marco);
  lbSecuencia->setObjectName("lbSecuencia");
  h->addWidget(LbEmpresa, 1);
  h->addWidget(new QLabel("Periodo :", marco));
  h->addWidget(lbPeriodo);
  h->addSpacing(16);
  h->addWidget(new QLabel("Secuencia :", marco));
  h->addWidget(lbSecuencia);
  return marco;
}

// Builds tab 3: the read-only CUIL and name, the tax agency's lists, the three situations with
// their days, the remuneration parts and the fourteen remuneration fields. Being built first,
// these controls come before tab 1's in storage, which matters for the columns both tabs bind.
QWidget *FrmEmpleados::CrearSolapaAFIP() {
  auto *p = new QWidget;
  auto *v = new QVBoxLayout(p);
  auto *arriba = new QWidget(p);
  Grilla g{arriba, new QGridLayout(arriba)};
  g.Rotulo(0, 0, "CUIL :");
  g.Poner(CrearEtiquetaCampo(arriba, 2, "CUIL"), 0, 0);
  g.Poner(CrearEtiquetaCampo(arriba, 3, "Nombre"), 0, 1, 3);
  // Each tax-agency list is created by combosAF_ from its list index and takes one
  // caption-and-field pair of the top grid. The same width argument goes to all four lists; the
  // situation lists below use another.
  auto combo = [&](int indice, int fila, int par, const QString &rotulo) {
    QComboBox *c = combosAF_.Crear(arriba, indice, 24, this);
    g.Rotulo(fila, par, rotulo, c);
    g.Poner(c, fila, par);
    return c;
  };
  combo(4, 1, 0, "Tipo Empleador :");
  combo(1, 1, 1, "Codigo Siniestro:");
  combo(2, 2, 0, "Localidad :");
  combo(3, 2, 1, "Régimen :");
  g.Poner(CrearCheck(arriba, kConvencionado, "AF_MarcaConvencionado", "Trabajador en convenio"), 3, 0);
  DrakmorText *hijos = CrearTexto(arriba, kCantidadHijos, "CantidaddeHijos");
  Formato(hijos, Digitos, 2);
  g.Rotulo(3, 1, "Cant.Hijos :", hijos);
  g.Poner(hijos, 3, 1);
  QComboBox *operacion = CrearCombo(arriba, kTipoOperacion, "AF_TipoOperacion");
  operacion->addItems({"N.Completa", "Novedades"});
  g.Rotulo(4, 0, "Tipo Operación:", operacion);
  g.Poner(operacion, 4, 0);
  v->addWidget(arriba);

  auto *situaciones = new QGroupBox("Situaciones de Revista del Periodo", p);
  auto *gs = new QGridLayout(situaciones);
  int fila = 0;
  // Each situation list sits in its own grid row beside its day field. The lists go in the order
  // 7, 5, 6 while the days go 1, 2, 3. Column 3 stretches so that the three columns stay packed on
  // the left.
  for (const auto &[combo, dia, campoDia] :
       {std::tuple{7, kDia1, "AF_Dia1"}, std::tuple{5, kDia2, "AF_Dia2"},
        std::tuple{6, kDia3, "AF_Dia3"}}) {
    QComboBox *c = combosAF_.Crear(situaciones, combo, 30, this);
    DrakmorText *d = CrearTexto(situaciones, dia, campoDia);
    Formato(d, Digitos, 2);
    gs->addWidget(c, fila, 0);
    gs->addWidget(new QLabel("Día :", situaciones), fila, 1);
    gs->addWidget(d, fila, 2);
    ++fila;
  }
  gs->setColumnStretch(3, 1);
  v->addWidget(situaciones);

  auto *importes = new QWidget(p);
  auto *h = new QVBoxLayout(importes);
  h->setContentsMargins(0, 0, 0, 0);
  auto *partes = new QGroupBox(importes);
  Grilla gp{partes, new QGridLayout(partes)};
  fila = 0;
  // The parts fill the grid column by column, three rows deep: row fila % 3, pair fila / 3. For
  // example, the fifth entry (fila 4, the overtime hours count) goes to row 1 of pair 1, columns 2
  // and 3. The largo of 2 limits only the digit fields; Importe ignores it.
  for (const auto &[indice, campo, rotulo, entrada] :
       {std::tuple{kSueldo, "AF_SueldoAdic", "Sueldo :", Importe},
        std::tuple{kAdicionales, "AF_Adicionales", "Adicionales :", Importe},
        std::tuple{kSAC, "AF_SAC", "SAC :", Importe},
        std::tuple{kHorasExtras, "AF_HsExtra", "Imp.Horas Extras:", Importe},
        std::tuple{kCantidadHorasExtras, "AF_CantidadHorasExtras", "Cant.H.Extras.", Digitos},
        std::tuple{kPremios, "AF_Premios", "Premios.", Importe},
        std::tuple{kVacaciones, "AF_Vacaciones", "Vacaciones :", Importe},
        std::tuple{kDiasTrabajados, "AF_DiasTrabajados", "Dias :", Digitos},
        std::tuple{kHorasTrabajadas, "AF_HorasTrabajadas", "Hs:", Digitos},
        std::tuple{kZonaDesfavorable, "AF_ZonaD", "Plus Zona Des.", Importe},
        std::tuple{kNoRemunerativo, "AF_ConceptoNoRemunerativo", "No Remunerativo.", Importe}}) {
    DrakmorText *t = CrearTexto(partes, indice, campo);
    Formato(t, entrada, 2);
    gp.Rotulo(fila % 3, fila / 3, rotulo, t);
    gp.Poner(t, fila % 3, fila / 3);
    ++fila;
  }
  h->addWidget(partes);

  auto *remuneraciones = new QGroupBox("Remuneraciones", importes);
  Grilla gr{remuneraciones, new QGridLayout(remuneraciones)};
  int i = 0;
  // Five rows per column pair: row i % 5, pair i / 5. For example, Remuneración 4 (i = 4) closes
  // pair 0 at row 4 and Remuneración 5 (i = 5) opens pair 1 at row 0; the fourteen entries take
  // three pairs, the last holding four. RemuneracionTotal, RemuneracionImponible4,
  // RemuneracionImponible5 and AporteAdicionaldeOS are also bound by controls on tab 1.
  for (const auto &[indice, campo, rotulo] :
       {std::tuple{kRemuneracionTotalAFIP, "RemuneracionTotal", "Remuneración Total :"},
        std::tuple{kRemuneracion1, "AF_RemuneracionImponibleAportes", "Remuneración 1 :"},
        std::tuple{kRemuneracion2, "AF_RemuneracionImponibleContribuciones", "Remuneración 2 :"},
        std::tuple{kRemuneracion3, "AF_Remuneracionimponible3", "Remuneración 3 :"},
        std::tuple{kRemuneracion4, "RemuneracionImponible4", "Remuneración 4 :"},
        std::tuple{kRemuneracion5, "RemuneracionImponible5", "Remuneración 5 :"},
        std::tuple{kRemuneracion6, "Remuneracionimponible6", "Remuneración 6 :"},
        std::tuple{kRemuneracion7, "AF_Remuneracion7", "Remuneración 7 :"},
        std::tuple{kRemuneracion8, "AF_Rem788_05", "Rem.Dec.788/05 Remuneración  8 :"},
        std::tuple{kRemuneracion9, "AF_Remuneracion9", "Remuneración 9 :"},
        std::tuple{kMaternidad, "AF_Maternidad", "Maternidad :"},
        std::tuple{kRectificaRemuneracion, "AF_RetificaRemuneracion", "Ret. Remuneración :"},
        std::tuple{kAdicionalObraSocialAFIP, "AporteAdicionaldeOS", "Imp. Adicional OS:"},
        std::tuple{kAsignacionesFamiliares, "AF_AsignacionesFamiliaresPagadas",
                   "Asignaciones Fam. :"}}) {
    DrakmorText *t = CrearTexto(remuneraciones, indice, campo);
    Formato(t, Importe, 10);
    gr.Rotulo(i % 5, i / 5, rotulo, t);
    gr.Poner(t, i % 5, i / 5);
    ++i;
  }
  h->addWidget(remuneraciones, 1);
  v->addWidget(importes);
  auto *version = new QLabel("Compatible Version 33 SICOS.", p);
  version->setObjectName("Label3");
  v->addWidget(version, 0, Qt::AlignRight);
  v->addStretch(1);
  return p;
}

// Builds tab 1: the health-fund code and the working time, the situation, condition, activity and
// hiring codes with their descriptions, the flags, the remuneration amounts, the special agreement
// check and the contributions panel.
QWidget *FrmEmpleados::CrearSolapaDeclaracion() {
  auto *p = new QWidget;
  Grilla g{p, new QGridLayout(p)};
  // Captions that other code reaches by number are built here: each is named like an array element
  // and kept in Label2 under `indice`, so they can be found by number later.
  auto label2 = [&](int indice, int fila, int par, const QString &texto, QWidget *campo) {
    QLabel *l = g.Rotulo(fila, par, texto, campo);
    l->setObjectName(NombreArreglo("Label2", indice));
    Label2.insert(indice, l);
    return l;
  };
  g.Rotulo(0, 0, "CUIL :");
  g.Poner(CrearEtiquetaCampo(p, 0, "CUIL"), 0, 0);
  // The name label spans columns 2 and 3, beside the CUIL.
  g.g->addWidget(CrearEtiquetaCampo(p, 7, "Nombre"), 0, 2, 1, 2);

  // The code is tied to the health-fund lookup through its idObraSocial column, and the
  // description control of the same index shows the matching entry.
  DrakmorText *os = CrearTexto(p, kObraSocial, "CodigodeObraSocial");
  Formato(os, Digitos, 6);
  os->setBaseasociada("AF_ObraSociales_TT");
  os->setCampoasociado("idObraSocial");
  g.Rotulo(1, 0, "Código Obra Social :", os);
  g.Poner(os, 1, 0);
  // A code's description starts right after the code, so that the usual
  // ones read whole.
  g.g->addWidget(CrearDescripcion(p, kObraSocial, "Descripcion"), 1, 2, 1, 2);

  QComboBox *horas = CrearCombo(p, kCantidadHoras, "CantidadHoras");
  horas->addItems({"4- Horas (Media Jormada)", "8- Horas (Jornada Completa)"});
  g.Rotulo(2, 0, "Cant. Horas :", horas);
  g.Poner(horas, 2, 0);
  // activated fires only on a choice made by the user, not when the index is set from code, so
  // showing a row does not reach cboCampos_Click. That function also returns while browsing.
  connect(horas, &QComboBox::activated, this, [this] { cboCampos_Click(kCantidadHoras); });
  DrakmorText *adherentes = CrearTexto(p, kAdherentes, "CantidaddeAdherentes");
  Formato(adherentes, Digitos, 2);
  g.Rotulo(2, 1, "Cant. Adherentes :", adherentes);
  g.Poner(adherentes, 2, 1);

  int fila = 3;
  // Each three-digit code is tied to its lookup table and key column. Its description goes in
  // columns 2 and 3 of the same row.
  for (const auto &[indice, campo, rotulo, consulta, clave] :
       {std::tuple{kSituacion, "CodigodeSituacion", "Situación :", "AF_SituaciondeRevista_TT",
                   "CodigodeSituacion"},
        std::tuple{kCondicion, "CodigodeCondicion", "Condición :", "AF_Condicion_TT",
                   "idCondicion"},
        std::tuple{kActividad, "CodigodeActividad", "Actividad :", "AF_Actividades_TT",
                   "idActividad"},
        std::tuple{kModalidad, "CodigodeModalidad", "Modalidad de  : Contratación      ",
                   "AF_ModalidaddeContratacion_TT", "idModalidaddeContratacion"}}) {
    DrakmorText *t = CrearTexto(p, indice, campo);
    Formato(t, Digitos, 3);
    t->setBaseasociada(consulta);
    t->setCampoasociado(clave);
    g.Rotulo(fila, 0, rotulo, t);
    g.Poner(t, fila, 0);
    g.g->addWidget(CrearDescripcion(p, indice, "Descripcion"), fila, 2, 1, 2);
    ++fila;
  }
  g.Poner(CrearCheck(p, kIncapacitado, "Incapacitado", "Incapacitado"), fila, 0);
  g.Poner(CrearCheck(p, kMonotributo, "Monotributo", "Empleado Monotributista"), fila, 1);
  ++fila;

  auto importe = [&](int indice, const QString &campo) {
    DrakmorText *t = CrearTexto(p, indice, campo);
    Formato(t, Importe, 10);
    return t;
  };
  DrakmorText *total = importe(kRemuneracionTotal, "RemuneracionTotal");
  g.Rotulo(fila, 0, "Remuneración Total :", total);
  g.Poner(total, fila, 0);
  g.Poner(CrearCheck(p, kSindicato, "Sindicato", "Cuota Sindical (Art. 57)"), fila, 1);
  ++fila;
  DrakmorText *zur = importe(kRemuneracionZUR, "RemuneracionZUR");
  label2(34, fila, 0, "Remuneración ZUR :", zur);
  g.Poner(zur, fila, 0);
  // The decree and salary-increase amounts are both placed in the same cell (row fila, column 3)
  // and share the caption lbDecreto14, which keeps its array-style name.
  DrakmorText *decreto = importe(kDecreto, "RemuneracionImponible5");
  DrakmorText *aumento = importe(kAumentoSalario, "AumentoSalario");
  lbDecreto14 = g.Rotulo(fila, 1, "Rem.Dto. 1273/2641:", decreto);
  lbDecreto14->setObjectName(NombreArreglo("lbDecreto", 14));
  g.Poner(decreto, fila, 1);
  g.Poner(aumento, fila, 1);
  ++fila;
  DrakmorText *baseOS = importe(kBaseObraSocial, "RemuneracionImponible4");
  label2(1, fila, 0, "Rem. Imponible Obra Social :", baseOS);
  g.Poner(baseOS, fila, 0);
  DrakmorText *adicional = importe(kAdicionalObraSocial, "AporteAdicionaldeOS");
  // The additional health-fund caption and field start hidden but stay bound to
  // AporteAdicionaldeOS. CalcularAportesEmpleado writes its computed amount into the field, and
  // MostrarAportes reads the field's text.
  label2(2, fila, 1, "Importe Adicional OS:", adicional)->setVisible(false);
  g.Poner(adicional, fila, 1);
  adicional->setVisible(false);
  ++fila;
  // chkKorvel is a plain checkbox bound to no column. CalcularAportesEmpleado counts it only when
  // acuerdoEspecial_ is set.
  chkKorvel = new QCheckBox(p);
  chkKorvel->setObjectName("chkKorvel");
  lbkorvel = new QLabel("Expediente 1664304/15 ZUR-KORVEL", p);
  lbkorvel->setObjectName("lbkorvel");
  lbkorvel->setBuddy(chkKorvel);
  auto *korvel = new QHBoxLayout;
  korvel->addWidget(chkKorvel);
  korvel->addWidget(lbkorvel, 1);
  g.g->addLayout(korvel, fila, 0, 1, 4);
  ++fila;
  // The contributions panel adds its controls from row fila on. The stretch on row fila + 1 and on
  // column 3 pushes the tab's content to the top left.
  aportes_.Crear(p, g.g, fila);
  g.g->setRowStretch(fila + 1, 1);
  g.g->setColumnStretch(3, 1);
  return p;
}

// Builds tab 0, the personal data. It is built last, so its controls follow those of tabs 3 and 1.
QWidget *FrmEmpleados::CrearSolapaGeneral() {
  auto *p = new QWidget;
  Grilla g{p, new QGridLayout(p)};
  auto texto = [&](int indice, const QString &campo, Entrada e, int largo) {
    DrakmorText *t = CrearTexto(p, indice, campo);
    Formato(t, e, largo);
    return t;
  };
  // At exactly 13 characters the CUIL counts as short in Formato and keeps the 110-pixel cap. The
  // mask adds the two dashes, and only digits are typed.
  DrakmorText *cuil = texto(kCuil, "CUIL", Texto, 13);
  cuil->setMascara("XX-XXXXXXXX-X");
  cuil->setTipoCaracteres(CampoDrakmor::SoloNumeros);
  g.Rotulo(0, 0, "CUIL :", cuil);
  g.Poner(cuil, 0, 0);
  DrakmorText *nombre = texto(kNombre, "Nombre", Texto, 30);
  nombre->setConversion(CampoDrakmor::Mayusculas);
  g.Rotulo(1, 0, "Nombre :", nombre);
  g.Poner(nombre, 1, 0, 3);
  DrakmorText *tipo = texto(kTipoDocumento, "idTipoDocumento", Texto, 2);
  tipo->setConversion(CampoDrakmor::Mayusculas);
  tipo->setBaseasociada("PM_TipoDocumento_TT");
  tipo->setCampoasociado("idTipoDocumento");
  g.Rotulo(2, 0, "T. Documento :", tipo);
  // The document type and number share the field cell of row 2, in one horizontal layout. The
  // number is limited to 8 digits.
  auto *doc = new QHBoxLayout;
  doc->addWidget(tipo);
  DrakmorText *numero = texto(kNroDocumento, "NroDocumento", Digitos, 8);
  doc->addWidget(numero);
  g.g->addLayout(doc, 2, 1);
  DrakmorText *calle = texto(kCalle, "Calle", Texto, 30);
  g.Rotulo(3, 0, "Domicilio :", calle);
  g.Poner(calle, 3, 0);
  auto *puerta = new QHBoxLayout;
  // The door number, floor and apartment go in one row of their own captions and fields, across
  // columns 2 and 3 of row 3, beside the street.
  for (const auto &[indice, campo, rotulo, entrada, largo] :
       {std::tuple{kNroPuerta, "NroPuerta", "Nro.Pta :", Digitos, 5},
        std::tuple{kPiso, "Piso", "Piso:", Texto, 4},
        std::tuple{kDepto, "Depto", "Dto :", Texto, 4}}) {
    DrakmorText *t = texto(indice, campo, entrada, largo);
    auto *l = new QLabel(rotulo, p);
    l->setBuddy(t);
    puerta->addWidget(l);
    puerta->addWidget(t);
  }
  g.g->addLayout(puerta, 3, 2, 1, 2);
  DrakmorText *localidad = texto(kLocalidad, "Localidad", Texto, 20);
  g.Rotulo(4, 0, "Localidad :", localidad);
  g.Poner(localidad, 4, 0);
  DrakmorText *postal = texto(kCodigoPostal, "CodigoPostal", Texto, 4);
  g.Rotulo(4, 1, "Cod.Postal :", postal);
  g.Poner(postal, 4, 1);
  DrakmorText *telefono = texto(kTelefono, "Telefono", Texto, 15);
  g.Rotulo(5, 0, "Telefonos :", telefono);
  g.Poner(telefono, 5, 0);
  DrakmorText *sexo = texto(kSexo, "Sexo", Texto, 1);
  sexo->setTipoCaracteres(CampoDrakmor::SoloLetras);
  sexo->setConversion(CampoDrakmor::Mayusculas);
  g.Rotulo(6, 0, "Sexo :", sexo);
  // The sex field and lbSexo share column 1 of row 6. The spouse check goes to column 3 of the
  // same row through Poner(…, 6, 1).
  auto *s = new QHBoxLayout;
  s->addWidget(sexo);
  lbSexo = new QLabel(p);
  lbSexo->setObjectName("lbSexo");
  s->addWidget(lbSexo, 1);
  g.g->addLayout(s, 6, 1);
  g.Poner(CrearCheck(p, kConyuge, "Conyuge", "Cónyuge"), 6, 1);
  DrakmorFecha *nacimiento = CrearFecha(p, kFechaNacimiento, "FechaNacimiento");
  g.Rotulo(7, 0, "Fecha Nacimiento:", nacimiento);
  g.Poner(nacimiento, 7, 0);
  int fila = 8;
  // The marital status (1 digit) and nationality (3 digits) codes are tied to their lookups. Their
  // descriptions read the Nombre column and span three columns.
  for (const auto &[indice, campo, rotulo, largo, consulta, clave] :
       {std::tuple{kEstadoCivil, "idEstadoCivil", "Estado Civil :", 1, "PM_EstadoCivil_TT",
                   "idEstadoCivil"},
        std::tuple{kNacionalidad, "idNacionalidad", "Nacionalidad :", 3, "PM_Nacionalidad_TT",
                   "idNacionalidad"}}) {
    DrakmorText *t = texto(indice, campo, Digitos, largo);
    t->setBaseasociada(consulta);
    t->setCampoasociado(clave);
    g.Rotulo(fila, 0, rotulo, t);
    g.Poner(t, fila, 0);
    g.Poner(CrearDescripcion(p, indice, "Nombre"), fila, 1, 3);
    ++fila;
  }
  DrakmorFecha *alta = CrearFecha(p, kFechaAlta, "FechaAlta");
  g.Rotulo(fila, 0, "Fecha Ingreso:", alta);
  g.Poner(alta, fila, 0);
  DrakmorFecha *baja = CrearFecha(p, kFechaBaja, "FechaBaja");
  g.Rotulo(fila, 1, "Fecha Baja :", baja);
  g.Poner(baja, fila, 1);
  ++fila;
  // The reason for leaving is a one-digit code tied to PM_MotivoBaja_TT. It carries its own
  // description text, which its messages can show.
  DrakmorText *motivo = texto(kMotivoBaja, "idMotivoBaja", Digitos, 1);
  motivo->setDescripcion("Motivo de Baja");
  motivo->setBaseasociada("PM_MotivoBaja_TT");
  motivo->setCampoasociado("idMotivoBaja");
  g.Rotulo(fila, 0, "Motivo :", motivo);
  g.Poner(motivo, fila, 0);
  g.Poner(CrearDescripcion(p, kMotivoBaja, "Nombre"), fila, 1, 3);
  g.g->setRowStretch(fila + 1, 1);
  g.g->setColumnStretch(3, 1);
  return p;
}

// For each required column of the model, finds the data control bound to it, looking at text
// fields first and date fields only when no text field matched. It then marks that control
// required and gives it the model's description.
void FrmEmpleados::MarcarRequeridos() {
  // The model's required columns: each is held by one data control, whose
  // check must pass before a new row is saved.
  for (const empleados::CampoRequerido &r : empleados::ModeloEmpleados::Requeridos()) {
    CampoDrakmor *campo = nullptr;
    // The `!campo` test keeps the first match, so a column bound on two tabs is marked on only one
    // control.
    for (DrakmorText *t : std::as_const(txtCampos))
      if (!campo && t->DataField() == QLatin1String(r.columna)) campo = t;
    for (DrakmorFecha *d : std::as_const(dtpCampos))
      if (!campo && d->DataField() == QLatin1String(r.columna)) campo = d;
    // A required column that no control binds stops a debug build here. With asserts compiled out,
    // the next line skips it and no control is marked.
    Q_ASSERT_X(campo, "MarcarRequeridos", r.columna);
    if (!campo) continue;
    campo->setRequerido(true);
    campo->setDescripcion(r.descripcion);
  }
}
