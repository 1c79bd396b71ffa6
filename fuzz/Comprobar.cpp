/*
 * Shared helpers for the fuzz targets. fallo prints the broken property and aborts. texto decodes
 * the fuzzer's bytes. Memoria measures heap use through the sanitizer's malloc and free hooks,
 * which touch process-wide atomics only while midiendo is set. A target calls start(), runs the
 * measured code, calls stop(), then reads the results.
 */
#include "Comprobar.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

// Control characters shown as \xNN, so that the report reads whole (a NUL would end it).
QString legible(const QString& texto) {
    QString out;
    for (const QChar c : texto) {
        // Newlines and printable characters pass through; U+0007, for example, becomes \x07.
        if (c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f))
            out += c;
        else
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return out;
}

}  // namespace

void fallo(const char* propiedad, const char* archivo, int linea, const QString& detalle) {
    std::fprintf(stderr, "\n== PROPIEDAD ROTA (%s:%d): %s\n%s\n", archivo, linea, propiedad, qUtf8Printable(legible(detalle)));
    std::fflush(stderr);
    std::abort();
}

QString texto(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

namespace {

// The hooks run inside malloc and free: plain counters, no allocation.
std::atomic<bool> midiendo{false};
std::atomic<long long> vivos{0};
std::atomic<long long> maximo{0};
std::atomic<size_t> mayor{0};

void alReservar(const volatile void*, size_t tamano) {
    if (!midiendo.load(std::memory_order_relaxed)) return;
    // fetch_add returns the old total, so adding tamano again gives the total after this block.
    const long long v = vivos.fetch_add(static_cast<long long>(tamano)) + static_cast<long long>(tamano);
    if (v > maximo.load()) maximo.store(v);
    if (tamano > mayor.load()) mayor.store(tamano);
}

void alLiberar(const volatile void* p) {
    if (!midiendo.load(std::memory_order_relaxed) || !p) return;
    // The hook is given no size, so the allocator's recorded size of the block is subtracted.
    vivos.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(p))));
}

}  // namespace

Memoria::Memoria() {
    // The function-local static installs the hooks once per process, however many Memoria objects
    // exist.
    static const bool instalado = __sanitizer_install_malloc_and_free_hooks(alReservar, alLiberar) != 0;
    if (!instalado) fallo("ganchos de memoria instalados", __FILE__, __LINE__, QString());
}

void Memoria::start() {
    vivos = 0;
    maximo = 0;
    mayor = 0;
    midiendo = true;
}

void Memoria::stop() { midiendo = false; }

size_t Memoria::mayorBloque() const { return mayor.load(); }

size_t Memoria::pico() const { return static_cast<size_t>(maximo.load() < 0 ? 0 : maximo.load()); }

}  // namespace fuzz
