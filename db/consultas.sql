-- Stored queries of "DBTarvine.mdb" (table SysConsultas, see sistema.sql).
--
--   EMPRESA_TT                      ()                        companies, by CUIT
--   Empresa_T                       (pCuit)                   the company with that CUIT
--   Empleados_T                     (pCuil, pCuit, pPeriodo, pSec)
--                                                             roster rows of a CUIL in a declaration
--   CalcularDJ                      (pCuit, pPeriodo, pSec)   declaration totals
--   CalcularFamiliares              (pCuit, pPeriodo, pSec)   family members of a declaration
--   AF_Actividades_TT, AF_ObraSociales_TT, AF_SituaciondeRevista_TT,
--   AF_SituaciondeRevista_TT_CBO, AF_ModalidaddeContratacion_TT,
--   AF_Condicion_TT, AF_LocalidadesGeograficas_TT, AF_Regimen_TT,
--   AF_Siniestrados_TT, AF_TiposEmpleador_TT
--                                   (pPeriodo: six digits "yyyyMM")
--                                                             the codes valid in the period: key, Descripcion
--   PM_TipoDocumento_TT, PM_EstadoCivil_TT, PM_Nacionalidad_TT,
--   PM_Parentesco_TT, PM_MotivoBaja_TT, PM_ART_TT
--                                   ()                        key, Nombre
--
-- The first column of every lookup is its key. Yes/No columns count as true
-- when not 0, so that -1 from imported files counts too; a comparison with a
-- Null value is not met.

