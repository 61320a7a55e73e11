// The layouts of the payment vouchers and of the list of issued vouchers.
// Each caller fixes the file name, the rows it hands over and the formula
// texts; what is printed, and where, is decided here (the report layer is
// platform/report).
#include "platform/report/Diseno.h"
#include "vouchers/PeriodosBoletas.h"

#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"

namespace rpt {

namespace {

// ---- issued vouchers ------------------------------------------------------------------
// Rows: every column of Pagos for one company, newest first. Formula 1:
// "Empresa: " and the company.

Definicion BoletasEmitidas() {
  Definicion d;
  d.Archivo = "RpPagos.rpt";
  d.Entidad = kEntidadInformes;
  d.Titulo = "Boletas de Pago Emitidas";
  d.Subtitulos = {v::Formula(1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("Reg.", "idPago", 10, Formato::Entero),
      ColCalc("Tipo de Pago",
              [](const Contexto &c) -> QVariant {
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
  Definicion d;
  d.Archivo = archivo;
  d.Entidad = recaudador;
  d.Titulo = titulo;
  d.TituloVariable = v::Formula(5);
  d.Subtitulos = {ConPrefijo("Empleador:", 1)};
  d.Pie = ConPrefijo("Emitida el ", 4);
  Ficha f;
  f.Ejemplares = {"Ejemplar para el banco", "Ejemplar para el empleador"};
  f.AvisoCodigoInvalido = QStringLiteral(
      "La boleta no se puede imprimir ni guardar: su código de pago no forma un código de "
      "barras válido. Vuelva a generarla.");
  f.AvisoCodigoAncho = QStringLiteral(
      "El código de barras de la boleta no cabe en el ancho del papel elegido. Elija un "
      "papel más ancho (A4 o Carta) en la configuración de la impresora.");
  f.AvisoEjemplares = QStringLiteral(
      "Los ejemplares de la boleta no caben en el papel elegido. Elija un papel más alto (A4 "
      "o Carta) en la configuración de la impresora.");
  f.Bloques = bloques;
  // The digits under the bars are read from the same code the bars draw.
  f.Bloques.append(Codigo(v::Campo(campoCodigo)));
  d.ficha = f;
  return d;
}

// The amount to pay of the vouchers bound to the voucher record.
Linea TotalADepositar() {
  return Lin("Total a depositar", v::Campo("Deposito", Formato::Importe), true);
}

const QString kRecaudacionZur = QStringLiteral("ZUR - Boleta de depósito");
const QString kRecaudacionKolt = QStringLiteral("KOLT - Boleta de depósito");

// A count that prints only when it is not zero.
Linea Cantidad(const QString &etiqueta, const QString &campo) {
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
  QList<Linea> l = {
      Lin("C.U.I.T.", v::Campo("Cuit")),
      Lin("Período", v::Campo("Periodo")),
      Lin("Secuencia", v::Campo("Secuencia", Formato::Entero)),
  };
  l.append(mas);
  return Seccion("Datos del pago", 2, l);
}

Definicion BoletaAportes() {
  Linea especial = Lin("Aporte especial", v::Campo("AporteEspecial", Formato::Importe));
  especial.SiNoVacio = [](const Contexto &c) {
    const QString periodo = Formatear(c.Campo("Periodo"), Formato::Texto);
    return boletas::EspecialEnBoleta(periodo) ? QStringLiteral("x") : QString();
  };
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
  return {
      DatosPeriodo({Lin("Fecha de pago", v::Campo("Fechapago", Formato::Fecha)),
                    Cantidad("Personal jornada completa", "Dias"),
                    Cantidad("Personal media jornada", "Capital")}),
      Seccion("Detalle", 1,
              {TotalADepositar()}),
  };
}

Definicion BoletaExtraordinarioKolt() {
  return Boleta("rpBoletaKOLT.rpt", kRecaudacionKolt, "Pago Aporte Extraordinario",
                BloquesExtraordinario());
}

Definicion BoletaExtraordinario() {
  return Boleta("RpBoletaE.rpt", kRecaudacionZur, "Pago Aporte Extraordinario",
                BloquesExtraordinario());
}

}  // namespace

// Found by the report layer through their file names.
const RegistroDeInformes kRegistro([] {
  return QList<Definicion>{
      BoletasEmitidas(),
      BoletaAportes(),
      BoletaIntereses(),
      BoletaActas(),
      BoletaInteresesKolt(),
      BoletaExtraordinarioKolt(),
      BoletaExtraordinario(),
  };
});

}  // namespace rpt
