#pragma once
// The toolbar's state without its widget: which of the eight buttons are
// enabled, and which button a function key presses. The window's logic drives
// it directly; the Herrabar widget shows it and forwards clicks to it.
#include "transmissions/BotonesHerrabar.h"

#include <QObject>
#include <QString>
#include <array>

class HerrabarModelo : public QObject {
    Q_OBJECT
public:
    explicit HerrabarModelo(QObject* parent = nullptr) : QObject(parent) {}

    // The enabling property of ordinal 1..8 (false for any other ordinal).
    bool Habilitado(int ordinal) const;
    void SetHabilitado(int ordinal, bool habilitado);

    // Presses the button bound to the function key `tecla` when it is enabled.
    // True when a button was pressed.
    bool TeclaFuncion(int tecla);
    // Presses the button of that key ("NUEVO", ...) when it is enabled.
    bool Presionar(const QString& clave);

signals:
    // The button event: the pressed button's key.
    void ButtonClick(const QString& clave);
    void habilitacionCambiada(int ordinal, bool habilitado);

private:
    std::array<bool, 8> habilitados_{};  // all off, as the window's design has them
};
