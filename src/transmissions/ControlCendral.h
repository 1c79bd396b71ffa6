#pragma once
// The main window's logic, without widgets: the list of exchanges with its
// eight columns, sort column and direction, the date field's text and focus,
// the toolbar's enabling states and its dispatch, the key preview, the saving
// and failed flags, and the unload. FrmControlCendral shows this state and
// forwards its events here; cendral-cli drives it with no window at all.
#include "ado/Recordset.h"
#include "grid/KvDbGrid.h"
#include "transmissions/HerrabarModelo.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class Sesion;
class QWidget;

// One row of lvwControl: SubItems[0] is the item's own text (always empty),
// 1 TIPO, 2 CÓDIGO, 3 FECHA, 4 HORA, 5 REGISTROS, 6 RESPONSABLE, 7 Log.
struct ItemLista {
    std::array<QString, 8> SubItems;
    const QString& tipo() const { return SubItems[1]; }    // the kind's label
    const QString& codigo() const { return SubItems[2]; }  // the exchange's number as text
};

struct ColumnaLista {
    QString titulo;
    int anchoTwips = 0;  // 0: hidden
};

class ControlCendral : public QObject {
    Q_OBJECT
public:
    static constexpr int kColumnas = 8;

    explicit ControlCendral(Sesion& sesion, QObject* parent = nullptr);
    ~ControlCendral() override;

    Sesion& sesion() { return sesion_; }

    // ---- window load ----
    // Runs the start-up with `parametros` (empty: the command line), copies the
    // connection string to the lookup object, sets the window up and calls
    // Inicializa. False when no connection was opened: the program must end.
    bool Cargar(const QString& parametros = {}, QWidget* ventana = nullptr);

    // ---- the window's public methods ----
    void Inicializa();
    void DetalleOn(bool Off = false);
    bool Datosvalidos();
    void AbrirRecordset(const QString& TablaActiva);
    void CampoValida(const QString& Texto);
    void VerRelacion();

    // ---- the list ----
    // The list load (cmdCargar, F9): columns, query, rows, sort, focus.
    void CargarTransmisiones();
    const std::vector<ColumnaLista>& columnas() const { return columnas_; }
    const std::vector<ItemLista>& items() const { return items_; }  // in load order
    // Indices into items() in the order the list shows them.
    std::vector<int> ordenVisible() const;
    int columnaOrden() const { return columnaOrden_; }
    bool ordenDescendente() const { return descendente_; }
    // Column click: the header at `indice` picks the sort column by its
    // caption; the direction flips in every case.
    void ClickColumna(int indice);
    // The statement the last list load sent to the database.
    const QString& consultaLista() const { return consultaLista_; }
    // The last list load could not run its query (the database layer has said why).
    bool cargaFallida() const { return cargaFallida_; }

    // Selection: an index into items(), -1 for none.
    int seleccionado() const { return seleccionado_; }
    const ItemLista* itemSeleccionado() const;
    void Seleccionar(int indice);
    // Item click: selects it and shows its detail.
    void ClickItem(int indice);
    // The operator moved to the list: shows the selected item's detail, unless
    // that detail is already the one shown since the list was loaded (coming
    // back to the list changes nothing, and a reception's warning is not
    // repeated).
    void ListaRecibeFoco();

    // ---- the date field txtFields ----
    static QString etiquetaFecha() { return QStringLiteral("Fecha"); }  // its tag
    const QString& fecha() const { return fecha_; }
    void setFecha(const QString& texto);  // the operator's typing; no signal
    void FechaRecibeFoco();
    void FechaPierdeFoco();
    void FechaTeclaAbajo(int tecla);
    // The key filter: the character to keep, or a null QChar to drop it.
    QChar FechaTeclaPresionada(QChar caracter, QWidget* campo = nullptr);

    // ---- keys and toolbar ----
    // The window sees every key first: F9 loads the list, anything else goes to
    // the toolbar's function-key method. True when the key was used.
    bool TeclaPresionada(int tecla);
    HerrabarModelo& herramientas() { return herramientas_; }
    // The toolbar's button event.
    void BotonHerramienta(const QString& clave);

    // ---- actions ----
    // CONSULTAR: fills the date field from the date prompt.
    void ConsultarFecha();
    // Shows an exchange's detail in KvDbGrid1, 100 rows a page (nullptr: none
    // selected, an empty detail), and checks a whole reception.
    virtual void MostrarDetalle(const ItemLista* item);
    // The detail grid KvDbGrid1, created on first use on the session's
    // database object (so after the connection when the window is loaded).
    KvDbGrid& KvDbGrid1();
    bool tieneGrilla() const { return grilla_ != nullptr; }
    // The reception check of the reception the grid shows: one query over all
    // its rows, the differing cells of the page painted (every page the grid
    // loads is painted too) and one warning. True when something differs.
    bool ControlarRecepcion();
    // The last detail shown was a reception with differences.
    bool diferenciasRecepcion() const { return diferencias_; }
    // BORRAR and GRABAR: deletes the selected exchange after the operator
    // confirms it (a reception's entries, or a transmission's annulment).
    virtual void EliminarSeleccion();
    // The window's unload: cursor, active recordset, close-down, end. Runs once.
    void Descargar();

    // The window's status line: what the last action did.
    const QString& textoEstado() const { return textoEstado_; }
    void setTextoEstado(const QString& texto);

    bool grabando() const { return grabando_; }
    bool fallo() const { return fallo_; }
    void setFallo(bool v) { fallo_ = v; }
    bool descargado() const { return descargado_; }
    const QString& tablaActiva() const { return tablaActiva_; }
    ado::Recordset& recordsetActivo() { return activo_; }
    QWidget* ventana() const { return ventana_; }

signals:
    void listaCambiada();                     // columns, rows, order or selection
    void fechaCambiada(const QString& texto);  // the logic wrote the date field
    void focoEnLista();                       // give the list the focus
    void cursorEspera();                      // show the wait pointer
    void cursorNormal();                      // show the default mouse pointer
    void estadoCambiado(const QString& texto); // the status line
    void terminar();                          // hide the window, end the program

private:
    void crearColumnas();
    void actualizarBorrar();
    void mostrarSeleccionado();

    Sesion& sesion_;
    HerrabarModelo herramientas_;
    QWidget* ventana_ = nullptr;

    std::vector<ColumnaLista> columnas_;
    std::vector<ItemLista> items_;
    int columnaOrden_ = 0;
    bool descendente_ = false;
    int seleccionado_ = -1;
    // The item whose detail the grid shows, while no load has replaced the list.
    bool detalleVigente_ = false;
    int mostrado_ = -1;
    bool mostrando_ = false;  // a detail is being shown
    bool otraVez_ = false;    // the selection changed meanwhile
    QString consultaLista_;
    bool cargaFallida_ = false;

    QString fecha_;
    bool fechaConFoco_ = false;

    QString tablaActiva_;
    ado::Recordset activo_;
    bool grabando_ = false;
    bool fallo_ = false;
    bool descargado_ = false;

    QString textoEstado_;

    std::unique_ptr<KvDbGrid> grilla_;
    bool diferencias_ = false;
    // The grid shows a reception, and its code: each page it loads is painted.
    bool recepcionEnGrilla_ = false;
    QString codigoEnGrilla_;
};
