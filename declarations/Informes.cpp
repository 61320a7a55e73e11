// The layouts of the declarations' reports: the declaration, the work
// summary and the list of a company's declarations. Each caller fixes the
// file name, the rows it hands over and the formula texts; what is printed,
// and where, is decided here (the report layer is platform/report).
#include "platform/report/Diseno.h"

#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"
#include "platform/db/Ado.h"

namespace rpt {

namespace {

// ---- declarations -------------------------------------------------------------------
// Rows of the declaration report and of the work summary: one row with Cuit,
// Nombre, Periodo, NroKolt, NroZUR, NroVortan, PersonalMJ, PersonalJC,
// PersonalOS, PersonalMonotributo, RemuImponibleOS, AporteOSAP, AporteOSCon,
// AporteOS, PersonalTotal, PersonalZUR, RemuImponibleZUR, AporteArt57,
// RemuImponible, AporteArt58, AporteVortan, Aporte1273.
// Formulas of the declaration report: 1 and 2 the extraordinary line (label,
// amount), 7 the extraordinary amount from 2017/01, 3 the version (" v1.2.3"),
// 4, 5 and 6 the rates of Art. 55, 58 and 57.

QList<Valor> SubtitulosDeclaracion() {
  return {
      v::Unir({v::Fijo("Empleador: "), v::Campo("Nombre"), v::Fijo("    C.U.I.T.: "),
               v::Campo("Cuit")}),
      v::Unir({v::Fijo("Período: "), v::Campo("Periodo"), v::Fijo("    Nº KOLT: "),
               v::Campo("NroKolt"), v::Fijo("    Nº ZUR: "), v::Campo("NroZUR"),
               v::Fijo("    Nº Vortan: "), v::Campo("NroVortan")}),
  };
}

// The union's and the joint committee's total: blank when a term is Null.
Linea TotalSindicato() {
  return Lin("Total sindicato y comisión paritaria",
             Formateado(SumaONulo({"AporteArt57", "AporteArt58", "AporteVortan"}), Formato::Importe),
             true);
}

Bloque SeccionPersonal() {
  return Seccion("Personal", 2,
                 {
                     Lin("Personal media jornada", v::Campo("PersonalMJ", Formato::Entero)),
                     Lin("Personal jornada completa", v::Campo("PersonalJC", Formato::Entero)),
                     Lin("Total del personal", v::Campo("PersonalTotal", Formato::Entero)),
                     Lin("Afiliados a ZUR", v::Campo("PersonalZUR", Formato::Entero)),
                     Lin("Personal con obra social KOLT", v::Campo("PersonalOS", Formato::Entero)),
                     Lin("Monotributistas", v::Campo("PersonalMonotributo", Formato::Entero)),
                 });
}

Definicion Declaracion() {
  Definicion d;
  d.Archivo = "Rpddjj.rpt";
  d.Entidad = kEntidadInformes;
  d.Titulo = "Declaración Jurada de Aportes y Contribuciones";
  d.Subtitulos = SubtitulosDeclaracion();
  d.Pie = v::Unir({v::Fijo("Tarvine"), v::Formula(3), v::Fijo(" - impreso el "), FechaImpresion()});
  Ficha f;
  Linea extraordinario = LinF(v::Formula(1), v::FormulaImporte(2));
  extraordinario.SiNoVacio = v::Formula(1);
  Linea extraordinario2017 = Lin("Aporte extraordinario", v::FormulaImporte(7));
  extraordinario2017.SiNoVacio = v::Formula(7);
  f.Bloques = {
      SeccionPersonal(),
      Seccion("Obra Social KOLT", 1,
              {
                  Lin("Remuneración imponible", v::Campo("RemuImponibleOS", Formato::Importe)),
                  Lin("Aportes personales", v::Campo("AporteOSAP", Formato::Importe)),
                  Lin("Contribuciones patronales", v::Campo("AporteOSCon", Formato::Importe)),
                  Lin("Aporte Decreto 1273", v::Campo("Aporte1273", Formato::Importe)),
                  Lin("Total obra social", v::Campo("AporteOS", Formato::Importe), true),
              }),
      Seccion("Sindicato ZUR y Comisión Paritaria Vortan", 1,
              {
                  Lin("Remuneración imponible ZUR", v::Campo("RemuImponibleZUR", Formato::Importe)),
                  ConTasa("Cuota sindical Art. 57", 6, "AporteArt57"),
                  Lin("Remuneración imponible", v::Campo("RemuImponible", Formato::Importe)),
                  ConTasa("Contribución Art. 58", 5, "AporteArt58"),
                  ConTasa("Contribución Art. 55 (Vortan)", 4, "AporteVortan"),
                  TotalSindicato(),
              }),
      Seccion("Aporte extraordinario", 1, {extraordinario, extraordinario2017}),
      Nota("Declaro bajo juramento que los datos consignados en esta declaración son correctos y "
           "completos y que la he confeccionado sin omitir ni falsear dato alguno."),
      Firmas({"Firma del empleador o responsable", "Aclaración y cargo"}),
  };
  d.ficha = f;
  return d;
}

Definicion ResumenTrabajo() {
  Definicion d;
  d.Archivo = "RpddjjH.rpt";
  d.Entidad = kEntidadInformes;
  d.Titulo = "Resumen de Trabajo";
  d.Subtitulos = SubtitulosDeclaracion();
  Ficha f;
  f.Bloques = {
      SeccionPersonal(),
      Seccion("Remuneraciones", 1,
              {
                  Lin("Remuneración imponible", v::Campo("RemuImponible", Formato::Importe)),
                  Lin("Remuneración imponible obra social", v::Campo("RemuImponibleOS", Formato::Importe)),
                  Lin("Remuneración imponible ZUR", v::Campo("RemuImponibleZUR", Formato::Importe)),
              }),
      Seccion("Aportes y contribuciones", 2,
              {
                  Lin("Art. 57", v::Campo("AporteArt57", Formato::Importe)),
                  Lin("Art. 58", v::Campo("AporteArt58", Formato::Importe)),
                  Lin("Art. 55 (Vortan)", v::Campo("AporteVortan", Formato::Importe)),
                  Lin("Aportes O.S.", v::Campo("AporteOSAP", Formato::Importe)),
                  Lin("Contribuciones O.S.", v::Campo("AporteOSCon", Formato::Importe)),
                  Lin("Decreto 1273", v::Campo("Aporte1273", Formato::Importe)),
              }),
      Seccion(QString(), 1,
              {
                  Lin("Total obra social", v::Campo("AporteOS", Formato::Importe), true),
                  TotalSindicato(),
              }),
      Nota("Resumen de trabajo del empleador: no reemplaza a la declaración jurada."),
  };
  d.ficha = f;
  return d;
}

// Rows: every column of DeclaracionesJuradas for one company, period
// descending. Formula 1: the company ("CUIT name").
Definicion TodasLasDeclaraciones() {
  Definicion d;
  d.Archivo = "RpTotalDJ.rpt";
  d.Entidad = kEntidadInformes;
  d.Titulo = "Declaraciones Juradas de la Empresa";
  d.Subtitulos = {ConPrefijo("Empresa: ", 1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("Período", "Periodo", 16),
      Col("Sec.", "Secuencia", 9, Formato::Entero),
      Col("Fecha de Totales", "FechaPresentacion", 20, Formato::Fecha),
      Col("Personal M. J.", "PersonalMJ", 12, Formato::Entero),
      Col("Personal J. C.", "PersonalJC", 12, Formato::Entero),
      Col("Afiliados ZUR", "PersonalZUR", 12, Formato::Entero),
      Col("Personal KOLT", "PersonalOS", 12, Formato::Entero),
      Col("Rem. Imponible", "RemuImponible", 23, Formato::Importe),
      Col("Rem. Imponible O.S.", "RemuImponibleOS", 23, Formato::Importe),
      ColCalc("Obra Social",
              SumaONulo({"AporteOS_Personales", "AporteOS_Contribuciones", "Aporte1273"}), 22,
              Formato::Importe, true),
      Col("Art. 57", "AporteArt57", 20, Formato::Importe, true),
      Col("Art. 58", "AporteArt58", 20, Formato::Importe, true),
      Col("Art. 55", "AporteArt55", 20, Formato::Importe, true),
      Col("Extraordinario", "AporteEspecial", 20, Formato::Importe, true),
  };
  l.Columnas[1].Alineacion = Qt::AlignHCenter;
  // Grouped by the year of the period.
  auto anio = [](const Contexto &c) -> QString {
    const auto p = valores::Periodo::Leer(Formatear(c.Campo("Periodo"), Formato::Texto));
    return p ? p->TextoAnio() : QString();
  };
  l.Grupo = anio;
  l.TituloGrupo = [anio](const Contexto &c) -> QString { return "Año " + anio(c); };
  // Every sequence is listed; a rectification replaces its original, so the
  // sums take only the highest sequence of each period.
  l.Suma = SoloElMayor({"Periodo"}, "Secuencia");
  l.EtiquetaCantidad = "Cantidad de declaraciones: ";
  d.listado = l;
  return d;
}

}  // namespace

// Found by the report layer through their file names.
const RegistroDeInformes kRegistro([] {
  return QList<Definicion>{
      Declaracion(),
      ResumenTrabajo(),
      TodasLasDeclaraciones(),
  };
});

}  // namespace rpt
