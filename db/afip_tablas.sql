-- The tax agency's code tables that the update database "ACT001.MDB" also
-- carries. The first schema step of old databases empties these four tables
-- and copies the update database's rows into them column by column, by
-- position, so both files are built from this one script and their columns
-- always stand in the same places.
--
-- Every tax-agency table has the same shape: the code first, then the first
-- and the last period in which the code is valid, as six-digit texts
-- (year and month, "000000" = since ever, "999999" = still valid), then the
-- description. The lookup queries "<table>_TT" take the period as six digits
-- and list the rows valid in it.
--
-- Codes that are numbers in the tax agency's line (activity, contract type,
-- locality) are stored as numbers: the zero padding of the published files
-- ("049") is dropped, so the activity reads back as "49". Zone codes are
-- texts of two characters: besides "01".."99" the tax agency uses "A0".."E3".

-- AF_Actividades: activity codes. 47, 49, 127 and 26 are the union's
-- activities; declarations count the union base of activity 49.
CREATE TABLE AF_Actividades (
  idActividad SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(150) COLLATE ES
);
CREATE INDEX AF_Actividades_id ON AF_Actividades (idActividad);

-- AF_ModalidaddeContratacion: contract types. Rows are also appended by
-- position: 0 code, 1 first period, 2 last period, 3 description.
CREATE TABLE AF_ModalidaddeContratacion (
  idModalidaddeContratacion SHORT,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(150) COLLATE ES
);
CREATE INDEX AF_ModalidaddeContratacion_id ON AF_ModalidaddeContratacion (idModalidaddeContratacion);

-- AF_Zonas_Geograficas: geographic zones. Five columns; the reload copies
-- columns 0 to 4. PorcentajeReduccion (the zone's reduction of employer
-- contributions) is not published with the codes and stays empty.
CREATE TABLE AF_Zonas_Geograficas (
  idZonasGeograficas TEXT(2) COLLATE NOCASE,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  Descripcion TEXT(255) COLLATE ES,
  PorcentajeReduccion DOUBLE
);
CREATE INDEX AF_Zonas_Geograficas_id ON AF_Zonas_Geograficas (idZonasGeograficas);

-- AF_LocalidadesGeograficas: localities with the zone each belongs to. The
-- key is this program's own number (the published table has none): the
-- localities are numbered from 1 in the order of the published file. The
-- roster keeps the key in Empleados.AF_ProvinciaLocalidad; the tax agency's
-- roster file takes ProvinciaLocalidad and CodigodeZona through it.
CREATE TABLE AF_LocalidadesGeograficas (
  idLocalidadesGeograficas LONG,
  Desde TEXT(6) COLLATE NOCASE,
  Hasta TEXT(6) COLLATE NOCASE,
  ProvinciaLocalidad TEXT(60) COLLATE NOCASE,
  CodigodeZona TEXT(2) COLLATE NOCASE
);
CREATE INDEX AF_LocalidadesGeograficas_id ON AF_LocalidadesGeograficas (idLocalidadesGeograficas);
