// What the declarations form hands the forms it opens on the shown
// declaration: the company and the declaration, in the names those forms
// use. Each form reads the values it needs and ignores the others.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

struct ContextoDJ {
  QString cCuit;             // the company's CUIT (idEmpresa)
  QString cNombre;           // the company's name
  QString cPeriodo;          // the declaration's period, "yyyy/MM"
  quint8 nSecuencia = 0;     // the declaration's sequence (roster, copy, export)
  qint16 nSec = 0;           // the same sequence (the payroll-file imports)
  bool ExportaAFIP = false;  // the company exports the tax agency's file (roster)
  bool SistemaUnico = false; // the company's PagaAsignaciones (roster)
  db::Recordset rsDecla;     // the company's declarations, a clone (roster copy)
};
