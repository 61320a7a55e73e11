-- Schema of "DBTarvine.mdb", the database that comes with the program, at
-- schema step "010010": every column, table and stored query that the
-- numbered schema steps add is already in place, so start-up runs no step
-- on it. Start-up itself creates the interest table Interes; it is not here.
--
-- Type names: TEXT(n) text of up to n characters, SHORT 16-bit, LONG 32-bit,
-- DOUBLE, DATETIME (ISO text "yyyy-MM-dd"; the empty date is
-- shown as "01/01/1901"), BIT Yes/No (0 or 1, true when not 0: imported
-- files may bring -1; the program stores True as -1), INTEGER PRIMARY KEY a
-- counter. Texts compare without regard to case; names and addresses, and
-- the names and descriptions of the code tables (COLLATE ES), by the program's Spanish rule, which every connection of the
-- program registers (platform/db/Intercalacion.h). Codes that can carry leading zeros (CUIT, CUIL, periods,
-- health-fund codes such as "000000", version stamps) are texts. Small whole
-- numbers (sequence, codes, counts, days) are SHORT rather than BYTE: the
-- data layer hands a BYTE over as an 8-bit value, whose text would be a
-- character instead of its digits.
--
-- Tables (columns):
--   SysConsultas (3)              stored queries (sistema.sql)
--   Parametros (3)                one row: schema step, code-table version,
--                                 stamp of the last program that started
--   Empresa (16)                  companies
--   DeclaracionesJuradas (23)     declarations and their totals
--   Empleados (90)                roster rows
--   Familiares (11)               family members of an employee (by CUIL)
--   Pagos (13)                    register of issued payment vouchers
--   AF_Actividades (4), AF_ModalidaddeContratacion (4),
--   AF_Zonas_Geograficas (5), AF_LocalidadesGeograficas (5)  (afip_tablas.sql)
--   AF_Condicion (4), AF_ObrasSociales (4), AF_SituaciondeRevista (4),
--   AF_Regimen (4), AF_Siniestrados (4), AF_TiposEmpleador (4)
--                                 the tax agency's code tables, by period
--   PM_TipoDocumento (2), PM_EstadoCivil (2), PM_Nacionalidad (2),
--   PM_Parentesco (2), PM_MotivoBaja (2), PM_ART (2)
--                                 the program's own code tables
-- Stored queries: consultas.sql.

-- Parametros: exactly one row. Copied by position into every exchange file.
CREATE TABLE Parametros (
  Version TEXT(6) COLLATE NOCASE,        -- schema step, "010001".."010010"
  versionAFIP TEXT(2) COLLATE NOCASE,    -- version of the tax agency's tables
  versionSistema TEXT(12) COLLATE NOCASE -- 12-digit stamp of the last program started
);

-- Empresa: one row per employer, keyed by its CUIT "XX-XXXXXXXX-X". The
-- company list of the forms (EMPRESA_TT) and the exchange file's Empresa
-- table have these columns in this order.
CREATE TABLE Empresa (
  idEmpresa TEXT(13) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre TEXT(50) COLLATE ES,
  Domicilio TEXT(40) COLLATE ES,
  Localidad TEXT(25) COLLATE ES,
  CodPostal TEXT(10) COLLATE NOCASE,
  Telefonos TEXT(30) COLLATE NOCASE,
  idART TEXT(5) COLLATE NOCASE,     -- PM_ART, as the company's files bring it
  NroKOLT TEXT(5) COLLATE NOCASE,   -- number at the health fund
  NroZUR TEXT(5) COLLATE NOCASE,    -- number at the union
  NroVortan TEXT(5) COLLATE NOCASE, -- number at the joint commission
  ExportaAFIP BIT DEFAULT 0,        -- writes the tax agency's roster file
  PagaAsignaciones BIT DEFAULT 0,   -- single family-allowance system
  Contacto TEXT(35) COLLATE NOCASE,
  Email TEXT(50) COLLATE NOCASE,
  EmailNoticias TEXT(50) COLLATE NOCASE,
  Web TEXT(50) COLLATE NOCASE
);

