#pragma once
// The result window of "Verificar recepciones": the receptions with
// differences, one a row; Enter or a double click on one shows it in the
// main window's list. It stays open beside the main window, so the operator
// can go through them one after another.
#include "transmissions/VerificacionVentana.h"

#include <QDialog>

class FrmControlCendral;
class QLabel;
class QTreeWidget;

class FrmVerificarRecepciones : public QDialog {
    Q_OBJECT
public:
    explicit FrmVerificarRecepciones(QWidget* parent = nullptr);

    // Shows `resultado`, replacing what the window listed.
    void mostrar(const verificacion::VerificacionLista& resultado);
    const verificacion::VerificacionLista& resultado() const { return resultado_; }
    QTreeWidget* lista() const { return lista_; }
    QLabel* resumen() const { return resumen_; }

signals:
    // The operator chose the reception at `indice` of resultado().recepciones.
    void elegida(int indice);

private:
    void elegir();

    verificacion::VerificacionLista resultado_;
    QLabel* resumen_ = nullptr;
    QTreeWidget* lista_ = nullptr;
};

// Ctrl+R, and "Verificar recepciones" in the list's context menu, on the
// main window: runs the check and shows its result window.
void instalarVerificarRecepciones(FrmControlCendral& ventana);
