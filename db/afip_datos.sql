-- Rows of the four tax-agency tables that the update database also carries
-- (see afip_tablas.sql). The published code tables are loaded beforehand into
-- the temporary tables csv_<file>; this script turns them into the program's
-- form. Shared by "DBTarvine.mdb" and "ACT001.MDB", so that reloading these
-- tables from the update database never loses a code the program needs.

-- Activities: all published codes, valid in every period.
INSERT INTO AF_Actividades (idActividad, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER), '000000', '999999', descripcion
FROM csv_actividades ORDER BY orden;

-- Activity 26 is one of the union's activities and is missing from the
-- published list.
INSERT INTO AF_Actividades (idActividad, Desde, Hasta, Descripcion)
SELECT 26, '000000', '999999', 'Actividad 26 - Convenio ZUR'
WHERE NOT EXISTS (SELECT 1 FROM AF_Actividades WHERE idActividad = 26);

-- Contract types: valid from the published first period (year-month), or
-- since ever when none is published; none has an end.
--
-- "2018-02" is not when a code began but when the tax agency last reworded
-- it: the codes that carry it (1 part time and 8 full time, permanent; 11
-- seasonal; 12 temporary; 14 trial period) were in use long before, and
-- rosters of every period need them (8 is also what the fund's payroll files
-- give a row without a contract type, 1 the usual one of a half-day
-- employee). They are valid since ever.
INSERT INTO AF_ModalidaddeContratacion (idModalidaddeContratacion, Desde, Hasta, Descripcion)
SELECT CAST(codigo AS INTEGER),
       CASE WHEN trim(desde) IN ('', '2018-02') THEN '000000' ELSE replace(trim(desde), '-', '') END,
       '999999', descripcion
FROM csv_modalidades_contratacion ORDER BY orden;

-- Zones: two-character codes kept as published.
INSERT INTO AF_Zonas_Geograficas (idZonasGeograficas, Desde, Hasta, Descripcion, PorcentajeReduccion)
SELECT trim(codigo), '000000', '999999', descripcion, NULL
FROM csv_zonas ORDER BY orden;

-- Localities: numbered from 1 in the published order, after code 0, the
-- locality a new roster row starts with until one is chosen (it names no
-- zone: the row's zone is the one the user chooses with the locality).
INSERT INTO AF_LocalidadesGeograficas (idLocalidadesGeograficas, Desde, Hasta, ProvinciaLocalidad, CodigodeZona)
VALUES (0, '000000', '999999', 'Sin especificar', NULL);
INSERT INTO AF_LocalidadesGeograficas (idLocalidadesGeograficas, Desde, Hasta, ProvinciaLocalidad, CodigodeZona)
SELECT orden, '000000', '999999', descripcion, trim(codigo_zona)
FROM csv_localidades ORDER BY orden;
