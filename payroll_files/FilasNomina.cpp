#include "FilasNomina.h"

#include "Conversiones.h"
#include "LineasArchivo.h"
#include "calculator/CalcularAportes.h"
#include "calculator/PeriodosDJ.h"
#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "roster/CalculoFila.h"
#include "roster/ReglasEmpleados.h"

#include <QHash>
#include <stdexcept>

namespace fondo {

namespace {

using periodosdj::VentanaDJ;

// The 39 columns of a new row, in the order they are written.
enum Col {
  cCUIT, cPeriodo, cSecuencia, cCUIL, cTipoDoc, cNroDoc, cNombre, cSexo, cEstadoCivil, cFechaNac,
  cNacionalidad, cCalle, cNroPuerta, cPiso, cDepto, cLocalidad, cCodigoPostal, cTelefono,
  cFechaAlta, cFechaBaja, cMotivoBaja, cCantidadHoras, cSindicato, cMonotributo, cIncapacitado,
  cConyuge, cHijos, cSituacion, cCondicion, cActividad, cModalidad, cObraSocial, cAdherentes,
  cRemuTotal, cImponible4, cAdicionalOS, cAumento, cImponible5, cZUR, cRevista, cColumnas
};
constexpr const char *kColumnas[cColumnas] = {
    "CUIT", "Periodo", "Secuencia", "CUIL", "idTipoDocumento", "NroDocumento", "Nombre", "Sexo",
    "idEstadoCivil", "FechaNacimiento", "idNacionalidad", "Calle", "NroPuerta", "Piso", "Depto",
    "Localidad", "CodigoPostal", "Telefono", "FechaAlta", "FechaBaja", "idMotivoBaja",
    "CantidadHoras", "Sindicato", "Monotributo", "Incapacitado", "Conyuge", "CantidaddeHijos",
    "CodigodeSituacion", "CodigodeCondicion", "CodigodeActividad", "CodigodeModalidad",
    "CodigodeObraSocial", "CantidaddeAdherentes", "RemuneracionTotal", "RemuneracionImponible4",
    "AporteAdicionaldeOS", "AumentoSalario", "RemuneracionImponible5", "RemuneracionZUR",
    "idSituacionRevistaSSS"};

class Constructor {
 public:
  Constructor(db::Recordset &rs, const ReglasImportacion &r, CalcularAportes &calc)
      : rs_(rs), r_(r), calc_(calc) {
    for (int i = 0; i < cColumnas; ++i) {
      indices_[i] = rs.FieldIndex(QLatin1String(kColumnas[i]));
      if (indices_[i] < 0)
        throw db::DbError(QStringLiteral("La tabla Empleados no tiene la columna %1.")
                              .arg(QLatin1String(kColumnas[i])));
    }
  }

  void Agregar(const FilaNominaDJKOLT &f) {
    linea_ = f.linea;
    rs_.AddNew();
    try {
      Llenar(f);
      Calcular(f);
      rs_.Update();
    } catch (...) {
      rs_.CancelUpdate();
      throw;
    }
  }

 private:
  void Poner(Col c, const QVariant &v, const QString &campo) {
    try {
      rs_.SetValue(indices_[c], v);
    } catch (const db::DbError &) {
      throw ErrorLectura(EnLinea(linea_, QStringLiteral("el valor \"%1\" del campo %2 no se puede "
                                                        "guardar en la nómina.")
                                             .arg(v.toString(), campo)));
    }
  }

  // A code kept in a numeric column: a whole number, or the file is refused.
  qint32 Codigo(const QString &texto, const QString &campo) {
    const auto n = NumeroEntero(texto);
    if (!n)
      throw ErrorLectura(EnLinea(linea_, QStringLiteral("el campo %1 debe ser un número y tiene "
                                                        "\"%2\".")
                                             .arg(campo, texto)));
    return *n;
  }

  static qint32 Parte(const QString &actividad, int desde, int largo) {
    return static_cast<qint32>(numeros::Val(actividad.mid(desde, largo)));
  }

