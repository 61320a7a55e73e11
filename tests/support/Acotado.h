// A piece of a test run in a child process bounded in time and memory, for
// hostile input that may make the code under test hang or grow without
// end: the child is ended when its time is up, and its address space is
// limited, so such a fault fails the test instead of holding the run.
#pragma once

#include <QString>
#include <functional>

namespace prueba {

struct ResultadoAcotado {
  bool termino = false;  // the work returned in time, without running out of memory
  QString texto;         // what the work returned, or what stopped it
};

// Runs `trabajo` in a child process that may run `segundos` seconds and
// use `megas` MB of address space beyond what this process already uses.
// The child shares nothing with the test once it starts: a connection the
// work uses must be opened in it (close the test's ones before). The
// work's answer is the text it returns; gtest assertions made in the child
// are not seen.
ResultadoAcotado EnProcesoAcotado(int segundos, int megas, const std::function<QString()> &trabajo);

}  // namespace prueba
