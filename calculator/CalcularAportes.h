// The contribution calculator.
//
// One object computes, for one employee and one period, what the employer
// owes for that employee: union dues (Art. 57), the solidarity contribution
// of a non-member, the Art. 58 and Art. 55 contributions and the health-fund
// contributions. The caller writes the inputs, calls Calcular and reads the
// outputs back. Nothing is read from a database, nothing is rounded.
//
// The object keeps every value between calls: a caller that reuses it for a
// whole roster writes each input it relies on for every employee; an input
// not written keeps the previous employee's value.
//
// Prefixes: I_ input, O_ output, IO_ input and output, P_ rate (set by every
// Calcular; no caller writes or reads a rate).
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

class CalcularAportes {
 public:
  // Solidarity contribution of an employee who is not a union member. For a
  // member with a union activity before 2013/07 the value written passes
  // through unchanged.
  double IO_Aumento = 0;
  // Condition code; 2 means the health fund gets no amounts.
  quint8 I_Condicion = 0;
  // Period "yyyy/mm", compared as a whole text.
  QString I_Periodo;
  // Fund's share of the additional contribution: the integer (qint16) 0 when
  // the fund gets no amounts, otherwise a double.
  QVariant O_ImpAdicOS;
  double O_ImpCOS = 0;    // employer's health-fund contribution
  double O_ImpApOS = 0;   // employee's health-fund contribution, adherents included
  double O_Imp1273 = 0;   // contribution on the fixed decree sum (before 2006/01)
  double O_Imp55 = 0;     // Art. 55
  double O_Imp58 = 0;     // Art. 58
  double O_Imp57 = 0;     // Art. 57 union dues
  // Fixed non-remunerative sum of the period; Calcular never changes it.
  double IO_Decreto = 0;
  // Additional health-fund contribution; set to 0 when the fund gets no amounts.
  double IO_ImpAdicional = 0;
  qint16 I_Adherentes = 0;  // adherent family members
  // Activity code; "47", "49", "127" and "26" are the union's activities.
  QString I_Actividad;
  // Health-fund code; set to "000000" when I_Condicion is 2.
  QString I_CodOS;
  // Self-employed regime: a flag or number other than 0 counts as set; 0,
  // False, Empty and Null count as not set.
  QVariant I_Monotributo;
  bool I_Sindicato = false;     // union member
  bool I_Korvel = false;        // row under the special employer's agreement
  bool I_incapacitado = false;  // disabled employee
  double I_RemuImponible = 0;     // health-fund base
  double I_RemuImponibleZUR = 0;  // union base

  double P_ANSAL_APO = 0;
  double P_ADHERENTES = 0;
  double P_1273 = 0;
  double P_COS = 0;
  double P_APOS = 0;
  double P_ART57 = 0;
  double P_ART55 = 0;
  double P_ART58 = 0;

  // Fixed extraordinary amount of period cPer for a full-time (JC true) or a
  // part-time employee; 0 for a period without one. Reads no member.
  double SacaImporteExtraordinario2008(const QString &cPer, bool JC) const;

  // Sets the rates for the period and flags, then computes the outputs.
  // Throws std::overflow_error ("Desbordamiento") when an amount does not fit
  // in a double; the amounts computed before it keep their new values.
  void Calcular();

 private:
  void CargarPorcentajes();
};
