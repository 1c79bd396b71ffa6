#pragma once
// The demo database in the tests: a private copy in a TempDb for a test that
// changes it, one file per test program for the tests that only read it.
// Header-only: only the test programs that link the demo library include it.
#include "demo/DemoDatabase.h"
#include "support/TempDb.h"

#include <gtest/gtest.h>

namespace testsupport {

// Builds the demo database of scale `escala` in `base`'s file; false, with
// the test failed, when it could not.
inline bool crearDemo(const TempDb& base, int escala = 1) {
    QString error;
    const bool hecha = crearBaseDemo(base.path(), escala, &error);
    if (!hecha) ADD_FAILURE() << "no se pudo crear la base demo: " << error.toStdString();
    return hecha;
}

// A demo database of scale 1, built on first use, for the tests that only read it.
inline const QString& demoCompartida() {
    static const TempDb base;
    static const QString archivo = (crearDemo(base), base.path());
    return archivo;
}

}  // namespace testsupport