-- Every company with all the columns of Empresa, always in the same order:
-- the declarations form and the voucher form pass a company between them by
-- its position in this list.
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('EMPRESA_TT', '',
'SELECT * FROM Empresa ORDER BY idEmpresa');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('Empresa_T', 'pCuit TEXT(13)',
'SELECT * FROM Empresa WHERE idEmpresa = :pCuit');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('Empleados_T',
'pCuil TEXT(13), pCuit TEXT(13), pPeriodo TEXT(7), pSec SHORT',
'SELECT * FROM Empleados
 WHERE CUIL = :pCuil AND CUIT = :pCuit AND Periodo = :pPeriodo AND Secuencia = :pSec');

-- Totals of one declaration over its roster rows: one row when the
-- declaration has roster rows, none when it has none. Counts add 1 for each
-- row that meets the condition (a Null never meets it: a row whose
-- CantidadHoras is Null counts as half day). Sums of values that are all Null
-- are Null (aumento of a roster without extraordinary amounts); a conditional
-- sum adds 0 for the rows outside its condition. The union base is
-- RemuneracionZUR.
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('CalcularDJ',
'pCuit TEXT(13), pPeriodo TEXT(7), pSec LONG',
'SELECT CUIT, Periodo, Secuencia,
  SUM(CASE WHEN CantidadHoras <> 0 THEN 1 ELSE 0 END) AS PersonalJC,
  SUM(CASE WHEN CantidadHoras <> 0 THEN 0 ELSE 1 END) AS PersonalMJ,
  SUM(CASE WHEN Sindicato <> 0 THEN 1 ELSE 0 END) AS PersonalZUR,
  SUM(CASE WHEN Monotributo <> 0 THEN 1 ELSE 0 END) AS PersonalMonotributo,
  SUM(CASE WHEN CodigodeObraSocial = ''104356'' THEN 1 ELSE 0 END) AS PersonalOS,
  SUM(ImpArt57) AS AporteArt57,
  SUM(ImpArt58) AS AporteArt58,
  SUM(ImpArt55) AS AporteArt55,
  SUM(ImpApOS) AS AportesOS_Personales,
  SUM(ImpCOS) AS AportesOS_Contribuciones,
  SUM(Imp1273) AS Aporte1273,
  SUM(ImpAdicOS) AS AporteAdicional,
  SUM(CASE WHEN CodigodeObraSocial = ''104356'' THEN RemuneracionImponible5 ELSE 0 END) AS RemuImponible1273,
  SUM(CASE WHEN Sindicato <> 0 THEN RemuneracionZUR ELSE 0 END) AS RemuImponibleZUR,
  SUM(CASE WHEN CodigodeObraSocial = ''104356'' THEN RemuneracionImponible4 ELSE 0 END) AS RemuImponibleOS,
  SUM(CASE WHEN CodigodeActividad = 49 THEN RemuneracionZUR ELSE 0 END) AS RemuImponible,
  SUM(CASE WHEN ControlImportacionAFIP <> 0 THEN 1 ELSE 0 END) AS Control,
  SUM(AumentoSalario) AS aumento
 FROM Empleados
 WHERE CUIT = :pCuit AND Periodo = :pPeriodo AND Secuencia = :pSec
 GROUP BY CUIT, Periodo, Secuencia');

-- Number of family members of the declaration's employees (one row, 0 when
-- there are none). A member counts once even if its CUIL stood twice. Each
-- member is looked up by CUIL, so a large roster is not gathered first.
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('CalcularFamiliares',
'pCuit TEXT(13), pPeriodo TEXT(7), pSec LONG',
'SELECT COUNT(*) AS CantidaddeFamiliares
 FROM Familiares
 WHERE EXISTS (SELECT 1 FROM Empleados
               WHERE Empleados.CUIL = Familiares.CUILTitular
                 AND CUIT = :pCuit AND Periodo = :pPeriodo AND Secuencia = :pSec)');

-- Lookups of the tax agency's codes valid in a period (six digits).
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_Actividades_TT', 'pPeriodo TEXT(6)',
'SELECT idActividad, Descripcion FROM AF_Actividades
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY idActividad');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_ObraSociales_TT', 'pPeriodo TEXT(6)',
'SELECT idObraSocial, Descripcion FROM AF_ObrasSociales
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY idObraSocial');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_SituaciondeRevista_TT', 'pPeriodo TEXT(6)',
'SELECT CodigodeSituacion, Descripcion FROM AF_SituaciondeRevista
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY CodigodeSituacion');

-- The situations for the roster's drop-down lists: item n is row n.
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_SituaciondeRevista_TT_CBO', 'pPeriodo TEXT(6)',
'SELECT CodigodeSituacion, Descripcion FROM AF_SituaciondeRevista
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY CodigodeSituacion');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_ModalidaddeContratacion_TT', 'pPeriodo TEXT(6)',
'SELECT idModalidaddeContratacion, Descripcion FROM AF_ModalidaddeContratacion
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY idModalidaddeContratacion');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_Condicion_TT', 'pPeriodo TEXT(6)',
'SELECT idCondicion, Descripcion FROM AF_Condicion
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY idCondicion');

-- Localities with their zone: choosing a locality also sets the row's zone.
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_LocalidadesGeograficas_TT', 'pPeriodo TEXT(6)',
'SELECT idLocalidadesGeograficas, ProvinciaLocalidad AS Descripcion, CodigodeZona
 FROM AF_LocalidadesGeograficas
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY idLocalidadesGeograficas');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_Regimen_TT', 'pPeriodo TEXT(6)',
'SELECT CodRegimen, Descripcion FROM AF_Regimen
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY CodRegimen');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_Siniestrados_TT', 'pPeriodo TEXT(6)',
'SELECT CodigodeSiniestrado, Descripcion FROM AF_Siniestrados
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY CodigodeSiniestrado');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('AF_TiposEmpleador_TT', 'pPeriodo TEXT(6)',
'SELECT CodTipoEmpleador, Descripcion FROM AF_TiposEmpleador
 WHERE Desde <= :pPeriodo AND Hasta >= :pPeriodo ORDER BY CodTipoEmpleador');

-- The program's own code tables.
INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('PM_TipoDocumento_TT', '',
'SELECT idTipoDocumento, Nombre FROM PM_TipoDocumento ORDER BY idTipoDocumento');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('PM_EstadoCivil_TT', '',
'SELECT idEstadoCivil, Nombre FROM PM_EstadoCivil ORDER BY idEstadoCivil');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('PM_Nacionalidad_TT', '',
'SELECT idNacionalidad, Nombre FROM PM_Nacionalidad ORDER BY idNacionalidad');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('PM_Parentesco_TT', '',
'SELECT idParentesco, Nombre FROM PM_Parentesco ORDER BY idParentesco');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('PM_MotivoBaja_TT', '',
'SELECT idMotivoBaja, Nombre FROM PM_MotivoBaja ORDER BY idMotivoBaja');

INSERT INTO SysConsultas (Nombre, Parametros, Sql) VALUES ('PM_ART_TT', '',
'SELECT idART, Nombre FROM PM_ART ORDER BY Nombre');