  void Llenar(const FilaNominaDJKOLT &f) {
    Poner(cCUIT, r_.cCuit, "CUIT");
    Poner(cPeriodo, r_.cPeriodo, "Periodo");
    Poner(cSecuencia, r_.nSec, "Secuencia");
    Poner(cCUIL, f.Cuiltitu, "CUIL");
    Poner(cTipoDoc, f.TipoDoc, "TipoDoc");
    Poner(cNroDoc, f.NroDoc, "NroDoc");
    Poner(cNombre, f.Nombre, "Nombre");
    Poner(cSexo, f.Sexo, "Sexo");
    Poner(cEstadoCivil, Codigo(f.Estacivil, "Estacivil"), "Estacivil");
    Poner(cFechaNac, f.Fec_Nac, "Fec_Nac");
    Poner(cNacionalidad, Codigo(f.Nacional, "Nacional"), "Nacional");
    Poner(cCalle, f.Domicilio, "Domicilio");
    Poner(cNroPuerta, f.NroPta, "NroPta");
    Poner(cPiso, f.Piso, "Piso");
    Poner(cDepto, f.Depto.isValid() ? f.Depto : db::Null(), "Depto");
    Poner(cLocalidad, f.Localidad, "Localidad");
    Poner(cCodigoPostal, f.Cod_Postal, "Cod_Postal");
    Poner(cTelefono, f.Telefono, "Telefono");
    Poner(cFechaAlta, f.FecAlta, "FecAlta");
    Poner(cFechaBaja, f.FecBaja, "FecBaja");
    Poner(cMotivoBaja,
          f.Motivo.trimmed().isEmpty() ? db::Null() : QVariant(Codigo(f.Motivo, "Motivo")),
          "Motivo");
    Poner(cCantidadHoras, f.CantHoras > 4 ? 1 : 0, "CantHoras");
    Poner(cSindicato, f.Sindicato == "S", "Sindicato");
    Poner(cMonotributo, f.Monotribut == "S", "Monotribut");
    Poner(cIncapacitado, f.Incapacid == "01", "Incapacid");
    Poner(cConyuge, f.Conyuje == "S", "Conyuje");
    Poner(cHijos, f.CantFAMI, "CantFAMI");
    Poner(cSituacion, Parte(f.CodActiv, 0, 1), "CodActiv");
    Poner(cCondicion, Parte(f.CodActiv, 1, 1), "CodActiv");
    Poner(cActividad, Parte(f.CodActiv, 2, 2), "CodActiv");
    Poner(cModalidad,
          f.TipoContra.trimmed().isEmpty() ? 8 : Codigo(f.TipoContra, "TipoContra"),
          "TipoContra");
    Poner(cObraSocial, f.Cod_Os, "Cod_Os");
    Poner(cAdherentes, f.Adherentes, "Adherentes");
    Poner(cRemuTotal, f.RemuTotal, "RemuTotal");
    Poner(cImponible4, f.Remuimp_OS, "Remuimp_OS");
    Poner(cAdicionalOS, f.ImpAdic_OS, "ImpAdic_OS");
    Poner(r_.casoA() ? cAumento : cImponible5, f.Remunera5, "Remunera5");
    Poner(cZUR, f.RemuneracionZUR, "RemuneracionZUR");
    Poner(cRevista, Codigo(f.Situacion, "Situacion"), "Situacion");
  }

  void Calcular(const FilaNominaDJKOLT &f) {
    empleados::OpcionesFila op;
    op.korvel = r_.Korvel(f.Situacion);
    if (r_.casoA()) op.aumentoEntrada = f.Remunera5;
    const bool completa = f.CantHoras > 4;
    op.aumentoSalario = [this, completa](const CalcularAportes &c) {
      return QVariant(r_.AumentoSalario(c, completa));
    };
    try {
      empleados::CalcularFilaEmpleado(rs_, calc_, r_.cPeriodo, op);
    } catch (const std::exception &e) {
      throw ErrorLectura(EnLinea(linea_, QStringLiteral("no se pueden calcular los aportes del "
                                                        "empleado %1 (%2).")
                                             .arg(f.Cuiltitu, QString::fromStdString(e.what()))));
    }
  }

  db::Recordset &rs_;
  const ReglasImportacion &r_;
  CalcularAportes &calc_;
  int indices_[cColumnas];
  int linea_ = 0;
};

}  // namespace

bool ReglasImportacion::casoA() const {
  return es007 && periodosdj::En(VentanaDJ::ExtraordinarioPrevioDnu665, cPeriodo);
}

bool ReglasImportacion::Korvel(const QString &situacion) const {
  return situacion == QString::number(empleados::kMarcaEmpleadorEspecial) &&
         empleados::AcuerdoEspecial(cCuit, cPeriodo);
}

double ReglasImportacion::AumentoSalario(const CalcularAportes &c, bool completa) const {
  const QString &p = cPeriodo;
  const double escrito = casoA() ? c.IO_Aumento : 0.0;
  if (periodosdj::En(VentanaDJ::AumentoExtraordinarioImportado, p)) {
    if (!es007) return escrito;
    return escrito < 1 ? c.SacaImporteExtraordinario2008(p, completa) : escrito;
  }
  if (periodosdj::En(VentanaDJ::NominaExpediente2012, p))
    return es007 ? c.SacaImporteExtraordinario2008(p, completa) : escrito;
  if (!periodosdj::En(VentanaDJ::AumentoCalculado, p)) return 0;
  return c.IO_Aumento;
}

int ArmarFilasNomina(db::Recordset &rs, const NominaDJKOLT &nomina, const ReglasImportacion &r,
                     CalcularAportes &calc, progreso::Pasada &pasada) {
  Constructor constructor(rs, r, calc);
  QHash<QString, int> lineas;
  lineas.reserve(static_cast<qsizetype>(nomina.size()));
  int agregadas = 0;
  for (const FilaNominaDJKOLT &f : nomina) {
    if (VerificarDigitoCuit(f.Cuiltitu)) {
      const QString clave = f.Cuiltitu.toUpper();
      const auto previa = lineas.constFind(clave);
      if (previa != lineas.cend())
        throw ErrorLectura(EnLinea(f.linea, QStringLiteral("el CUIL %1 ya figura en la línea %2: "
                                                           "un empleado no puede estar dos veces "
                                                           "en la nómina.")
                                                .arg(f.Cuiltitu)
                                                .arg(*previa)));
      lineas.insert(clave, f.linea);
      constructor.Agregar(f);
      ++agregadas;
    }
    pasada.Avanzar();
  }
  return agregadas;
}

}  // namespace fondo
