// The roster's field checks that need no window: which lookup list serves a
// coded field, the messages of the checks, the sex and day-count rules, the
// agreement window of the union base, the date comparison and the CUIL check
// of a new employee.
#pragma once

#include <QDate>
#include <QString>

class SvrDatos;

namespace empleados {

// The lookup list of a coded field: the stored query the form opened, its key
// and name columns, whether the key holds text, and the record finder's title.
struct ListaCodigo {
  const char *lista;
  const char *clave;
  const char *nombre;
  bool claveEsTexto;
  const char *titulo;
};

// The list of an employee field (`txtCampos`), or nullptr for a field
// without one.
const ListaCodigo *ListaDeCampo(int indice);
// The list of a family detail field (`txtCamposFami`), or nullptr.
const ListaCodigo *ListaDeCampoFamiliar(int indice);

// "El Dato ingresado en : <descripcion> es Incorrecto " and its title
// "Selecionar <descripcion>".
QString MensajeDatoIncorrecto(const QString &descripcion);
QString TituloSeleccionar(const QString &descripcion);

// The sex: exactly "M" or "F". Its refusal's message holds carriage returns
// (character 13) between its lines.
bool SexoValido(const QString &sexo);
// "MASCULINO" for "M", "FEMENINO" for anything else.
QString NombreSexo(const QString &sexo);
extern const QString kMensajeSexo;
inline constexpr const char *kTituloSexo = "Selecionar Sexo";

// The checks that tell the user what is wrong: each shows its message (with
// the critical icon) and answers false when the value is refused.
// "El Dato ingresado en : ..." for the field of that description.
void AvisarDatoIncorrecto(const QString &descripcion);
// That message when the text is empty.
bool ControlarNoVacio(const QString &texto, const QString &descripcion);
// The sex message when the text is not "M" or "F".
bool ControlarSexo(const QString &sexo);

// A day count of tab 3: the number its text starts with, from 0 to 31.
bool DiasValidos(const QString &texto);
inline constexpr const char *kMensajeDias = "El valor permitido es de 0 a 31 Dias";
inline constexpr const char *kTituloDias = "ERROR Ingreso de Datos.";

// The periods in which the union base may not be below the agreement amount
// (field 34): VentanaDJ::AcuerdoNomina.
bool VentanaAcuerdo(const QString &periodo);
inline constexpr const char *kMensajeAcuerdo =
    "El Valor de la remuneracion Zur no puede ser menor al acuerdo";
// From this amount up the health-fund base clears the additional amount of
// tab 3 (field 52) too.
inline constexpr double kBaseSinAdicional = 240;

// A date field's value against its lower limit; a text that is no date
// counts as the empty date.
enum class Fecha { Aceptada, Vacia, FueraDeIntervalo };
// `texto`: the field's text, "01/01/1901" when empty.
Fecha CompararFecha(const QString &texto, const QDate &limite);
inline constexpr const char *kMensajeFechaVacia = "La fecha  ingresada es Incorrecto ";
inline constexpr const char *kMensajeFechaFuera =
    "La fecha  ingresada no corresponde a un intervalo permitido";

// Whether a CUIL may be added to the roster of a declaration: a right check
// digit ("El CUIT ingresado es Incorrecto") and no row of the same CUIL in
// that company, period and sequence ("El valor que esta ingresando ya existe
// !!!"). Shows its own messages; reads through `svr`, whose errors reach the
// caller.
bool ValidarCuil(SvrDatos &svr, const QString &cuil, const QString &cuit, const QString &periodo,
                 qint16 secuencia);

}  // namespace empleados
