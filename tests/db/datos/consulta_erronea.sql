-- Una consulta guardada que nombra una columna inexistente.
CREATE TABLE SysConsultas (Nombre TEXT, Parametros TEXT, Sql TEXT);
CREATE TABLE Empleados (CUIL TEXT(13));
INSERT INTO SysConsultas VALUES ('Mala', 'pCuil TEXT(13)', 'SELECT Inexistente FROM Empleados WHERE CUIL = :pCuil');
