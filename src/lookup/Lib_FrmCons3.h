#pragma once
// Lib_FrmCons3: the list lookup dialog's logic, without widgets. It runs the
// statement it is given, keeps the columns, rows, search boxes and layout the
// window shows, and leaves the user's pick in its public fields. The Qt
// window (DialogoFrmCons3) mirrors this state through the signals and
// forwards the user's actions to the public action methods.
//
// All lengths are twips; all text comparisons ignore letter case.
#include "lookup/Coleccion.h"
#include "suitelib/SuiteLib.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class DB_Dll;

namespace ado {
class Recordset;
}

// Position and size of a control, as the window lays it out.
struct GeometriaConsulta {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// One column header of ListView1.
struct ColumnaConsulta {
    QString Text;
    double Left = 0;
    double Width = 0;
};

// One row of ListView1: textos[0] is the item's Text, textos[k] its sub-item k.
// The stock colour, when given, paints the item and its sub-items alike.
struct FilaConsulta {
    QStringList textos;
    bool Checked = false;
    bool Bold = false;
    QVariant ForeColor;  // a colour number (0xBBGGRR); invalid: the list's own
};

// One element of the CmbSearch array: the box above column i + 1.
struct CajaConsulta {
    QString Text;
    QString campo;  // the name of the column it searches
    int tipo = 0;   // that column's ADO type
    double Left = 0;
    double Width = 0;
    bool Visible = false;
    int TabIndex = 0;
};

class Lib_FrmCons3 : public QObject {
    Q_OBJECT
public:
    // Design-time sizes of the window's controls.
    static constexpr double kAnchoVentana = 9000;
    static constexpr double kAltoVentana = 7500;
    static constexpr double kAltoMarco = 540;
    static constexpr double kAnchoBoton = 1800;
    static constexpr double kAltoBoton = 420;
    static constexpr double kAltoCaja = 315;
    static constexpr double kTopLista = 420;
    static constexpr double kAltoScroll = 255;
    // A window's outer size exceeds its client area by its borders and caption.
    static constexpr double kBordeAncho = 120;
    static constexpr double kBordeAlto = 420;

    Lib_FrmCons3(DB_Dll& db, QString carpetaPrograma, QObject* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ================= public fields =================
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    QString SQL;
    QString CampoDevuelto;
    Coleccion CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QVariant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    Coleccion Valores;
    Coleccion Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;

    // ================= the window =================
    QString Caption = QStringLiteral("Consulta...");
    bool cargado() const { return cargado_; }
    bool oculto() const { return oculto_; }
    void Form_Load();    // the first load; later loads come from filters and CmdNueva
    void Form_Unload();  // remembers the column widths and clears the list

    // ================= ListView1 =================
    const std::vector<ColumnaConsulta>& columnas() const { return columnas_; }
    const std::vector<FilaConsulta>& filas() const { return filas_; }
    bool listaCheckboxes() const { return listaCheckboxes_; }
    void setListaCheckboxes(bool v);
    int seleccionada() const { return seleccionada_; }  // -1: no row
    void seleccionar(int fila);                         // -1 clears the selection
    void marcar(int fila, bool marcada);                // the user's own check toggling
    void ColumnClick(int columna);                      // 0-based
    bool ordenada() const { return sorted_; }
    int SortKey() const { return sortKey_; }
    int SortOrder() const { return sortOrder_; }  // 0 ascending, 1 descending
    // The user dragged a column border: the search boxes follow.
    void setAnchoColumna(int columna, double ancho);
    // The pickers fill the list directly.
    void limpiarColumnas();
    void agregarColumna(const QString& texto, double ancho);
    void agregarFila(const QString& texto, bool marcada = false);

    // Column number (from 1) whose header, trimmed, equals `Columna` trimmed; 0 when none.
    int IndiceColumna(const QString& Columna) const;
    // The row's value in column `columna` (from 1): its Text for 1, sub-item columna - 1 after.
    QString valorEn(int fila, int columna) const;

    // ================= CmbSearch =================
    const std::vector<CajaConsulta>& cajas() const { return cajas_; }
    int cajaActual() const { return cajaActual_; }
    void CmbSearch_GotFocus(int i);
    // Typing in box i (or choosing from it): the incremental search.
    void CmbSearch_Change(int i, const QString& texto);
    // Keys in box i; true when consumed.
    bool CmbSearch_KeyDown(int i, int KeyCode);
    void setAnchoCaja0(double ancho);

    // ================= keys and buttons =================
    // Keys in the list, with the suite's key codes; Shift is 1 when held.
    // True when the key was consumed.
    bool ListView1_KeyDown(int KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    // The database filter of search box i (F5).
    void Filtrar(int i);
    // The missing-stock record of the selected article (F12).
    void FaltanteStock();

    // ================= layout and column widths =================
    void CalcularAncho();
    void Form_Resize();
    void HScroll1_Change(double valor);
    void LeerAnchos();
    void GrabarAnchos();  // throws ado::AdoError when the file cannot be rewritten
    GeometriaConsulta ventana{0, 0, kAnchoVentana, kAltoVentana};
    GeometriaConsulta picFields, ListView1, HScroll1, Frame1, CmdAceptar, CmdCancelar, CmdNueva;
    double HScroll1Value = 0;
    double HScroll1Max = 0;
    bool CmdNuevaVisible = true;
    // Columns' total width plus the room of the vertical scroll bar: the strip
    // and the list never become narrower, so the boxes stay over their columns.
    double anchoNecesario() const { return anchoNecesario_; }
    // The screen's width and a text's width in the window's font; tests set their own.
    double anchoPantalla;
    std::function<double(const QString&)> anchoTexto;
    QString archivoAnchos() const;  // CONSULTASLEN.KVR in the program folder
    const QString& tabla() const { return tabla_; }

    // ================= private state, read by tests and the window =================
    const QString& sentenciaInicial() const { return primera_; }
    const QString& sentenciaBase() const { return base_; }
    const QString& cola() const { return cola_; }
    bool articulos() const { return articulos_; }

signals:
    void recargada();            // columns and rows rebuilt
    void filasCambiadas();       // rows re-ordered or re-checked
    void filaCambiada(int fila); // one row's texts, check or colour
    void seleccionCambiada(int fila);
    void cajaCambiada(int i);    // a search box's text changed from here
    void focoACaja(int i);
    void focoALista();
    void disposicionCambiada();
    void ocultar();

private:
    void cargar();
    void Encolumnar(ado::Recordset& rs);
    void Leer(ado::Recordset& rs, long Cdesde = 0, long Cuantas = 0);
    FilaConsulta leerFila(ado::Recordset& rs) const;
    QVariant colorStock(ado::Recordset& rs) const;
    void Busqueda(int i);
    void ordenar();
    void cantidadPedida();
    void cantidadSumar(double delta);
    void agregarACaja(int KeyCode);
    void cajaEnColumnas();
    void ocultarse();

    DB_Dll& db_;
    suite::Interaction& ui_;
    suite::LibUtilidades util_;
    QString carpetaPrograma_;

    bool cargado_ = false;
    bool oculto_ = false;
    std::vector<ColumnaConsulta> columnas_;
    std::vector<FilaConsulta> filas_;
    std::vector<CajaConsulta> cajas_;
    bool listaCheckboxes_ = false;
    int seleccionada_ = -1;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
    int cajaActual_ = 0;
    double anchoNecesario_ = 0;

    QString primera_;  // the statement as first given
    QString base_;     // the current statement without its ORDER BY or GROUP BY tail
    QString cola_;
    QString tabla_;
    bool articulos_ = false;
};
