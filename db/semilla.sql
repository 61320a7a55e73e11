-- Rows of "DBTarvine.mdb": the tax agency's code tables not shared with the
-- update database, the rows that the schema steps add to the contract types,
-- the program's own code tables, the parameters row and the sample company.
-- The published code tables are in the temporary tables csv_<file>.

-- Conditions, accident codes, employer types and pension regimes: every
-- published code, valid in every period.
INSERT INTO AF_Condicion (idCondicion, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER), '000000', '999999', descripcion FROM csv_condiciones ORDER BY orden;

INSERT INTO AF_Siniestrados (CodigodeSiniestrado, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER), '000000', '999999', descripcion FROM csv_siniestrados ORDER BY orden;

INSERT INTO AF_TiposEmpleador (CodTipoEmpleador, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER), '000000', '999999', descripcion FROM csv_tipos_empleador ORDER BY orden;

INSERT INTO AF_Regimen (CodRegimen, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER), '000000', '999999', descripcion FROM csv_regimen ORDER BY orden;

-- Employment situations: one row per published stretch of validity
-- ("yyyy-MM"; an empty end means still valid).
INSERT INTO AF_SituaciondeRevista (CodigodeSituacion, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER),
       CASE WHEN trim(desde) = '' THEN '000000' ELSE replace(trim(desde), '-', '') END,
       CASE WHEN trim(hasta) = '' THEN '999999' ELSE replace(trim(hasta), '-', '') END,
       descripcion
FROM csv_situaciones_revista ORDER BY orden;

-- Health funds: six-digit codes as published ("000000" is no fund), and the
-- program's own fund, which the public list lacks.
INSERT INTO AF_ObrasSociales (idObraSocial, Desde, Hasta, Descripcion)
SELECT trim(codigo), '000000', '999999', descripcion FROM csv_obras_sociales ORDER BY orden;

INSERT INTO AF_ObrasSociales (idObraSocial, Desde, Hasta, Descripcion)
SELECT '104356', '000000', '999999', 'OBRA SOCIAL KOLT'
WHERE NOT EXISTS (SELECT 1 FROM AF_ObrasSociales WHERE idObraSocial = '104356');

-- Contract types that the schema steps "010009" and "010010" append (code,
-- first period, last period, description; 206 ends with a blank).
INSERT INTO AF_ModalidaddeContratacion (idModalidaddeContratacion, Desde, Hasta, Descripcion) VALUES
  (201, '200812', '999999', 'Puesto nuevo art 16 ley 26476 primer año'),
  (202, '200812', '999999', 'Puesto nuevo art 16 ley 26476 Discapacitado art 34'),
  (203, '200812', '999999', 'Puesto nuevo art 16 ley 26476 Discapacitado art 38'),
  (221, '200812', '999999', 'Art 12 ley 26476 Regularizacion'),
  (223, '200812', '999999', 'Art 12 ley 26476 Regularizacion discapacitado'),
  (204, '200912', '999999', 'Puesto nuevo art 16 ley 26476. meses 13 a 23'),
  (205, '200912', '999999', 'Puesto nuevo art 16 ley 26476.'),
  (206, '200912', '999999', 'Puesto nuevo art 16 ley 26476 '),
  (211, '200912', '999999', 'Art 11 inc b. ley 26476 Regularizacion personal'),
  (212, '200912', '999999', 'Art 12 ley 26476 Regularizacion discapacitado'),
  (213, '200812', '999999', 'Art 11 inc b. ley 26476 Regularizacion personal'),
  (222, '200912', '999999', 'Art 12 inc b. ley 26476 Regularizacion personal');

-- Document types (two-character codes).
INSERT INTO PM_TipoDocumento (idTipoDocumento, Nombre) VALUES
  ('DU', 'D.N.I. - Documento Unico'),
  ('LE', 'Libreta de Enrolamiento'),
  ('LC', 'Libreta Civica'),
  ('CI', 'Cedula de Identidad'),
  ('PA', 'Pasaporte'),
  ('EX', 'Documento Extranjero');

