// Work that may hang or exhaust memory on hostile input, run in a child
// process bounded in time and memory, so that a fault shows as a failed
// assertion instead of a stuck or killed test run. Acotar is the one bound:
// EnHijoAcotado forks a child that takes it and answers through a pipe; a
// test whose process has threads (a form's) runs its child as a death test
// started afresh (threadsafe style) that calls Acotar first. The child
// shares nothing with the test once it starts: a connection the work uses
// must be opened in it (close the test's ones before), and gtest assertions
// made in the child are not seen.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace prueba {

// Bounds the calling process, a child run for hostile work: it may take at
// most `memoria` bytes of address space more than it holds now (an
// allocation past that fails; built with AddressSanitizer, the sanitizer's
// quarantine is added to it and it stops the process), and past `segundos`
// it is killed (SIGALRM).
void Acotar(int segundos, size_t memoria);

// Runs `trabajo` in a child process whose address space may grow by at most
// `memoria` bytes over the test process's, and which is killed after
// `segundos`. The answer is what `trabajo` returned when it ended, or one of
// "[tiempo agotado]", "[sin memoria]", "[excepción]", "[señal N]",
// "[salida N]".
std::string EnHijoAcotado(const std::function<std::string()> &trabajo, int segundos,
                          size_t memoria = size_t(256) << 20);

struct ResultadoAcotado {
  bool termino = false;  // the work returned in time, without running out of memory
  QString texto;         // what the work returned, or what stopped it
};

// EnHijoAcotado for work that answers a text, with `megas` MB of room.
ResultadoAcotado EnProcesoAcotado(int segundos, int megas, const std::function<QString()> &trabajo);

}  // namespace prueba