-- DeclaracionesJuradas: one row per company, period and sequence (0 the
-- original, 1 and up its rectifications). A new header holds only the key
-- and vTDJ; an empty FechaPresentacion marks a declaration never totalled,
-- so no column has a default. The 21 columns up to ControlImportacionAFIP,
-- then AporteEspecial and vTDJ, in this order.
--
-- PersonalMonotributo is a text column: it holds the count of self-employed
-- employees as its digits, and the contributions voucher writes the Code 128
-- text of its payment code into that column of its in-memory copy of the
-- declaration, which keeps this column's type.
CREATE TABLE DeclaracionesJuradas (
  CUIT TEXT(13) COLLATE NOCASE,
  Periodo TEXT(7) COLLATE NOCASE, -- "yyyy/MM"
  Secuencia SHORT,
  FechaPresentacion DATETIME,     -- date of the totals
  CantidaddeFamiliares SHORT,
  PersonalMJ LONG,                -- half-day (4 hours) employees
  PersonalJC LONG,                -- full-day (8 hours) employees
  PersonalOS LONG,                -- employees of the own fund "104356"
  PersonalZUR LONG,               -- union members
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
  ControlImportacionAFIP LONG,    -- roster rows imported with incomplete data
  AporteEspecial DOUBLE,          -- sum of the extraordinary amounts
  vTDJ TEXT(12) COLLATE NOCASE,   -- stamp of the program that made or converted it
  PRIMARY KEY (CUIT, Periodo, Secuencia)
);

