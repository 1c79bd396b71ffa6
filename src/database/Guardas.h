#pragma once
// Pairs that must close on every way out of a scope, an exception included.
#include <QString>
#include <functional>
#include <utility>

namespace ado {
class Connection;
}
namespace suite {
class LibProgreso;
}

// A transaction on the connection that is rolled back unless committed.
// Never throws: a refusal leaves the engine's error in the connection's Errors.
class TransaccionGuardada {
public:
    explicit TransaccionGuardada(ado::Connection& cnn) : cnn_(cnn) {}
    ~TransaccionGuardada() { deshacer(); }
    TransaccionGuardada(const TransaccionGuardada&) = delete;
    TransaccionGuardada& operator=(const TransaccionGuardada&) = delete;

    // False when the connection refused to begin one.
    bool comenzar();
    // False when the engine refused the commit; the transaction is then rolled back.
    bool confirmar();
    // Rolls back what is open (a transaction the engine already dropped, too).
    void deshacer();
    // Leaves the open transaction to whoever ends it later.
    void soltar() { abierta_ = false; }
    bool abierta() const { return abierta_; }

private:
    ado::Connection& cnn_;
    bool abierta_ = false;
};

// The progress window, closed however the scope ends.
class ProgresoGuardado {
public:
    ProgresoGuardado(suite::LibProgreso& progreso, const QString& titulo, bool flag = false);
    ~ProgresoGuardado();
    ProgresoGuardado(const ProgresoGuardado&) = delete;
    ProgresoGuardado& operator=(const ProgresoGuardado&) = delete;

private:
    suite::LibProgreso& progreso_;
};

// Runs `alSalir` once when the scope ends: the wait cursor put back, for one.
class AlSalir {
public:
    explicit AlSalir(std::function<void()> alSalir) : alSalir_(std::move(alSalir)) {}
    ~AlSalir() {
        if (alSalir_) alSalir_();
    }
    AlSalir(const AlSalir&) = delete;
    AlSalir& operator=(const AlSalir&) = delete;

private:
    std::function<void()> alSalir_;
};
