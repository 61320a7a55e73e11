// The layouts of the roster's reports: the employee listings and the
// contribution history of one CUIL. Each caller fixes the file name, the
// rows it hands over and the formula texts; what is printed, and where, is
// decided here (the report layer is platform/report).
#include "platform/report/Diseno.h"

#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"

namespace rpt {

namespace {

// ---- roster listings ---------------------------------------------------------------
// The rows: every column of Empleados for one declaration. Formula 1: the title
// "Empresa: ...   Periodo: ...  Secuencia: ..." (with " (Datos incompletos)").

Definicion NominaAportes() {
  Definicion d;
  d.Archivo = "RpNomiApo.rpt";
  d.Entidad = kEntidadInformes;
  d.Titulo = "Nómina de Empleados - Aportes y Contribuciones";
  d.Subtitulos = {v::Formula(1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("CUIL", "CUIL", 24),
      Col("Apellido y Nombre", "Nombre", 43),
      ColCalc("Jornada",
              [](const Contexto &c) -> QVariant {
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
  l.Columnas[2].Alineacion = Qt::AlignHCenter;
  l.EtiquetaCantidad = "Cantidad de empleados: ";
  d.listado = l;
  return d;
}

Definicion NominaPersonal() {
  Definicion d;
  d.Archivo = "RpNomiPersonal.rpt";
  d.Entidad = kEntidadInformes;
  d.Titulo = "Nómina de Empleados - Datos del Personal";
  d.Subtitulos = {v::Formula(1)};
  d.Orientacion = QPageLayout::Landscape;
  Listado l;
  l.Columnas = {
      Col("CUIL", "CUIL", 24),
      Col("Apellido y Nombre", "Nombre", 46),
      ColCalc("Documento",
              [](const Contexto &c) -> QVariant {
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
  Definicion d;
  d.Archivo = "rpNomiHistoAporte.rpt";
  d.Entidad = kEntidadInformes;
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
  l.Columnas[1].Alineacion = Qt::AlignHCenter;
  // Every row is listed; a rectification replaces its original, so the
  // totals take only the highest sequence of each company's period.
  l.Suma = SoloElMayor({"CUIT", "Periodo"}, "Secuencia");
  l.EtiquetaCantidad = "Cantidad de declaraciones: ";
  d.listado = l;
  return d;
}

}  // namespace

// Found by the report layer through their file names.
const RegistroDeInformes kRegistro([] {
  return QList<Definicion>{
      NominaAportes(),
      NominaPersonal(),
      HistoricoAportes(),
  };
});

}  // namespace rpt
