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

namespace {

// The placing of captions and fields on one grid: a caption and its field
// take two columns.
struct Grilla {
  QWidget *padre;
  QGridLayout *g;
  // Puts a caption in column par * 2, right-aligned, and makes `campo` its buddy so the caption's
  // shortcut moves the focus to the field; for example, par 1 puts the caption in column 2, and
  // the matching field goes in column 3.
  QLabel *Rotulo(int fila, int par, const QString &texto, QWidget *campo = nullptr) {
    auto *l = new QLabel(texto, padre);
    if (campo) l->setBuddy(campo);
    g->addWidget(l, fila, par * 2, Qt::AlignRight);
    return l;
  }
  // Puts the field in the column to the right of its caption, spanning `ancho` columns: Poner(w,
  // 0, 1, 3) fills columns 3 to 5 of row 0, which the name labels use to take the rest of the row.
  void Poner(QWidget *w, int fila, int par, int ancho = 1) {
    g->addWidget(w, fila, par * 2 + 1, 1, ancho);
  }
};

// The three kinds of text field: free text, digits only, and money amounts.
enum Entrada { Texto, Digitos, Importe };

// `largo` is the maximum length for Texto and Digitos only; Importe ignores it and always gets two
// decimals, a length of 10 and right alignment.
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
  // 16777215 is Qt's unbounded widget size, so only free text longer than 13 characters may
  // stretch. Nombre (Texto, 30) widens with the form, while CUIL (Texto, 13) and every amount stay
  // at 110 pixels.
  t->setMaximumWidth(e == Texto && largo > 13 ? 16777215 : 110);
}

// Sets both the required flag and the description together, so every required field created here
// carries a description.
void Requerir(DrakmorText *t, const QString &descripcion) {
  t->setRequerido(true);
  t->setDescripcion(descripcion);
}

}  // namespace

// The declaration's header. Only "0- Original" is set here; the company and period labels start
// empty. The company label takes the spare width (stretch 1).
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

// The object name from NombreArreglo and the "Index" property carry the combo's key in
// cboCamposAF. The installed filter sends the combo's events through the form's eventFilter.
QComboBox *FrmEmpleados::CrearComboAFIP(QWidget *padre, int indice, int ancho) {
  // Not a data control of the machinery: the form shows and stores it by
  // the list's codes.
  auto *c = new QComboBox(padre);
  c->setObjectName(NombreArreglo("cboCamposAF", indice));
  c->setProperty("Index", indice);
  c->installEventFilter(this);
  // The width fits `ancho` characters of text, whatever items the list later holds.
  c->setMinimumContentsLength(ancho);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cboCamposAF.insert(indice, c);
  return c;
}

