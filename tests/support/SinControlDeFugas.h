#pragma once
// Allocations made inside this scope are not reported as leaks. For third-party
// code only: the SQLite ODBC driver keeps what it read of a DSN for the life of
// the process, and unixODBC unloads the driver before exit, so LeakSanitizer
// can no longer name the library for a suppression.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

class SinControlDeFugas {
public:
#if defined(__SANITIZE_ADDRESS__)
    SinControlDeFugas() { __lsan_disable(); }
    ~SinControlDeFugas() { __lsan_enable(); }
#else
    SinControlDeFugas() {}
#endif
    SinControlDeFugas(const SinControlDeFugas&) = delete;
    SinControlDeFugas& operator=(const SinControlDeFugas&) = delete;
};

}  // namespace testsupport
