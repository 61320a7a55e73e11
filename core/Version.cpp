#include "Version.h"

#include "Library.h"

QString SelloVersion() {
  return CompletarCeros(kVersionMayor, 4) + CompletarCeros(kVersionMenor, 4) +
         CompletarCeros(kVersionRevision, 4);
}
