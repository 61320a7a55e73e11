// The program-wide settings object: a bag of texts that start-up fills once.
#pragma once

#include <QString>

class Entorno {
 public:
  QString path;                   // the program folder
  QString Version;                // the running program's 12-digit stamp
  QString BasedeDatos;            // "DBTARVINE"
  QString CadenaConexion;         // connection string of the program's database
  QString ClaveUsuarioBaseDatos;  // the database password setting
  QString UsuarioBaseDatos;       // "Admin"
  QString idSistema;              // "DJK001"
};

// The one program-wide settings object, created on first use; every property
// is an empty text until start-up sets it.
Entorno &gEntorno();