-- Empleados: one row per declaration (CUIT, Periodo, Secuencia) and CUIL.
--
-- Column order, counted from 0 (the roster copy and the exchange file move
-- rows by position):
--   0-37   the declaration key and the employee's data, in the fixed order
--          CUIT .. RemuneracionImponible5 (the exchange file's EmpleadosDJ
--          carries columns 3-37 as its first 35);
--   38-74  columns whose order is this program's own choice: the computed
--          contributions, the import flag, and the tax agency's roster data
--          edited on the roster's tab " Exportación AFIP" (AF_...). They are
--          addressed by name everywhere. AF_MarcaCorrespondeReduccion and
--          AF_CapitalRecomposicionLRT stand for two fields of the tax agency's
--          line that the program always writes as constants;
--   75-89  the columns the schema steps appended, in their order
--          (AumentoSalario is column 75, RemuneracionZUR column 83).
CREATE TABLE Empleados (
  CUIT TEXT(13) COLLATE NOCASE,                  -- 0
  Periodo TEXT(7) COLLATE NOCASE,                -- 1
  Secuencia SHORT,                               -- 2
  CUIL TEXT(13) COLLATE NOCASE,                  -- 3
  idTipoDocumento TEXT(2) COLLATE NOCASE,        -- 4  PM_TipoDocumento
  NroDocumento LONG,                             -- 5
  Nombre TEXT(30) COLLATE ES,                    -- 6
  Sexo TEXT(1) COLLATE NOCASE,                   -- 7  "M" or "F"
  idEstadoCivil SHORT,                           -- 8  PM_EstadoCivil
  FechaNacimiento DATETIME,                      -- 9
  idNacionalidad SHORT,                          -- 10 PM_Nacionalidad
  Calle TEXT(30) COLLATE ES,                     -- 11
  NroPuerta TEXT(5) COLLATE NOCASE,              -- 12
  Piso TEXT(4) COLLATE NOCASE,                   -- 13
  Depto TEXT(4) COLLATE NOCASE,                  -- 14
  Localidad TEXT(20) COLLATE ES,                 -- 15
  CodigoPostal TEXT(10) COLLATE NOCASE,          -- 16
  Telefono TEXT(15) COLLATE NOCASE,              -- 17
  FechaAlta DATETIME,                            -- 18
  FechaBaja DATETIME,                            -- 19
  idMotivoBaja SHORT,                            -- 20 PM_MotivoBaja
  CantidadHoras SHORT,                           -- 21 1 full day, 0 half day
  Sindicato BIT DEFAULT 0,                       -- 22 union member
  idSituacionRevistaSSS SHORT,                   -- 23 98: special employer's agreement
  Monotributo BIT DEFAULT 0,                     -- 24
  Incapacitado BIT DEFAULT 0,                    -- 25
  Conyuge BIT DEFAULT 0,                         -- 26
  CantidaddeHijos SHORT,                         -- 27
  CodigodeSituacion SHORT,                       -- 28 AF_SituaciondeRevista
  CodigodeCondicion SHORT,                       -- 29 AF_Condicion
  CodigodeActividad SHORT,                       -- 30 AF_Actividades
  CodigodeModalidad SHORT,                       -- 31 AF_ModalidaddeContratacion
  CodigodeObraSocial TEXT(6) COLLATE NOCASE,     -- 32 AF_ObrasSociales, "104356" own fund
  CantidaddeAdherentes SHORT,                    -- 33
  RemuneracionTotal DOUBLE,                      -- 34
  RemuneracionImponible4 DOUBLE,                 -- 35 health-fund base
  AporteAdicionaldeOS DOUBLE,                    -- 36
  RemuneracionImponible5 DOUBLE,                 -- 37 decree or agreement amount
  ImpArt57 DOUBLE,                               -- 38 computed contributions
  ImpArt58 DOUBLE,                               -- 39
  ImpArt55 DOUBLE,                               -- 40
  Imp1273 DOUBLE,                                -- 41
  ImpApOS DOUBLE,                                -- 42
  ImpCOS DOUBLE,                                 -- 43
  ImpAdicOS DOUBLE,                              -- 44
  ControlImportacionAFIP BIT DEFAULT 0,          -- 45 imported with incomplete data
  AF_TipoEmpresa SHORT,                          -- 46 AF_TiposEmpleador
  AF_CodigodeSiniestrado SHORT,                  -- 47 AF_Siniestrados
  AF_ProvinciaLocalidad LONG,                    -- 48 AF_LocalidadesGeograficas
  AF_CodigodeZona TEXT(2) COLLATE NOCASE,        -- 49 AF_Zonas_Geograficas
  AF_Regimen SHORT,                              -- 50 AF_Regimen
  AF_MarcaConvencionado BIT DEFAULT 0,           -- 51 "Trabajador en convenio"
  AF_Situacion1 SHORT,                           -- 52 AF_SituaciondeRevista
  AF_Dia1 SHORT,                                 -- 53
  AF_Situacion2 SHORT,                           -- 54 -1: none
  AF_Dia2 SHORT,                                 -- 55
  AF_Situacion3 SHORT,                           -- 56 -1: none
  AF_Dia3 SHORT,                                 -- 57
  AF_SueldoAdic DOUBLE,                          -- 58
  AF_SAC DOUBLE,                                 -- 59
  AF_HsExtra DOUBLE,                             -- 60
  AF_ZonaD DOUBLE,                               -- 61
  AF_Vacaciones DOUBLE,                          -- 62
  AF_DiasTrabajados SHORT,                       -- 63
  AF_RemuneracionImponibleAportes DOUBLE,        -- 64 remuneration 1
  AF_RemuneracionImponibleContribuciones DOUBLE, -- 65 remuneration 2
  AF_Remuneracionimponible3 DOUBLE,              -- 66
  AF_AsignacionesFamiliaresPagadas DOUBLE,       -- 67
  AF_PorcentajedeAporteAdicionalSS DOUBLE,       -- 68
  AF_ImporteAporteVoluntario DOUBLE,             -- 69
  AF_ImporteExcedentesAportesSS DOUBLE,          -- 70
  AF_ImporteExcedentesAportesOS DOUBLE,          -- 71
  AF_ImporteAdicionalOS DOUBLE,                  -- 72
  AF_MarcaCorrespondeReduccion BIT DEFAULT 0,    -- 73 not used
  AF_CapitalRecomposicionLRT DOUBLE,             -- 74 not used
  AumentoSalario DOUBLE,                         -- 75 step 010003
  AF_TipoOperacion SHORT,                        -- 76 step 010004
  Remuneracionimponible6 DOUBLE,                 -- 77 step 010004
  AF_Adicionales DOUBLE,                         -- 78 step 010005
  AF_Premios DOUBLE,                             -- 79 step 010005
  AF_Rem788_05 DOUBLE,                           -- 80 step 010005
  AF_Remuneracion7 DOUBLE,                       -- 81 step 010005
  AF_CantidadHorasExtras LONG,                   -- 82 step 010005
  RemuneracionZUR DOUBLE,                        -- 83 step 010008, union base
  AF_ConceptoNoRemunerativo DOUBLE,              -- 84 step 010009
  AF_Maternidad DOUBLE,                          -- 85 step 010009
  AF_RetificaRemuneracion DOUBLE,                -- 86 step 010009
  AF_Remuneracion9 DOUBLE,                       -- 87 step 010010
  AF_RemumeracionTareaDiferencial DOUBLE,        -- 88 step 010010
  AF_HorasTrabajadas SHORT,                      -- 89 step 010010
  PRIMARY KEY (CUIT, Periodo, Secuencia, CUIL)
);
CREATE INDEX Empleados_CUIL ON Empleados (CUIL);

-- A roster row belongs to a stored declaration: a new row, or a row moved to
-- another key, whose declaration is missing is refused with the message the
-- program shows for it (core/NominaDeDeclaracion.h, the own step that lays
-- these triggers on an older file). Each looks the declaration up by its
-- primary key; deleting a declaration and its roster is not affected.
CREATE TRIGGER Empleados_Declaracion BEFORE INSERT ON Empleados
WHEN NOT EXISTS (SELECT 1 FROM DeclaracionesJuradas
                 WHERE CUIT = NEW.CUIT AND Periodo = NEW.Periodo AND Secuencia = NEW.Secuencia)
