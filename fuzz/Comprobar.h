#pragma once
// What the fuzz targets share: a failed property stops the run with the
// values that broke it (libFuzzer then keeps the input as a crash), and the
// memory a reader takes while it reads one input.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

[[noreturn]] void fallo(const char* propiedad, const char* archivo, int linea, const QString& detalle);

// The fuzzer's bytes as text. Invalid UTF-8 becomes replacement characters,
// as any text the program receives from Qt would.
QString texto(const uint8_t* data, size_t size);

// Counts the heap the calling thread takes between start() and stop(): the
// largest single block and the most held at once above what was held at start().
class Memoria {
public:
    Memoria();  // installs the sanitizer's allocation hooks (once per process)
    void start();
    void stop();
    size_t mayorBloque() const;
    size_t pico() const;
};

}  // namespace fuzz

#define COMPROBAR(condicion, detalle)                                            \
    do {                                                                         \
        if (!(condicion)) ::fuzz::fallo(#condicion, __FILE__, __LINE__, detalle); \
    } while (0)
