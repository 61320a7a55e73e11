// A thread that cannot be had, for the work the program hands to a task of
// its own (std::async): the test program puts its own pthread_create in
// front of the C library's and, while armed, refuses to start such a task's
// thread (EAGAIN, as when the address space or the process count runs out);
// the threads a program starts as std::thread, and any other, go on.
#pragma once

namespace prueba::fallas_hilos {

void Armar();
void Desarmar();
// The task threads refused since Armar.
long Negados();

}  // namespace prueba::fallas_hilos
