-- "DBExport.MDB": the template of the declaration exchange file, its five
-- tables empty. The writer fills a copy of it by position from the program's
-- tables, so each table has the columns, names, types and order of the rows
-- copied into it (see esquema.sql):
--   Declaracionesjuradas (23)  the declaration row, AporteEspecial and vTDJ included
--   Empresa (16)               the company row
--   EmpleadosDJ (37)           Empleados columns 3-37 (CUIL .. RemuneracionImponible5),
--                              then AumentoSalario and RemuneracionZUR
--   familiaresDJ (11)          the Familiares rows of the roster's employees
--   Parametros (3)             the parameters row
-- The file carries no key or index: it holds one declaration.

CREATE TABLE Declaracionesjuradas (
  CUIT TEXT(13) COLLATE NOCASE,
  Periodo TEXT(7) COLLATE NOCASE,
  Secuencia SHORT,
  FechaPresentacion DATETIME,
  CantidaddeFamiliares SHORT,
  PersonalMJ LONG,
  PersonalJC LONG,
  PersonalOS LONG,
  PersonalZUR LONG,
  PersonalMonotributo TEXT(100) COLLATE NOCASE,
  RemuImponible DOUBLE,
  RemuImponibleOS DOUBLE,
  RemuImponibleZUR DOUBLE,
  RemuImponible1273 DOUBLE,
  AporteOS_Personales DOUBLE,
  AporteOS_Contribuciones DOUBLE,
  Aporte1273 DOUBLE,
  AporteArt57 DOUBLE,
  AporteArt58 DOUBLE,
  AporteArt55 DOUBLE,
  ControlImportacionAFIP LONG,
  AporteEspecial DOUBLE,
  vTDJ TEXT(12) COLLATE NOCASE
);

CREATE TABLE Empresa (
  idEmpresa TEXT(13) COLLATE NOCASE,
  Nombre TEXT(50) COLLATE NOCASE,
  Domicilio TEXT(40) COLLATE NOCASE,
  Localidad TEXT(25) COLLATE NOCASE,
  CodPostal TEXT(10) COLLATE NOCASE,
  Telefonos TEXT(30) COLLATE NOCASE,
  idART TEXT(5) COLLATE NOCASE,
  NroKOLT TEXT(5) COLLATE NOCASE,
  NroZUR TEXT(5) COLLATE NOCASE,
  NroVortan TEXT(5) COLLATE NOCASE,
  ExportaAFIP BIT,
  PagaAsignaciones BIT,
  Contacto TEXT(35) COLLATE NOCASE,
  Email TEXT(50) COLLATE NOCASE,
  EmailNoticias TEXT(50) COLLATE NOCASE,
  Web TEXT(50) COLLATE NOCASE
);

CREATE TABLE EmpleadosDJ (
  CUIL TEXT(13) COLLATE NOCASE,
  idTipoDocumento TEXT(2) COLLATE NOCASE,
  NroDocumento LONG,
  Nombre TEXT(30) COLLATE NOCASE,
  Sexo TEXT(1) COLLATE NOCASE,
  idEstadoCivil SHORT,
  FechaNacimiento DATETIME,
  idNacionalidad SHORT,
  Calle TEXT(30) COLLATE NOCASE,
  NroPuerta TEXT(5) COLLATE NOCASE,
  Piso TEXT(4) COLLATE NOCASE,
  Depto TEXT(4) COLLATE NOCASE,
  Localidad TEXT(20) COLLATE NOCASE,
  CodigoPostal TEXT(10) COLLATE NOCASE,
  Telefono TEXT(15) COLLATE NOCASE,
  FechaAlta DATETIME,
  FechaBaja DATETIME,
  idMotivoBaja SHORT,
  CantidadHoras SHORT,
  Sindicato BIT,
  idSituacionRevistaSSS SHORT,
  Monotributo BIT,
  Incapacitado BIT,
  Conyuge BIT,
  CantidaddeHijos SHORT,
  CodigodeSituacion SHORT,
  CodigodeCondicion SHORT,
  CodigodeActividad SHORT,
  CodigodeModalidad SHORT,
  CodigodeObraSocial TEXT(6) COLLATE NOCASE,
  CantidaddeAdherentes SHORT,
  RemuneracionTotal DOUBLE,
  RemuneracionImponible4 DOUBLE,
  AporteAdicionaldeOS DOUBLE,
  RemuneracionImponible5 DOUBLE,
  AumentoSalario DOUBLE,
  RemuneracionZUR DOUBLE
);

CREATE TABLE familiaresDJ (
  idFamiliar LONG,
  CUILTitular TEXT(13) COLLATE NOCASE,
  idTipoDocumento TEXT(2) COLLATE NOCASE,
  NroDocumento LONG,
  Nombre TEXT(30) COLLATE NOCASE,
  idParentesco SHORT,
  FechaNacimiento DATETIME,
  Sexo TEXT(1) COLLATE NOCASE,
  idNacionalidad SHORT,
  idEstadoCivil SHORT,
  FechaAlta DATETIME
);

CREATE TABLE Parametros (
  Version TEXT(6) COLLATE NOCASE,
  versionAFIP TEXT(2) COLLATE NOCASE,
  versionSistema TEXT(12) COLLATE NOCASE
);
