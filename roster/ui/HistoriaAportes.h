// The contribution history of one employee: every roster row stored for a
// CUIL, over all companies and declarations, with its union amounts and its
// extraordinary amount. The rules of the history form that need no window:
// the query, the grid's columns and cell texts, and its report.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Reporte.h"

#include <QString>
#include <QVariant>
#include <array>

class SvrDatos;

namespace historia {

// One column of the grid: its title, its width in twips (15 to a pixel), the
// result column it shows and whether it is an amount.
struct Columna {
  const char *Titulo;
  int Ancho;
  const char *Campo;
  bool Importe;
};

inline constexpr int kTwipsPorPixel = 15;

inline constexpr std::array<Columna, 11> kColumnas{{
    {"CUIL", 1500, "CUIL", false},
    {"TD", 600, "idTipoDocumento", false},
    {"Documento", 1000, "NroDocumento", false},
    {"Nombre", 3000, "Nombre", false},
    {"Periodo", 1000, "Periodo", false},
    {"Secuencia", 800, "Secuencia", false},
    {"CUIT", 1500, "CUIT", false},
    {"ART57", 1000, "ImpArt57", true},
    {"ART58", 1000, "ImpArt58", true},
    {"ART55", 1000, "ImpArt55", true},
    {"Extraordinario", 1000, "AumentoSalario", true},
}};

// The history's query: the CUIL is its one parameter. No order is imposed;
// the rows come as the database gives them.
inline constexpr const char *kConsulta =
    "SELECT CUIL, idTipoDocumento, NroDocumento, Nombre, Periodo, Secuencia, CUIT, ImpArt57, "
    "ImpArt58, ImpArt55, AumentoSalario FROM Empleados WHERE CUIL = ?";

// The report of the history.
inline constexpr const char *kInforme = "rpNomiHistoAporte.rpt";

// Reads the rows of a CUIL through the data server, bound as a parameter,
// into a disconnected recordset; the server's connection is closed after.
// An engine error reaches the caller.
db::Recordset ConsultarAportesCuil(SvrDatos &servidor, const QString &cuil);

// What a grid cell shows: amounts with two decimals and a decimal comma, no
// thousands separator ("12,50", "0,00", "1234567,50"); other values as they
// are stored; Null as an empty cell.
QString TextoCelda(const QVariant &valor, bool importe);

// The employee line of the report, from the first row: the CUIL, a blank,
// the name, two blanks, then "(" document type "-" number ")". Empty when
// there is no row.
QString TituloEmpleado(const db::Recordset &filas);

// The report of the rows (a copy of them, taken now) with its employee line,
// opened from the program folder `carpeta`.
rpt::Reporte InformeHistoria(const db::Recordset &filas, const QString &carpeta);

}  // namespace historia