// Tab 3, built first (see the file's opening note). Its data controls reuse indexes that tabs 1
// and 0 also use, in separate families: labels 2 and 3, check 3, text 8 and combo 1 here.
QWidget *FrmEmpleados::CrearSolapaAFIP() {
  auto *p = new QWidget;
  auto *v = new QVBoxLayout(p);
  auto *arriba = new QWidget(p);
  Grilla g{arriba, new QGridLayout(arriba)};
  g.Rotulo(0, 0, "CUIL :");
  g.Poner(CrearEtiquetaCampo(arriba, 2, "CUIL"), 0, 0);
  g.Poner(CrearEtiquetaCampo(arriba, 3, "Nombre"), 0, 1, 3);
  // Each tab-3 combo is created, captioned (with the combo as the caption's buddy) and placed on
  // the top grid in one step.
  auto combo = [&](int indice, int fila, int par, const QString &rotulo) {
    QComboBox *c = CrearComboAFIP(arriba, indice, 24);
    g.Rotulo(fila, par, rotulo, c);
    g.Poner(c, fila, par);
    return c;
  };
  combo(4, 1, 0, "Tipo Empleador :");
  combo(1, 1, 1, "Codigo Siniestro:");
  // Combo 2 is the locality list, the one whose entries also carry a zone code that
  // GuardarCombosAFIP stores in AF_CodigodeZona.
  combo(2, 2, 0, "Localidad :");
  combo(3, 2, 1, "Régimen :");
  g.Poner(CrearCheck(arriba, 3, "AF_MarcaConvencionado", "Trabajador en convenio"), 3, 0);
  DrakmorText *hijos = CrearTexto(arriba, 8, "CantidaddeHijos");
  Formato(hijos, Digitos, 2);
  g.Rotulo(3, 1, "Cant.Hijos :", hijos);
  g.Poner(hijos, 3, 1);
  // Combo 1 is a data control, unlike the cboCamposAF combos; its two items are fixed in this
  // order.
  QComboBox *operacion = CrearCombo(arriba, 1, "AF_TipoOperacion");
  operacion->addItems({"N.Completa", "Novedades"});
  g.Rotulo(4, 0, "Tipo Operación:", operacion);
  g.Poner(operacion, 4, 0);
  v->addWidget(arriba);

  auto *situaciones = new QGroupBox("Situaciones de Revista del Periodo", p);
  auto *gs = new QGridLayout(situaciones);
  int fila = 0;
  // One row per revista situation: combo 7 (AF_Situacion1) with day field 37, then combos 5 and 6
  // with days 38 and 39. Per kCombosAFIP, only combos 5 and 6 start with an empty item.
  for (const auto &[combo, dia, campoDia] :
       {std::tuple{7, 37, "AF_Dia1"}, std::tuple{5, 38, "AF_Dia2"}, std::tuple{6, 39, "AF_Dia3"}}) {
    QComboBox *c = CrearComboAFIP(situaciones, combo, 30);
    DrakmorText *d = CrearTexto(situaciones, dia, campoDia);
    Formato(d, Digitos, 2);
    gs->addWidget(c, fila, 0);
    gs->addWidget(new QLabel("Día :", situaciones), fila, 1);
    gs->addWidget(d, fila, 2);
    ++fila;
  }
  // The stretch in column 3 keeps the combo, caption and day packed to the left.
  gs->setColumnStretch(3, 1);
  v->addWidget(situaciones);

  auto *importes = new QWidget(p);
  auto *h = new QVBoxLayout(importes);
  h->setContentsMargins(0, 0, 0, 0);
  auto *partes = new QGroupBox(importes);
  Grilla gp{partes, new QGridLayout(partes)};
  fila = 0;
  // Eleven remuneration parts fill three rows column by column: row = fila % 3, pair = fila / 3.
  // For example, fila 4 (field 54, extra-hours count) lands in row 1, pair 1, that is, caption in
  // column 2 and field in column 3.
  for (const auto &[indice, campo, rotulo, entrada] :
       {std::tuple{40, "AF_SueldoAdic", "Sueldo :", Importe},
        std::tuple{53, "AF_Adicionales", "Adicionales :", Importe},
        std::tuple{41, "AF_SAC", "SAC :", Importe},
        std::tuple{42, "AF_HsExtra", "Imp.Horas Extras:", Importe},
        std::tuple{54, "AF_CantidadHorasExtras", "Cant.H.Extras.", Digitos},
        std::tuple{55, "AF_Premios", "Premios.", Importe},
        std::tuple{44, "AF_Vacaciones", "Vacaciones :", Importe},
        std::tuple{45, "AF_DiasTrabajados", "Dias :", Digitos},
        std::tuple{24, "AF_HorasTrabajadas", "Hs:", Digitos},
        std::tuple{43, "AF_ZonaD", "Plus Zona Des.", Importe},
        std::tuple{20, "AF_ConceptoNoRemunerativo", "No Remunerativo.", Importe}}) {
    DrakmorText *t = CrearTexto(partes, indice, campo);
    // The largo of 2 limits only the Digitos entries; the Importe entries get length 10 from
    // Formato.
    Formato(t, entrada, 2);
    gp.Rotulo(fila % 3, fila / 3, rotulo, t);
    gp.Poner(t, fila % 3, fila / 3);
    ++fila;
  }
  h->addWidget(partes);

  // Fourteen totals in five rows, column by column: i = 13 (field 7, family allowances) lands in
  // row 3, pair 2. Several columns here are also held on tab 1: RemuneracionTotal (46 and 27),
  // RemuneracionImponible4 (50 and 28), RemuneracionImponible5 (51 and 34) and AporteAdicionaldeOS
  // (52 and 29). Since tab 1's controls are created later, their values are the ones kept.
  auto *remuneraciones = new QGroupBox("Remuneraciones", importes);
  Grilla gr{remuneraciones, new QGridLayout(remuneraciones)};
  int i = 0;
  for (const auto &[indice, campo, rotulo] :
       {std::tuple{46, "RemuneracionTotal", "Remuneración Total :"},
        std::tuple{47, "AF_RemuneracionImponibleAportes", "Remuneración 1 :"},
        std::tuple{48, "AF_RemuneracionImponibleContribuciones", "Remuneración 2 :"},
        std::tuple{49, "AF_Remuneracionimponible3", "Remuneración 3 :"},
        std::tuple{50, "RemuneracionImponible4", "Remuneración 4 :"},
        std::tuple{51, "RemuneracionImponible5", "Remuneración 5 :"},
        std::tuple{10, "Remuneracionimponible6", "Remuneración 6 :"},
        std::tuple{57, "AF_Remuneracion7", "Remuneración 7 :"},
        std::tuple{56, "AF_Rem788_05", "Rem.Dec.788/05 Remuneración  8 :"},
        std::tuple{23, "AF_Remuneracion9", "Remuneración 9 :"},
        std::tuple{21, "AF_Maternidad", "Maternidad :"},
        std::tuple{22, "AF_RetificaRemuneracion", "Ret. Remuneración :"},
        std::tuple{52, "AporteAdicionaldeOS", "Imp. Adicional OS:"},
        std::tuple{7, "AF_AsignacionesFamiliaresPagadas", "Asignaciones Fam. :"}}) {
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
  // The closing stretch keeps the groups at the top of the tab when the window is taller.
  v->addStretch(1);
  return p;
}

// Tab 1, created after tab 3 and before tab 0.
QWidget *FrmEmpleados::CrearSolapaDeclaracion() {
  auto *p = new QWidget;
  Grilla g{p, new QGridLayout(p)};
  // Captions made through this helper are also registered in Label2 under `indice`, so code
  // elsewhere can reach them by number. The number does not have to match the field's own index.
  auto label2 = [&](int indice, int fila, int par, const QString &texto, QWidget *campo) {
    QLabel *l = g.Rotulo(fila, par, texto, campo);
    l->setObjectName(NombreArreglo("Label2", indice));
    Label2.insert(indice, l);
    return l;
  };
  g.Rotulo(0, 0, "CUIL :");
  g.Poner(CrearEtiquetaCampo(p, 0, "CUIL"), 0, 0);
  g.Poner(CrearEtiquetaCampo(p, 7, "Nombre"), 0, 1, 3);

  // Field 26 takes up to six digits, is required, and is looked up by idObraSocial in
  // AF_ObraSociales_TT. Its description label, also number 26, shows that table's Descripcion
  // column.
  DrakmorText *os = CrearTexto(p, 26, "CodigodeObraSocial");
  Formato(os, Digitos, 6);
  Requerir(os, "Obra Social");
  os->setBaseasociada("AF_ObraSociales_TT");
  os->setCampoasociado("idObraSocial");
  g.Rotulo(1, 0, "Código Obra Social :", os);
  g.Poner(os, 1, 0);
  g.Poner(CrearDescripcion(p, 26, "Descripcion"), 1, 1, 3);

  // Item order matters. Position 0 is half day: cboCampos_Click treats currentIndex() != 0 as a
  // full day, and SumarRemuneracionesAFIP passes currentIndex() == 0. `activated` fires only on a
  // user's pick, so setting the index from code does not call cboCampos_Click. The 0 passed is the
  // index this combo was created with.
  QComboBox *horas = CrearCombo(p, 0, "CantidadHoras");
  horas->addItems({"4- Horas (Media Jormada)", "8- Horas (Jornada Completa)"});
  g.Rotulo(2, 0, "Cant. Horas :", horas);
  g.Poner(horas, 2, 0);
  connect(horas, &QComboBox::activated, this, [this] { cboCampos_Click(0); });
  DrakmorText *adherentes = CrearTexto(p, 25, "CantidaddeAdherentes");
  Formato(adherentes, Digitos, 2);
  g.Rotulo(2, 1, "Cant. Adherentes :", adherentes);
  g.Poner(adherentes, 2, 1);

  int fila = 3;
  // Four coded fields of up to three digits. Each is required, checked against its lookup table by
  // its key column, and followed by a description label of the same index.
  for (const auto &[indice, campo, rotulo, descripcion, consulta, clave] :
       {std::tuple{30, "CodigodeSituacion", "Situación :", "Situacion de Revista",
                   "AF_SituaciondeRevista_TT", "CodigodeSituacion"},
        std::tuple{31, "CodigodeCondicion", "Condición :", "Condición", "AF_Condicion_TT",
                   "idCondicion"},
        std::tuple{32, "CodigodeActividad", "Actividad :", "Actividades", "AF_Actividades_TT",
                   "idActividad"},
        std::tuple{33, "CodigodeModalidad", "Modalidad de  : Contratación      ",
                   "Modalidad de Contratación", "AF_ModalidaddeContratacion_TT",
                   "idModalidaddeContratacion"}}) {
    DrakmorText *t = CrearTexto(p, indice, campo);
    Formato(t, Digitos, 3);
    Requerir(t, descripcion);
    t->setBaseasociada(consulta);
    t->setCampoasociado(clave);
    g.Rotulo(fila, 0, rotulo, t);
    g.Poner(t, fila, 0);
    g.Poner(CrearDescripcion(p, indice, "Descripcion"), fila, 1, 3);
    ++fila;
  }
  // Checks 1 and 4, like check 0 (Sindicato) below, are read by CalcularAportesEmpleado as inputs
  // to the calculator.
  g.Poner(CrearCheck(p, 1, "Incapacitado", "Incapacitado"), fila, 0);
  g.Poner(CrearCheck(p, 4, "Monotributo", "Empleado Monotributista"), fila, 1);
  ++fila;

  auto importe = [&](int indice, const QString &campo) {
    DrakmorText *t = CrearTexto(p, indice, campo);
    Formato(t, Importe, 10);
    return t;
  };
  DrakmorText *total = importe(27, "RemuneracionTotal");
  g.Rotulo(fila, 0, "Remuneración Total :", total);
  g.Poner(total, fila, 0);
  g.Poner(CrearCheck(p, 0, "Sindicato", "Cuota Sindical (Art. 57)"), fila, 1);
  ++fila;
  DrakmorText *zur = importe(11, "RemuneracionZUR");
  // The ZUR field's caption is registered as Label2 number 34, not 11.
  label2(34, fila, 0, "Remuneración ZUR :", zur);
  g.Poner(zur, fila, 0);
  DrakmorText *decreto = importe(34, "RemuneracionImponible5");
  DrakmorText *aumento = importe(9, "AumentoSalario");
  // Fields 34 (decree remuneration) and 9 (salary increase) are placed in the same grid cell,
  // under the single caption lbDecreto14.
  lbDecreto14 = g.Rotulo(fila, 1, "Rem.Dto. 1273/2641:", decreto);
  lbDecreto14->setObjectName(NombreArreglo("lbDecreto", 14));
  g.Poner(decreto, fila, 1);
  g.Poner(aumento, fila, 1);
  ++fila;
  DrakmorText *baseOS = importe(28, "RemuneracionImponible4");
  label2(1, fila, 0, "Rem. Imponible Obra Social :", baseOS);
  g.Poner(baseOS, fila, 0);
  DrakmorText *adicional = importe(29, "AporteAdicionaldeOS");
  // Field 29 and its caption start hidden, but the field is still created and bound to
  // AporteAdicionaldeOS.
  label2(2, fila, 1, "Importe Adicional OS:", adicional)->setVisible(false);
  g.Poner(adicional, fila, 1);
  adicional->setVisible(false);
  ++fila;
  // The Korvel check is a plain checkbox, not a data control: nothing stores it.
  // CalcularAportesEmpleado counts it only while acuerdoEspecial_ is set.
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
  // The contribution panels take the row below the Korvel line, and the stretch on the following
  // row keeps everything at the top.
  CrearAportes(p, g.g, fila);
  g.g->setRowStretch(fila + 1, 1);
  g.g->setColumnStretch(3, 1);
  return p;
}

// Three groups of framed, right-aligned amount labels, which MostrarAportes fills from the current
// row. They are display only and never edited.
void FrmEmpleados::CrearAportes(QWidget *padre, QGridLayout *g, int fila) {
  auto monto = [](QWidget *marco, const char *nombre) {
    auto *l = new QLabel(marco);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
  };
  auto *sindicales = new QGroupBox("Aportes y Contribuciones Sindicales", padre);
  auto *gs = new QGridLayout(sindicales);
  // Each entry holds the address of a member pointer, so the loop assigns lbImpArt57, lbImpArt58
  // and lbImpArt55 directly. Their Label2 captions 4 to 6 start empty, on rows indice - 4, that
  // is, rows 0 to 2.
  for (const auto &[indice, nombre, destino] :
       {std::tuple{4, "lbImpArt57", &lbImpArt57}, std::tuple{5, "lbImpArt58", &lbImpArt58},
        std::tuple{6, "lbImpArt55", &lbImpArt55}}) {
    auto *r = new QLabel(sindicales);
    r->setObjectName(NombreArreglo("Label2", indice));
    Label2.insert(indice, r);
    *destino = monto(sindicales, nombre);
    gs->addWidget(r, indice - 4, 0, Qt::AlignRight);
    gs->addWidget(*destino, indice - 4, 1);
  }
  auto *aportesOS = new QGroupBox("Aportes Obra Social", padre);
  auto *ga = new QGridLayout(aportesOS);
  lbImpAPOS = monto(aportesOS, "lbImpAPOS");
  lblImp = monto(aportesOS, "lblImp");
  // lblImp keeps this fixed "0,00": MostrarAportes writes every other amount label but not this
  // one.
  lblImp->setText("0,00");
  LbTotalAPOS = monto(aportesOS, "LbTotalAPOS");
  ga->addWidget(new QLabel("Obra Social :", aportesOS), 0, 0, Qt::AlignRight);
  ga->addWidget(lbImpAPOS, 0, 1);
  ga->addWidget(new QLabel("Aporte Adicional de OS:", aportesOS), 1, 0, Qt::AlignRight);
  ga->addWidget(lblImp, 1, 1);
  ga->addWidget(new QLabel("Total Aportes OS:", aportesOS), 2, 0, Qt::AlignRight);
  ga->addWidget(LbTotalAPOS, 2, 1);
  auto *contribOS = new QGroupBox("Contribuciones Obra Social :", padre);
  auto *gc = new QGridLayout(contribOS);
  lbImpCos = monto(contribOS, "lbImpCos");
  lbAporteAdicionaldeOS = monto(contribOS, "lbAporteAdicionaldeOS");
  lbImp1273 = monto(contribOS, "lbImp1273");
  lbTotalCOS = monto(contribOS, "lbTotalCOS");
  int f = 0;
  // The pairs copy the label pointers, so the monto calls above must come first; otherwise the
  // loop would place null pointers.
  for (const auto &[rotulo, l] :
       {std::pair{"Obra Social :", lbImpCos}, std::pair{"Importe Adicional :", lbAporteAdicionaldeOS},
        std::pair{"OS  Dto. 1273-2641 :", lbImp1273}, std::pair{"Total Contrib. OS :", lbTotalCOS}}) {
    gc->addWidget(new QLabel(rotulo, contribOS), f, 0, Qt::AlignRight);
    gc->addWidget(l, f++, 1);
  }
  auto *fila3 = new QHBoxLayout;
  fila3->addWidget(sindicales);
  fila3->addWidget(aportesOS);
  fila3->addWidget(contribOS);
  g->addLayout(fila3, fila, 0, 1, 4);
}

// Tab 0, created last; its data controls are the last ones stored.
QWidget *FrmEmpleados::CrearSolapaGeneral() {
  auto *p = new QWidget;
  Grilla g{p, new QGridLayout(p)};
  auto texto = [&](int indice, const QString &campo, Entrada e, int largo) {
    DrakmorText *t = CrearTexto(p, indice, campo);
    Formato(t, e, largo);
    return t;
  };
  // The mask "XX-XXXXXXXX-X" is exactly 13 characters, so Formato's Texto with length 13 keeps the
  // field at the narrow width. The digits-only setting replaces the Texto character type Formato
  // left.
  DrakmorText *cuil = texto(12, "CUIL", Texto, 13);
  cuil->setMascara("XX-XXXXXXXX-X");
  cuil->setTipoCaracteres(CampoDrakmor::SoloNumeros);
  Requerir(cuil, "Cuil Titular");
  g.Rotulo(0, 0, "CUIL :", cuil);
  g.Poner(cuil, 0, 0);
  DrakmorText *nombre = texto(2, "Nombre", Texto, 30);
  nombre->setConversion(CampoDrakmor::Mayusculas);
  Requerir(nombre, "Nombre");
  g.Rotulo(1, 0, "Nombre :", nombre);
  g.Poner(nombre, 1, 0, 3);
  // The document type and number (fields 0 and 1) share one cell through a horizontal layout, with
  // only the type's caption on the left.
  DrakmorText *tipo = texto(0, "idTipoDocumento", Texto, 2);
  tipo->setConversion(CampoDrakmor::Mayusculas);
  Requerir(tipo, "Tipo Documento");
  tipo->setBaseasociada("PM_TipoDocumento_TT");
  tipo->setCampoasociado("idTipoDocumento");
  g.Rotulo(2, 0, "T. Documento :", tipo);
  auto *doc = new QHBoxLayout;
  doc->addWidget(tipo);
  DrakmorText *numero = texto(1, "NroDocumento", Digitos, 8);
  Requerir(numero, "Número de Documento");
  doc->addWidget(numero);
  g.g->addLayout(doc, 2, 1);
  DrakmorText *calle = texto(13, "Calle", Texto, 30);
  Requerir(calle, "Domicilio");
  g.Rotulo(3, 0, "Domicilio :", calle);
  g.Poner(calle, 3, 0);
  auto *puerta = new QHBoxLayout;
  // Door number, floor and apartment are optional; they sit in columns 2 and 3 of the address row.
  for (const auto &[indice, campo, rotulo, entrada, largo] :
       {std::tuple{14, "NroPuerta", "Nro.Pta :", Digitos, 5}, std::tuple{15, "Piso", "Piso:", Texto, 4},
        std::tuple{16, "Depto", "Dto :", Texto, 4}}) {
    DrakmorText *t = texto(indice, campo, entrada, largo);
    auto *l = new QLabel(rotulo, p);
    l->setBuddy(t);
    puerta->addWidget(l);
    puerta->addWidget(t);
  }
  g.g->addLayout(puerta, 3, 2, 1, 2);
  DrakmorText *localidad = texto(3, "Localidad", Texto, 20);
  Requerir(localidad, "Localidad");
  g.Rotulo(4, 0, "Localidad :", localidad);
  g.Poner(localidad, 4, 0);
  DrakmorText *postal = texto(4, "CodigoPostal", Texto, 4);
  Requerir(postal, "Codigo Postal");
  g.Rotulo(4, 1, "Cod.Postal :", postal);
  g.Poner(postal, 4, 1);
  DrakmorText *telefono = texto(6, "Telefono", Texto, 15);
  g.Rotulo(5, 0, "Telefonos :", telefono);
  g.Poner(telefono, 5, 0);
  // A single uppercased letter, with lbSexo to its right.
  DrakmorText *sexo = texto(17, "Sexo", Texto, 1);
  sexo->setTipoCaracteres(CampoDrakmor::SoloLetras);
  sexo->setConversion(CampoDrakmor::Mayusculas);
  Requerir(sexo, "Sexo");
  g.Rotulo(6, 0, "Sexo :", sexo);
  auto *s = new QHBoxLayout;
  s->addWidget(sexo);
  lbSexo = new QLabel(p);
  lbSexo->setObjectName("lbSexo");
  s->addWidget(lbSexo, 1);
  g.g->addLayout(s, 6, 1);
  // The spouse check is put into cell (6, 1), the same cell as the sex field's layout.
  g.Poner(CrearCheck(p, 2, "Conyuge", "Cónyuge"), 6, 1);
  DrakmorFecha *nacimiento = CrearFecha(p, 0, "FechaNacimiento");
  nacimiento->setRequerido(true);
  nacimiento->setDescripcion("Fecha de Nacimiento");
  g.Rotulo(7, 0, "Fecha Nacimiento:", nacimiento);
  g.Poner(nacimiento, 7, 0);
  int fila = 8;
  // The last tuple element is applied after Requerir and overrides its flag; both rows give true.
  // Each description label shows its lookup's Nombre column.
  for (const auto &[indice, campo, rotulo, descripcion, largo, consulta, clave, requerido] :
       {std::tuple{18, "idEstadoCivil", "Estado Civil :", "Estado  Civil", 1, "PM_EstadoCivil_TT",
                   "idEstadoCivil", true},
        std::tuple{19, "idNacionalidad", "Nacionalidad :", "Nacionalidad", 3, "PM_Nacionalidad_TT",
                   "idNacionalidad", true}}) {
    DrakmorText *t = texto(indice, campo, Digitos, largo);
    Requerir(t, descripcion);
    t->setRequerido(requerido);
    t->setBaseasociada(consulta);
    t->setCampoasociado(clave);
    g.Rotulo(fila, 0, rotulo, t);
    g.Poner(t, fila, 0);
    g.Poner(CrearDescripcion(p, indice, "Nombre"), fila, 1, 3);
    ++fila;
  }
  // Date fields 0 (birth) and 2 (start) are required; 3 (leaving date) is not.
  DrakmorFecha *alta = CrearFecha(p, 2, "FechaAlta");
  alta->setRequerido(true);
  alta->setDescripcion("Fecha de Inicio");
  g.Rotulo(fila, 0, "Fecha Ingreso:", alta);
  g.Poner(alta, fila, 0);
  DrakmorFecha *baja = CrearFecha(p, 3, "FechaBaja");
  g.Rotulo(fila, 1, "Fecha Baja :", baja);
  g.Poner(baja, fila, 1);
  ++fila;
  // The leaving reason has a description and a lookup but is not marked required, so it may stay
  // empty.
  DrakmorText *motivo = texto(5, "idMotivoBaja", Digitos, 1);
  motivo->setDescripcion("Motivo de Baja");
  motivo->setBaseasociada("PM_MotivoBaja_TT");
  motivo->setCampoasociado("idMotivoBaja");
  g.Rotulo(fila, 0, "Motivo :", motivo);
  g.Poner(motivo, fila, 0);
  g.Poner(CrearDescripcion(p, 5, "Nombre"), fila, 1, 3);
  // The stretch below the last row keeps the fields at the top of the tab.
  g.g->setRowStretch(fila + 1, 1);
  g.g->setColumnStretch(3, 1);
  return p;
}