BEGIN
  SELECT RAISE(ABORT, 'La declaración jurada fue eliminada por otro usuario o programa; no se grabó la nómina. Cierre la nómina y vuelva a abrir la declaración.');
END;
CREATE TRIGGER Empleados_DeclaracionClave BEFORE UPDATE OF CUIT, Periodo, Secuencia ON Empleados
WHEN NOT EXISTS (SELECT 1 FROM DeclaracionesJuradas
                 WHERE CUIT = NEW.CUIT AND Periodo = NEW.Periodo AND Secuencia = NEW.Secuencia)
BEGIN
  SELECT RAISE(ABORT, 'La declaración jurada fue eliminada por otro usuario o programa; no se grabó la nómina. Cierre la nómina y vuelva a abrir la declaración.');
END;

-- Familiares: family members, tied to the employee by CUILTitular = the
-- employee's CUIL and shared by all the declarations that hold that CUIL.
-- The exchange file's familiaresDJ has these columns in this order.
CREATE TABLE Familiares (
  idFamiliar INTEGER PRIMARY KEY,
  CUILTitular TEXT(13) COLLATE NOCASE,
  idTipoDocumento TEXT(2) COLLATE NOCASE, -- PM_TipoDocumento
  NroDocumento LONG,
  Nombre TEXT(30) COLLATE ES,
  idParentesco SHORT,                     -- PM_Parentesco
  FechaNacimiento DATETIME,
  Sexo TEXT(1) COLLATE NOCASE,
  idNacionalidad SHORT,                   -- PM_Nacionalidad
  idEstadoCivil SHORT,                    -- PM_EstadoCivil
  FechaAlta DATETIME                      -- day the member was added
);
CREATE INDEX Familiares_CUILTitular ON Familiares (CUILTitular, NroDocumento);

-- Pagos: one row per issued voucher of type "P" (contributions), "I"
-- (interest) or "A" (inspection record); never changed or deleted. The
-- counter idPago is its only key and the table has no index.
CREATE TABLE Pagos (
  idPago INTEGER PRIMARY KEY,
  idTipoPago TEXT(1) COLLATE NOCASE,
  Cuit TEXT(13) COLLATE NOCASE,
  Periodo TEXT(7) COLLATE NOCASE,
  Secuencia LONG,
  FechapagoAnterior DATETIME,
  Dias LONG,
  NroActa1 LONG,
  FechaACTA DATETIME,
  Deuda DOUBLE,
  Capital DOUBLE,
  Interes DOUBLE,
  Fecha DATETIME
);

-- The other tax-agency code tables (see afip_tablas.sql for their shape).
CREATE TABLE AF_Condicion (
  idCondicion SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(100) COLLATE ES
);
CREATE TABLE AF_ObrasSociales (
  idObraSocial TEXT(6) COLLATE NOCASE, -- six digits, "000000" none
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(150) COLLATE ES
);
CREATE INDEX AF_ObrasSociales_id ON AF_ObrasSociales (idObraSocial);
-- One row per code and validity: a code whose wording changed has a row
-- for each stretch of periods.
CREATE TABLE AF_SituaciondeRevista (
  CodigodeSituacion SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(120) COLLATE ES
);
CREATE TABLE AF_Regimen (
  CodRegimen SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(50) COLLATE ES
);
CREATE TABLE AF_Siniestrados (
  CodigodeSiniestrado SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(100) COLLATE ES
);
CREATE TABLE AF_TiposEmpleador (
  CodTipoEmpleador SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(100) COLLATE ES
);

-- The program's own code tables: key and name.
CREATE TABLE PM_TipoDocumento (
  idTipoDocumento TEXT(2) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre TEXT(40) COLLATE ES
);
CREATE TABLE PM_EstadoCivil (
  idEstadoCivil SHORT NOT NULL PRIMARY KEY,
  Nombre TEXT(40) COLLATE ES
);
CREATE TABLE PM_Nacionalidad (
  idNacionalidad SHORT NOT NULL PRIMARY KEY,
  Nombre TEXT(40) COLLATE ES
);
CREATE TABLE PM_Parentesco (
  idParentesco SHORT NOT NULL PRIMARY KEY,
  Nombre TEXT(40) COLLATE ES
);
CREATE TABLE PM_MotivoBaja (
  idMotivoBaja SHORT NOT NULL PRIMARY KEY,
  Nombre TEXT(40) COLLATE ES
);
CREATE TABLE PM_ART (
  idART TEXT(5) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre TEXT(50) COLLATE ES
);

-- The count of the program's own schema steps after "010010"
-- (core/Actualizacion.h, PasosPropios): the shipped file is at the last one.
PRAGMA user_version = 2;