INSERT INTO PM_EstadoCivil (idEstadoCivil, Nombre) VALUES
  (1, 'Soltero/a'),
  (2, 'Casado/a'),
  (3, 'Viudo/a'),
  (4, 'Divorciado/a'),
  (5, 'Separado/a'),
  (6, 'Union Convivencial');

INSERT INTO PM_Nacionalidad (idNacionalidad, Nombre) VALUES
  (1, 'Argentina'),
  (2, 'Boliviana'),
  (3, 'Brasileña'),
  (4, 'Chilena'),
  (5, 'Paraguaya'),
  (6, 'Peruana'),
  (7, 'Uruguaya'),
  (8, 'Colombiana'),
  (9, 'Venezolana'),
  (10, 'Ecuatoriana'),
  (11, 'Española'),
  (12, 'Italiana'),
  (13, 'Portuguesa'),
  (14, 'Alemana'),
  (15, 'Francesa'),
  (16, 'China'),
  (17, 'Coreana'),
  (18, 'Estadounidense'),
  (19, 'Mexicana'),
  (20, 'Cubana'),
  (21, 'Dominicana'),
  (22, 'Haitiana'),
  (23, 'Siria'),
  (24, 'Libanesa'),
  (25, 'Ucraniana'),
  (26, 'Rusa'),
  (27, 'Polaca'),
  (99, 'Otra');

-- Relationship with the employee. 0 is the employee himself: a family
-- member may not have it.
INSERT INTO PM_Parentesco (idParentesco, Nombre) VALUES
  (0, 'Titular'),
  (1, 'Conyuge'),
  (2, 'Hijo/a'),
  (3, 'Hijo/a Discapacitado/a'),
  (4, 'Conviviente'),
  (5, 'Padre/Madre'),
  (6, 'Hijo/a del Conyuge'),
  (7, 'Menor bajo Guarda o Tutela'),
  (8, 'Hermano/a'),
  (9, 'Otro Familiar a Cargo');

INSERT INTO PM_MotivoBaja (idMotivoBaja, Nombre) VALUES
  (1, 'Renuncia'),
  (2, 'Despido con Causa'),
  (3, 'Despido sin Causa'),
  (4, 'Fallecimiento'),
  (5, 'Jubilacion'),
  (6, 'Fin de Contrato'),
  (7, 'Abandono de Trabajo'),
  (8, 'Mutuo Acuerdo'),
  (9, 'Otras Causas');

-- Work-risk insurers.
INSERT INTO PM_ART (idART, Nombre) VALUES
  ('1', 'Asociart ART'),
  ('2', 'Berkley International ART'),
  ('3', 'Caja Popular de Ahorros de Tucuman ART'),
  ('4', 'Experta ART'),
  ('5', 'Federacion Patronal ART'),
  ('6', 'Galeno ART'),
  ('7', 'IAPSER ART'),
  ('8', 'La Holando Sudamericana ART'),
  ('9', 'La Segunda ART'),
  ('10', 'Omint ART'),
  ('11', 'Prevencion ART'),
  ('12', 'Provincia ART'),
  ('13', 'Reconquista ART'),
  ('14', 'Swiss Medical ART'),
  ('15', 'Autoseguro');

-- Schema step "010010", code tables of version 33. The stamp of the program
-- is written at its first start.
INSERT INTO Parametros (Version, versionAFIP, versionSistema) VALUES ('010010', '33', NULL);

-- The sample company: it and its declarations cannot be deleted. True is
-- stored as -1, as the program writes every Yes/No column.
INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, CodPostal, Telefonos, idART,
                     NroKOLT, NroZUR, NroVortan, ExportaAFIP, PagaAsignaciones,
                     Contacto, Email, EmailNoticias, Web)
VALUES ('30-10000001-2', 'EMPRESA EJEMPLO', 'AV. DE MAYO 1', 'CAPITAL FEDERAL', '1084', NULL, NULL,
        NULL, NULL, NULL, 0, -1, NULL, NULL, NULL, NULL);
