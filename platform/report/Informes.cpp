// The layouts of the program's reports, one per report file name.
//
// Each caller fixes the file name, the rows it hands over and the formula
// texts it sets; what is printed, and where, is decided here. To add a
// report: write a function that returns its Definicion and register it in
// RegistrarInformesDelPrograma() at the end of this file.
#include "Diseno.h"

#include "core/Numeros.h"
#include "platform/db/Ado.h"

namespace rpt {

namespace {

// The same entity line heads the roster listings, the history and the declaration forms; the
// vouchers use their collector's line instead.
const QString kEntidadDeclaraciones = QStringLiteral("Tarvine - Declaración jurada KOLT · ZUR · Vortan");

// The text of formula n after a prefix; empty when the formula is empty.
Valor ConPrefijo(const QString &prefijo, int n) {
  // Used for subtitles: an empty or blank formula gives an empty line, which the title block
  // skips.
  return [prefijo, n](const Contexto &c) {
    const QString f = c.Formula(n);
    return f.trimmed().isEmpty() ? QString() : prefijo + f;
  };
}

// The sum of some fields of the row; Null when any of them is Null.
Dato SumaONulo(const QStringList &campos) {
  // The Obra Social column of the declarations listing and the union total line rely on this: one
  // Null term blanks the cell.
  return [campos](const Contexto &c) -> QVariant {
    double s = 0;
    for (const QString &campo : campos) {
      const QVariant v = c.Campo(campo);
      if (db::SinValor(v)) return db::Null();
      s += numeros::ANumero(v);
    }
    return s;
  };
}

// Evaluates the Dato once per call, then formats it, so the same computed value can feed both a
// column and a form line.
Valor Formateado(Dato dato, Formato f) {
  return [dato, f](const Contexto &c) { return Formatear(dato(c), f); };
}

Valor FechaImpresion() {
  // A fixed Qt date pattern, so the result does not depend on the system locale: the print time is
  // shown as day/month/year hours:minutes.
  return [](const Contexto &c) { return c.impresion.toString(QStringLiteral("dd/MM/yyyy HH:mm")); };
}

// Used where the label itself depends on the row or the formulas, as in ConTasa and the
// extraordinary line.
Linea LinF(Valor etiqueta, Valor texto, bool destacada = false) {
  Linea l;
  l.Etiqueta = std::move(etiqueta);
  l.Texto = std::move(texto);
  l.Destacada = destacada;
  return l;
}

// Only Seccion blocks read Titulo, Columnas and Lineas.
Bloque Seccion(const QString &titulo, int columnas, const QList<Linea> &lineas) {
  Bloque b;
  b.tipo = Bloque::Seccion;
  b.Titulo = titulo;
  b.Columnas = columnas;
  b.Lineas = lineas;
  return b;
}

// The value is the font text of the code, not its plain digits.
Bloque Codigo(Valor texto) {
  Bloque b;
  b.tipo = Bloque::CodigoBarras;
  b.Contenido = std::move(texto);
  return b;
}

Bloque Nota(const QString &texto) {
  Bloque b;
  b.tipo = Bloque::Nota;
  b.Contenido = v::Fijo(texto);
  return b;
}

// Each caption gives its own signature line.
Bloque Firmas(const QStringList &rotulos) {
  Bloque b;
  b.tipo = Bloque::Firmas;
  b.Rotulos = rotulos;
  return b;
}

// An amount line whose label ends in the rate text of formula n: "Art. 57 (2,5 %)".
Linea ConTasa(const QString &etiqueta, int n, const QString &campo) {
  // The label is the fixed text, one space, and formula n as it stands. With "Contribución Art.
  // 58" and formula 5 "(2,5 %)" it reads "Contribución Art. 58 (2,5 %)"; an empty formula leaves a
  // trailing space.
  return LinF(v::Unir({v::Fijo(etiqueta + ' '), v::Formula(n)}), v::Campo(campo, Formato::Importe));
}

// ---- roster listings ---------------------------------------------------------------
// The rows: every column of Empleados for one declaration. Formula 1: the title
// "Empresa: ...   Periodo: ...  Secuencia: ..." (with " (Datos incompletos)").

Definicion NominaAportes() {
  // Roster listing in landscape. Relative widths add up to 270 and are scaled to the body. Nine
  // amount columns are flagged to be summed in the totals.
  Definicion d;
  d.Archivo = "RpNomiApo.rpt";
  d.Entidad = kEntidadDeclaraciones;
  d.Titulo = "Nómina de Empleados - Aportes y Contribuciones";
  d.Subtitulos = {v::Formula(1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("CUIL", "CUIL", 24),
      Col("Apellido y Nombre", "Nombre", 43),
      ColCalc("Jornada",
              [](const Contexto &c) -> QVariant {
                // A missing hour count leaves the cell empty. Exactly 1 prints "Completa"; every
                // other number, 0 and 0.5 included, prints "Media".
                const QVariant h = c.Campo("CantidadHoras");
                if (db::SinValor(h)) return QVariant();
                return numeros::ANumero(h) == 1 ? QStringLiteral("Completa") : QStringLiteral("Media");
              },
              17),
      Col("Afiliado", "Sindicato", 12, Formato::SiNo),
      Col("Remuneración Total", "RemuneracionTotal", 20, Formato::Importe, true),
      Col("Rem. Imponible O.S.", "RemuneracionImponible4", 20, Formato::Importe, true),
      Col("Rem. Imponible ZUR", "RemuneracionZUR", 20, Formato::Importe, true),
      Col("Art. 57", "ImpArt57", 19, Formato::Importe, true),
      Col("Art. 58", "ImpArt58", 19, Formato::Importe, true),
      Col("Art. 55", "ImpArt55", 19, Formato::Importe, true),
      Col("Aporte O.S.", "ImpApOS", 19, Formato::Importe, true),
      Col("Contrib. O.S.", "ImpCOS", 19, Formato::Importe, true),
      Col("Extraord.", "AumentoSalario", 19, Formato::Importe, true),
  };
  // The override is by position, so index 2 must stay the Jornada column. ColCalc with Texto would
  // otherwise align it left.
  l.Columnas[2].Alineacion = Qt::AlignHCenter;
  l.EtiquetaCantidad = "Cantidad de empleados: ";
  d.listado = l;
  return d;
}

Definicion NominaPersonal() {
  Definicion d;
  d.Archivo = "RpNomiPersonal.rpt";
  d.Entidad = kEntidadDeclaraciones;
  d.Titulo = "Nómina de Empleados - Datos del Personal";
  d.Subtitulos = {v::Formula(1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("CUIL", "CUIL", 24),
      Col("Apellido y Nombre", "Nombre", 46),
      ColCalc("Documento",
              [](const Contexto &c) -> QVariant {
                // Type and number are joined by a space and trimmed, so a missing part leaves no
                // stray space. A number stored as 12345678.0 prints as 12345678 through Entero.
                const QString doc = Formatear(c.Campo("idTipoDocumento"), Formato::Texto) + " " +
                                    Formatear(c.Campo("NroDocumento"), Formato::Entero);
                return doc.trimmed();
              },
              22),
      Col("Sexo", "Sexo", 9),
      Col("Fecha de Nacimiento", "FechaNacimiento", 20, Formato::Fecha),
      ColCalc("Domicilio",
              [](const Contexto &c) -> QVariant {
                QStringList partes;
                // Blank parts are dropped, and floor and apartment get their labels. Street "S",
                // door "120", floor "3" and no apartment give "S 120 Piso 3".
                for (const char *campo : {"Calle", "NroPuerta"}) {
                  const QString t = Formatear(c.Campo(campo), Formato::Texto).trimmed();
                  if (!t.isEmpty()) partes << t;
                }
                const QString piso = Formatear(c.Campo("Piso"), Formato::Texto).trimmed();
                const QString depto = Formatear(c.Campo("Depto"), Formato::Texto).trimmed();
                if (!piso.isEmpty()) partes << "Piso " + piso;
                if (!depto.isEmpty()) partes << "Dto. " + depto;
                return partes.join(' ');
              },
              50),
      Col("Localidad", "Localidad", 30),
      Col("C.P.", "CodigoPostal", 12),
      Col("Fecha de Alta", "FechaAlta", 20, Formato::Fecha),
      Col("Fecha de Baja", "FechaBaja", 20, Formato::Fecha),
      Col("Obra Social", "CodigodeObraSocial", 14),
  };
  // Positional overrides: index 3 is Sexo and index 10 is Obra Social, so inserting a column
  // before them shifts which one is centred.
  l.Columnas[3].Alineacion = Qt::AlignHCenter;
  l.Columnas[10].Alineacion = Qt::AlignHCenter;
  l.EtiquetaCantidad = "Cantidad de empleados: ";
  d.listado = l;
  return d;
}

// ---- contribution history of one CUIL ---------------------------------------------
// Rows: CUIL, idTipoDocumento, NroDocumento, Nombre, Periodo, Secuencia, CUIT,
// ImpArt57, ImpArt58, ImpArt55, AumentoSalario. Formula 1: "CUIL name  (TD-Nro)".

Definicion HistoricoAportes() {
  // No orientation is set, so the history keeps the portrait default.
  Definicion d;
  d.Archivo = "rpNomiHistoAporte.rpt";
  d.Entidad = kEntidadDeclaraciones;
  d.Titulo = "Aportes Históricos por CUIL";
  d.Subtitulos = {ConPrefijo("Empleado: ", 1)};
  Listado l;
  l.Columnas = {
      Col("Período", "Periodo", 18),
      Col("Sec.", "Secuencia", 10, Formato::Entero),
      Col("CUIT", "CUIT", 28),
      Col("Art. 57", "ImpArt57", 22, Formato::Importe, true),
      Col("Art. 58", "ImpArt58", 22, Formato::Importe, true),
      Col("Art. 55", "ImpArt55", 22, Formato::Importe, true),
      Col("Extraordinario", "AumentoSalario", 24, Formato::Importe, true),
  };
  // Secuencia would be right-aligned as an Entero column; it is centred here.
  l.Columnas[1].Alineacion = Qt::AlignHCenter;
  l.EtiquetaCantidad = "Cantidad de declaraciones: ";
  d.listado = l;
  return d;
}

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
  // Two header lines built from the single row's fields, written as stored through the default
  // Texto format.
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
  // Bold and boxed. The Null rule of SumaONulo blanks the line when any of the three contributions
  // is missing.
  return Lin("Total sindicato y comisión paritaria",
             Formateado(SumaONulo({"AporteArt57", "AporteArt58", "AporteVortan"}), Formato::Importe),
             true);
}

// Shared by the declaration and the work summary. The six counts are laid out in two columns.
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
  d.Entidad = kEntidadDeclaraciones;
  d.Titulo = "Declaración Jurada de Aportes y Contribuciones";
  d.Subtitulos = SubtitulosDeclaracion();
  // The footer replaces the default print date. Formula 3 is appended directly after the fixed
  // text, so its own leading space separates the version.
  d.Pie = v::Unir({v::Fijo("Tarvine"), v::Formula(3), v::Fijo(" - impreso el "), FechaImpresion()});
  Ficha f;
  // The label comes from formula 1 and the amount from formula 2. The line is hidden whenever
  // formula 1 is empty, whatever formula 2 holds.
  Linea extraordinario = LinF(v::Formula(1), v::FormulaImporte(2));
  extraordinario.SiNoVacio = v::Formula(1);
  Linea extraordinario2017 = Lin("Aporte extraordinario", v::FormulaImporte(7));
  // The later extraordinary line is hidden on formula 7 alone, independently of the first one.
  extraordinario2017.SiNoVacio = v::Formula(7);
  // Blocks print in list order: counts, health fund, union, extraordinary lines, sworn statement,
  // signatures.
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

// There is no Pie, so the footer shows the default print date, and there are no signature lines.
Definicion ResumenTrabajo() {
  Definicion d;
  d.Archivo = "RpddjjH.rpt";
  d.Entidad = kEntidadDeclaraciones;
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
  // Landscape listing with the year groups below. Only the health-fund total and the four
  // contribution columns are summed; the remuneration columns are not.
  Definicion d;
  d.Archivo = "RpTotalDJ.rpt";
  d.Entidad = kEntidadDeclaraciones;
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
  // The key is the first four characters of the period text, so "2019/03" and "2019/11" share the
  // group "2019". With rows sorted by period, each year is contiguous.
  l.Grupo = [](const Contexto &c) -> QString { return Formatear(c.Campo("Periodo"), Formato::Texto).left(4); };
  l.TituloGrupo = [](const Contexto &c) -> QString {
    return "Año " + Formatear(c.Campo("Periodo"), Formato::Texto).left(4);
  };
  // Every sequence is listed; a rectification replaces its original, so the
  // sums take only the highest sequence of each period.
  l.Suma = [](const Contexto &c) {
    const QString periodo = Formatear(c.Campo("Periodo"), Formato::Texto);
    const double secuencia = numeros::ANumero(c.Campo("Secuencia"));
    const int periodoCol = c.datos->Columna("Periodo"), secuenciaCol = c.datos->Columna("Secuencia");
    if (periodoCol < 0 || secuenciaCol < 0) return true;
    for (int f = 0; f < c.datos->filas.size(); ++f) {
      const auto &otra = c.datos->filas[f];
      if (f != c.fila && Formatear(otra[periodoCol], Formato::Texto) == periodo &&
          numeros::ANumero(otra[secuenciaCol]) > secuencia)
        return false;
    }
    return true;
  };
  // The count label replaces the listing's default one.
  l.EtiquetaCantidad = "Cantidad de declaraciones: ";
  d.listado = l;
  return d;
}

// ---- issued vouchers ------------------------------------------------------------------
// Rows: every column of Pagos for one company, newest first. Formula 1:
// "Empresa: " and the company.

Definicion BoletasEmitidas() {
  // Deposit, capital and interest are the summed columns; the others are informative.
  Definicion d;
  d.Archivo = "RpPagos.rpt";
  d.Entidad = kEntidadDeclaraciones;
  d.Titulo = "Boletas de Pago Emitidas";
  d.Subtitulos = {v::Formula(1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("Reg.", "idPago", 10, Formato::Entero),
      ColCalc("Tipo de Pago",
              [](const Contexto &c) -> QVariant {
                // The code is compared exactly, letter case included, so "p" or an unknown code
                // leaves the cell empty.
                const QString t = Formatear(c.Campo("idTipoPago"), Formato::Texto);
                if (t == "P") return QStringLiteral("APORTES");
                if (t == "I") return QStringLiteral("INTERESES");
                if (t == "A") return QStringLiteral("ACTAS");
                return QString();
              },
              20),
      Col("Período", "Periodo", 16),
      Col("Sec.", "Secuencia", 9, Formato::Entero),
      Col("Fecha", "Fecha", 20, Formato::Fecha),
      Col("Depósito", "Deuda", 24, Formato::Importe, true),
      Col("Capital", "Capital", 24, Formato::Importe, true),
      Col("Interés", "Interes", 24, Formato::Importe, true),
      Col("Nº Acta", "NroActa1", 16, Formato::Entero),
      Col("Fecha del Acta", "FechaACTA", 20, Formato::Fecha),
      Col("Días", "Dias", 10, Formato::Entero),
      Col("Fecha de Pago", "FechapagoAnterior", 20, Formato::Fecha),
  };
  // Index 3 is Sec.; like index 1 elsewhere it overrides Entero's right alignment.
  l.Columnas[3].Alineacion = Qt::AlignHCenter;
  l.EtiquetaCantidad = "Cantidad de boletas: ";
  d.listado = l;
  return d;
}

// ---- payment vouchers --------------------------------------------------------------------
// Every voucher gets formula 1 (" " and the company name), 4 (the print date
// and the version), 5 (the title) and 6 (the payment code's digits, which
// the voucher reads from the bar code itself). The
// bar code is the Code 128 font text of the row's CodeBar field, except on
// the contributions voucher, whose row is a declaration: there it is in
// PersonalMonotributo.

Definicion Boleta(const QString &archivo, const QString &recaudador, const QString &titulo,
                  const QList<Bloque> &bloques, const QString &campoCodigo = "CodeBar") {
  // Shared shape of every voucher. Entity is the collector's line. TituloVariable, formula 5,
  // replaces titulo when non-empty, so titulo is only the fallback.
  Definicion d;
  d.Archivo = archivo;
  d.Entidad = recaudador;
  d.Titulo = titulo;
  d.TituloVariable = v::Formula(5);
  d.Subtitulos = {ConPrefijo("Empleador:", 1)};
  d.Pie = ConPrefijo("Emitida el ", 4);
  Ficha f;
  // Two labelled copies are printed on each page. The Ficha warnings apply when they do not fit.
  f.Ejemplares = {"Ejemplar para el banco", "Ejemplar para el empleador"};
  f.Bloques = bloques;
  // The digits under the bars are read from the same code the bars draw.
  f.Bloques.append(Codigo(v::Campo(campoCodigo)));
  d.ficha = f;
  return d;
}

// The amount to pay of the vouchers bound to the voucher record.
Linea TotalADepositar() {
  // The amount comes from the row's Deposito field, unlike the contributions voucher, which takes
  // its total from formula 2.
  return Lin("Total a depositar", v::Campo("Deposito", Formato::Importe), true);
}

const QString kRecaudacionZur = QStringLiteral("ZUR - Boleta de depósito");
const QString kRecaudacionKolt = QStringLiteral("KOLT - Boleta de depósito");

// A count that prints only when it is not zero.
Linea Cantidad(const QString &etiqueta, const QString &campo) {
  // SiNoVacio only needs a non-empty text to show the line. "x" is a marker, so 0 or a missing
  // value hides it and 3 prints "3".
  Linea l = Lin(etiqueta, v::Campo(campo, Formato::Entero));
  l.SiNoVacio = [campo](const Contexto &c) {
    const QVariant v = c.Campo(campo);
    return (db::SinValor(v) || numeros::ANumero(v) == 0) ? QString() : QStringLiteral("x");
  };
  return l;
}

// The voucher's company, period and sequence (field names match in any
// letter case: the contributions voucher's row spells CUIT), then `mas`.
Bloque DatosPeriodo(const QList<Linea> &mas = {}) {
  // The lookup ignores letter case because Datos::Columna lowercases names, which lets "Cuit" read
  // a field spelled CUIT.
  QList<Linea> l = {
      Lin("C.U.I.T.", v::Campo("Cuit")),
      Lin("Período", v::Campo("Periodo")),
      Lin("Secuencia", v::Campo("Secuencia", Formato::Entero)),
  };
  // Extra lines follow the three fixed ones in the same two-column section.
  l.append(mas);
  return Seccion("Datos del pago", 2, l);
}

Definicion BoletaAportes() {
  // This line appears only when the period text equals one fixed value; every other period hides
  // it.
  Linea especial = Lin("Aporte especial", v::Campo("AporteEspecial", Formato::Importe));
  especial.SiNoVacio = [](const Contexto &c) {
    return Formatear(c.Campo("Periodo"), Formato::Texto) == "2005/07" ? QStringLiteral("x")
                                                                       : QString();
  };
  // Rates come from formulas 9, 8 and 7 and the total from formula 2 through FormulaImporte. The
  // bar code is read from PersonalMonotributo, not CodeBar.
  return Boleta("RpBoleta.rpt", kRecaudacionZur, "Pago de Aportes",
                {
                    DatosPeriodo({
                        Lin("Personal media jornada", v::Campo("PersonalMJ", Formato::Entero)),
                        Lin("Personal jornada completa", v::Campo("PersonalJC", Formato::Entero)),
                        Lin("Afiliados", v::Campo("PersonalZUR", Formato::Entero)),
                    }),
                    Seccion("Detalle", 1,
                            {
                                ConTasa("Cuota sindical Art. 57", 9, "AporteArt57"),
                                ConTasa("Contribución Art. 58", 8, "AporteArt58"),
                                ConTasa("Contribución Art. 55", 7, "AporteArt55"),
                                especial,
                                Lin("Total a depositar", v::FormulaImporte(2), true),
                            }),
                },
                "PersonalMonotributo");
}

// The rates line joins formulas 7 and 8 with two spaces; with both unset it prints only the
// spaces.
Definicion BoletaIntereses() {
  return Boleta("RpBoletaI.rpt", kRecaudacionZur, "Pago de Intereses",
                {
                    DatosPeriodo({Lin("Fecha de pago", v::Campo("Fechapago", Formato::Fecha))}),
                    Seccion("Detalle", 1,
                            {
                                Lin("Capital", v::Campo("Capital", Formato::Importe)),
                                LinF(v::Fijo("Tasas Art. 58 y Art. 55"),
                                     v::Unir({v::Formula(7), v::Fijo("  "), v::Formula(8)})),
                                TotalADepositar(),
                            }),
                });
}

// "interes" matches the Interes field regardless of case. Acta vouchers have no period or sequence
// section.
Definicion BoletaActas() {
  return Boleta("RpBoletaAc.rpt", kRecaudacionZur, "Pago de Actas",
                {
                    Seccion("Datos del acta", 2,
                            {
                                Lin("C.U.I.T.", v::Campo("Cuit")),
                                Lin("Nº de acta", v::Campo("NroActa", Formato::Entero)),
                                Lin("Fecha del acta", v::Campo("FechadelActa", Formato::Fecha)),
                            }),
                    Seccion("Detalle", 1,
                            {
                                Lin("Deuda capital", v::Campo("Capital", Formato::Importe)),
                                Lin("Deuda intereses", v::Campo("interes", Formato::Importe)),
                                TotalADepositar(),
                            }),
                });
}

// Adds the days late to the standard period section; the detail is capital and total only.
Definicion BoletaInteresesKolt() {
  return Boleta("RpBoletaIKOLT.rpt", kRecaudacionKolt, "Pago de Intereses Extraordinario",
                {
                    DatosPeriodo({Lin("Fecha de pago", v::Campo("Fechapago", Formato::Fecha)),
                                  Lin("Días de atraso", v::Campo("Dias", Formato::Entero))}),
                    Seccion("Detalle", 1,
                            {
                                Lin("Capital", v::Campo("Capital", Formato::Importe)),
                                TotalADepositar(),
                            }),
                });
}

// The extraordinary vouchers carry the full-time count in Dias and the
// part-time count in Capital (both 0 on the differences of Art. 55 and 58,
// which leave them out), and their issue date in Fechapago.
QList<Bloque> BloquesExtraordinario() {
  // Shared by both extraordinary vouchers. The counts are hidden when zero, as on the differences
  // vouchers.
  return {
      DatosPeriodo({Lin("Fecha de pago", v::Campo("Fechapago", Formato::Fecha)),
                    Cantidad("Personal jornada completa", "Dias"),
                    Cantidad("Personal media jornada", "Capital")}),
      Seccion("Detalle", 1,
              {TotalADepositar()}),
  };
}

// Same blocks as the next voucher; only file name and collector line differ.
Definicion BoletaExtraordinarioKolt() {
  return Boleta("rpBoletaKOLT.rpt", kRecaudacionKolt, "Pago Aporte Extraordinario",
                BloquesExtraordinario());
}

Definicion BoletaExtraordinario() {
  return Boleta("RpBoletaE.rpt", kRecaudacionZur, "Pago Aporte Extraordinario",
                BloquesExtraordinario());
}

}  // namespace

// Every layout is built here, then handed in turn to RegistrarDefinicion.
void RegistrarInformesDelPrograma() {
  for (const Definicion &d : {
           NominaAportes(), NominaPersonal(), HistoricoAportes(), Declaracion(), ResumenTrabajo(),
           TodasLasDeclaraciones(), BoletasEmitidas(), BoletaAportes(), BoletaIntereses(),
           BoletaActas(), BoletaInteresesKolt(), BoletaExtraordinarioKolt(), BoletaExtraordinario(),
       })
    RegistrarDefinicion(d);
}

}  // namespace rpt
