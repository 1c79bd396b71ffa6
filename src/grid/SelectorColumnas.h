#pragma once
// The logic of the column chooser FrmCampos, without widgets: the list of
// columns with their selection and order, the values the grid hands in and
// reads back, and the move, apply, select-all and cancel actions. The dialog
// widget shows `LstCampos()` and forwards the user's actions here; it closes
// itself when `ocultar` is emitted.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class FrmCamposLogic : public QObject {
    Q_OBJECT
public:
    struct Entrada {
        QString texto;
        bool seleccionada = false;
    };

    // Waits `milisegundos` letting pending events run (the shared pause routine).
    explicit FrmCamposLogic(std::function<void(int milisegundos)> pausa, QObject* parent = nullptr);

    // ---- values set by the grid before showing, read after closing ----
    QString gCampos;      // every column, "|"-separated, the key last
    QString gCamposSel;   // in: the previous choice; out: "[a], [b], [key]"
    QString gOrdinalSel;  // in/out: positions of the chosen entries, "0|2|"
    bool Cancelar = false;

    // ---- the list ----
    const std::vector<Entrada>& LstCampos() const { return lista_; }
    int actual() const { return actual_; }
    void setActual(int indice);                       // the user moved the cursor
    void setSeleccionada(int indice, bool seleccion); // the user (de)selected an entry
    QString clave() const { return clave_; }          // the key's name, never listed

    // ---- actions ----
    void abrir();        // fills the list from the values in (the form's load)
    void cmdAplicar();   // "&Aplicar Seleccón"
    void cmdTodos();     // "&Todas": select everything and apply
    void imgCancelar();  // "Cerrar"
    void imgSubir();     // move the current entry one up
    void imgBajar();     // move the current entry one down
    // Press and hold with the left button: moves every 100 ms until released.
    void pulsarSubir();
    void pulsarBajar();
    void soltarSubir();
    void soltarBajar();
    // Pointer highlight of the close image.
    void punteroSobreCerrar();
    void punteroSobreFondo();  // over the form or Label1

    bool marcoSubirVisible() const { return marcoSubir_; }
    bool marcoBajarVisible() const { return marcoBajar_; }
    bool marcoCerrarVisible() const { return marcoCerrar_; }
    bool presionado() const { return presionado_; }

signals:
    void listaCambiada();    // entries, selection or current entry changed
    void marcosCambiados();  // a highlight frame was shown or hidden
    void ocultar();          // the dialog hides (after apply, select-all or cancel)

private:
    void mantener(bool subir);

    std::function<void(int)> pausa_;
    std::vector<Entrada> lista_;
    int actual_ = -1;
    QString clave_;
    bool presionado_ = false;
    bool marcoSubir_ = false;
    bool marcoBajar_ = false;
    bool marcoCerrar_ = false;
};
