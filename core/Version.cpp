/*
 * Joins the build's major, minor and revision numbers, each zero-filled to four digits, into one
 * stamp.
 */
#include "Version.h"

#include "platform/valores/Numeros.h"

QString SelloVersion() {
  return numeros::CompletarCeros(kVersionMayor, 4) + numeros::CompletarCeros(kVersionMenor, 4) +
         numeros::CompletarCeros(kVersionRevision, 4);
}
