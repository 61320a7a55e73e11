// Extraordinary sum of a declaration.
#pragma once

#include <QString>
#include <QtGlobal>

class SvrDatos;

// The sum of AumentoSalario over the roster rows of the declaration (CUIT,
// period, sequence) whose condition code is 0, 2 or 9 or whose health fund
// is not the own fund "104356"; 0 when there is no such row or none has an
// amount. Reads through the program-wide data server; a database error
// (db::DbError) reaches the caller.
double SacaAumentoSalario(const QString &cCuit, const QString &cPeriodo, quint8 nSecuencia);
// The same over a given data server.
double SacaAumentoSalario(SvrDatos &svr, const QString &cCuit, const QString &cPeriodo,
                          quint8 nSecuencia);
