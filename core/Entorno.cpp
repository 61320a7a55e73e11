/*
 * Holds the one program-wide Entorno, built on the first call to gEntorno.
 */
#include "Entorno.h"

Entorno &gEntorno() {
  static Entorno instancia;
  return instancia;
}
