/*
 * Builds two of the form's frames: the inspection record and the fund's extraordinary interest.
 * Each one is a grid of caption and box rows. Every box is stored by its number in the form's
 * TextDJ array, where the other parts find it. Crear builds both frames and attaches no handlers
 * here.
 */
#include "EntradasImportes.h"

#include "DisenoBoletas.h"
#include "FrmGenerarBoletas.h"

#include "platform/ui/DrakmorFecha.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using namespace diseno;

EntradasImportes::EntradasImportes(FrmGenerarBoletas &formulario) : f_(formulario) {}

void EntradasImportes::Crear() {
  CrearActas();
  CrearInteresObraSocial();
}

void EntradasImportes::CrearActas() {
  // An inspection record.
  QGroupBox *actas = f_.actas;
  QGridLayout *g = Grilla(actas, new QHBoxLayout);
  // TextDJ(7), the record number, takes up to 7 digits with no decimals.
  FilaDeCampo(g, 1, "Nº ACTA :", f_.CajaDeTexto(actas, 7, 7, 0, 1200));
  f_.fechadelActa = Fecha(actas, "fechadelActa");
  FilaDeCampo(g, 2, "Fecha del Acta :", f_.fechadelActa);
  // Capital and interest owed take up to 12 characters with 2 decimals.
  FilaDeCampo(g, 3, "Deuda Capital :", f_.CajaDeTexto(actas, 9, 12, 2, 1800));
  FilaDeCampo(g, 4, "Deuda Intereses: ", f_.CajaDeTexto(actas, 10, 12, 2, 1800));
  // The total, TextDJ(11), is the frame's red box.
  FilaDeCampo(g, 5, "Total a Depositar :", f_.CajaDeTexto(actas, 11, 12, 2, 1800, true));
  g->setColumnMinimumWidth(0, Px(2000));
  FilasRestantes(g);
}

void EntradasImportes::CrearInteresObraSocial() {
  // The fund's extraordinary interest.
  QGroupBox *InteresKOLT = f_.InteresKOLT;
  // The year box is TextDJ(13) and the month box is TextDJ(12); the year is made first.
  const auto periodo = f_.CajasDePeriodo(InteresKOLT, 13, 12);
  QLabel *rotuloSecuencia = Rotulo(InteresKOLT, "Secuencia :");
  f_.Combo2 = Lista(InteresKOLT, "Combo2", kSecuencias, 1900);
  QHBoxLayout *primera = Fila({periodo.Rotulo, periodo.Anio, periodo.Mes, rotuloSecuencia, f_.Combo2});
  primera->insertSpacing(3, Px(180));
  QGridLayout *g = Grilla(InteresKOLT, primera);
  f_.FechaPagoOS = Fecha(InteresKOLT, "FechaPagoOS");
  FilaDeCampo(g, 1, "Fecha Pago del Periodo", f_.FechaPagoOS);
  FilaDeCampo(g, 2, "Cantidad de Dias: ", f_.CajaDeTexto(InteresKOLT, 14, 4, 0, 800));
  FilaDeCampo(g, 3, "Importe Capital :", f_.CajaDeTexto(InteresKOLT, 15, 7, 2, 1400));
  // The red total is TextDJ(8), even though it is this frame's last row.
  FilaDeCampo(g, 4, "Total a Depositar :", f_.CajaDeTexto(InteresKOLT, 8, 7, 2, 1400, true));
  g->setColumnMinimumWidth(0, Px(2400));
  FilasRestantes(g);
}
