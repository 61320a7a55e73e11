-- The stored queries of a database file: name, declared parameters
-- ("pCuit TEXT(13), pPeriodo TEXT(7), pSec LONG") and the SQL text, which
-- refers to its parameters as :pCuit and so on. A command binds its i-th
-- parameter to the i-th declared one. Every database file of the program
-- has this table, also those that keep no query.
CREATE TABLE SysConsultas (
  Nombre TEXT COLLATE NOCASE PRIMARY KEY,
  Parametros TEXT,
  Sql TEXT
);
