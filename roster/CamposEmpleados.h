// The roster form's data controls by their index in their control array
// (`txtCampos(12)` is the CUIL): the form, its checks and its rules name
// them here instead of by number. The column each one shows is given where
// the form creates it. A column shown on two tabs has two fields (the
// remunerations of tab 1 and their twins on tab 3).
#pragma once

namespace empleados::campos {

// txtCampos: the text fields.
// Tab 0, the personal data.
inline constexpr int kTipoDocumento = 0;
inline constexpr int kNroDocumento = 1;
inline constexpr int kNombre = 2;
inline constexpr int kLocalidad = 3;
inline constexpr int kCodigoPostal = 4;
inline constexpr int kMotivoBaja = 5;
inline constexpr int kTelefono = 6;
inline constexpr int kCuil = 12;
inline constexpr int kCalle = 13;
inline constexpr int kNroPuerta = 14;
inline constexpr int kPiso = 15;
inline constexpr int kDepto = 16;
inline constexpr int kSexo = 17;
inline constexpr int kEstadoCivil = 18;
inline constexpr int kNacionalidad = 19;
// Tab 1, the declaration's data.
inline constexpr int kAumentoSalario = 9;
inline constexpr int kRemuneracionZUR = 11;
inline constexpr int kAdherentes = 25;
inline constexpr int kObraSocial = 26;
inline constexpr int kRemuneracionTotal = 27;
inline constexpr int kBaseObraSocial = 28;  // RemuneracionImponible4
inline constexpr int kAdicionalObraSocial = 29;
inline constexpr int kSituacion = 30;
inline constexpr int kCondicion = 31;
inline constexpr int kActividad = 32;
inline constexpr int kModalidad = 33;
inline constexpr int kDecreto = 34;  // RemuneracionImponible5
// Tab 3, the tax agency's data.
inline constexpr int kAsignacionesFamiliares = 7;
inline constexpr int kCantidadHijos = 8;
inline constexpr int kRemuneracion6 = 10;
inline constexpr int kNoRemunerativo = 20;
inline constexpr int kMaternidad = 21;
inline constexpr int kRectificaRemuneracion = 22;
inline constexpr int kRemuneracion9 = 23;
inline constexpr int kHorasTrabajadas = 24;
inline constexpr int kDia1 = 37;
inline constexpr int kDia2 = 38;
inline constexpr int kDia3 = 39;
inline constexpr int kSueldo = 40;
inline constexpr int kSAC = 41;
inline constexpr int kHorasExtras = 42;
inline constexpr int kZonaDesfavorable = 43;
inline constexpr int kVacaciones = 44;
inline constexpr int kDiasTrabajados = 45;
inline constexpr int kRemuneracionTotalAFIP = 46;
inline constexpr int kRemuneracion1 = 47;
inline constexpr int kRemuneracion2 = 48;
inline constexpr int kRemuneracion3 = 49;
inline constexpr int kRemuneracion4 = 50;
inline constexpr int kRemuneracion5 = 51;
inline constexpr int kAdicionalObraSocialAFIP = 52;
inline constexpr int kAdicionales = 53;
inline constexpr int kCantidadHorasExtras = 54;
inline constexpr int kPremios = 55;
inline constexpr int kRemuneracion8 = 56;
inline constexpr int kRemuneracion7 = 57;

// chkCampos: the check boxes.
inline constexpr int kSindicato = 0;
inline constexpr int kIncapacitado = 1;
inline constexpr int kConyuge = 2;
inline constexpr int kConvencionado = 3;
inline constexpr int kMonotributo = 4;

// dtpCampos: the dates.
inline constexpr int kFechaNacimiento = 0;
inline constexpr int kFechaAlta = 2;
inline constexpr int kFechaBaja = 3;

// cboCampos: the drop-down lists.
inline constexpr int kCantidadHoras = 0;
inline constexpr int kTipoOperacion = 1;

// The family tab's detail: txtCamposFami, and the date dtpCamposFami(1).
inline constexpr int kFamTipoDocumento = 0;
inline constexpr int kFamNroDocumento = 1;
inline constexpr int kFamNombre = 2;
inline constexpr int kFamParentesco = 3;
inline constexpr int kFamNacionalidad = 4;
inline constexpr int kFamSexo = 5;
inline constexpr int kFamEstadoCivil = 6;
inline constexpr int kFamNacimiento = 1;

}  // namespace empleados::campos
