#pragma once
// What became of one statement sent through DB_Dll: done or not, the rows it
// reached, and the engine's first error when it failed. Callers test this
// instead of reading the connection's error list afterwards.
#include "ado/Errors.h"

#include <optional>

struct ResultadoSQL {
    bool hecha = false;
    long registros = 0;               // rows the statement reached (-1 for one that returned rows)
    std::optional<ado::Error> error;  // the first entry of the failure; empty when done

    explicit operator bool() const { return hecha; }
};
