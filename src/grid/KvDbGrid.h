#pragma once
// KvDbGrid: the paged grid control's logic, without widgets. It shows one
// single-table SELECT page by page in its FlexGrid, with search, ordering,
// navigation, page size, column choice and export. Every child control's
// state (page list, labels, combos, progress, menus, status text...) is plain
// data here and each change is announced by a signal, so a widget can mirror
// it; the widget forwards the user's actions to the public action methods.
//
// Every statement runs on the shared database object; messages go through
// its Interaction.
#include "ado/AdoError.h"
#include "grid/ConsultaPaginada.h"
#include "grid/DisposicionKvDbGrid.h"
#include "grid/FlexGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class DB_Dll;
class FrmCamposLogic;
class QSettings;
class GrillaExportable;

namespace ado {
class Recordset;
}

class KvDbGrid : public QObject {
    Q_OBJECT
public:
    explicit KvDbGrid(DB_Dll& db, QObject* parent = nullptr);
    ~KvDbGrid() override;

    static QString identificador() { return QStringLiteral("Cendral.KvDbGrid"); }

    // ================= properties =================
    QString ConString() const;
    void setConString(const QString& valor);
    QString SQL() const { return sql_; }
    void setSQL(const QString& valor);  // keeps the value with one blank appended
    QString PrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(const QString& valor);
    int Find() const { return find_; }
    void setFind(int valor);  // 1 current page, 2 all pages; moves the menu marker
    int Order() const { return order_; }
    void setOrder(int valor);  // 1 one column, 2 several; moves the menu marker
    long AlignCommandBar() const { return alignCommandBar_; }
    void setAlignCommandBar(long valor);
    long AlignFilterBar() const { return alignFilterBar_; }
    void setAlignFilterBar(long valor);
    long PageSize() const { return pageSize_; }
    void setPageSize(long valor);
    bool AnchoColFijo() const { return anchoColFijo_; }
    void setAnchoColFijo(bool valor);
    QString CamposSel() const { return camposSel_; }
    void setCamposSel(const QString& valor);
    QString Campos() const { return campos_; }
    void setCampos(const QString& valor);
    QString OrdinalSel() const { return ordinalSel_; }
    void setOrdinalSel(const QString& valor);
    bool Columnas() const { return columnas_; }
    void setColumnas(bool valor);
    bool OcultarOrdenar() const { return ocultarOrdenar_; }
    void setOcultarOrdenar(bool valor);
    QString OrderBy() const { return orderBy_; }
    void setOrderBy(const QString& valor);
    int OrdenSent() const { return ordenSent_; }
    void setOrdenSent(int valor);
    int FormatDate() const { return formatDate_; }
    void setFormatDate(int valor);
    long PaginaActual() const { return paginaActual_; }
    long UltimaPagina() const { return ultimaPagina_; }

    // The inner flex grid (MsFlexGrid1) the host reads and colours directly.
    FlexGrid& MsFlexGrid() { return grilla_; }
    const FlexGrid& MsFlexGrid() const { return grilla_; }

    // ================= run-time state (read only) =================
    long TotalRegistros() const { return totalRegistros_; }
    QString FiltroBusqueda() const { return filtroBusqueda_; }
    QString ClausulaWhere() const { return clausulaWhere_; }
    QString TablaConsulta() const { return tablaConsulta_; }
    QString CamposFecha() const { return camposFecha_; }
    QString CamposConsulta() const { return camposConsulta_; }
    QString CamposElegidos() const { return camposElegidos_; }
    const kvgrid::MapaAlias& MapaAlias() const { return mapaAlias_; }
    int ColumnaOrden() const { return columnaOrden_; }
    bool CancelarCarga() const { return cancelarCarga_; }
    bool SinRecarga() const { return sinRecarga_; }
    // The last page statement built (what CargarGrid opened).
    QString ultimaSentencia() const { return ultimaSentencia_; }
    // The notice beside the ordering in the status bar: "La búsqueda no
    // encontró registros" while the grid shows every row because the last
    // search found none; "" otherwise.
    QString avisoBusqueda() const { return avisoBusqueda_; }

    // ================= persistence (the host's property store) =================
    // Reads the stored keys in their order, each with its read default; a
    // value that cannot be read or converted is skipped. Keys are matched
    // without regard to case ("sql", "pagesize"... in older stores).
    void restaurarAjustes(QSettings& almacen, const QString& grupo);
    // Writes the keys in their order; a value equal to its write default is
    // not written (and a stale stored one is removed).
    void guardarAjustes(QSettings& almacen, const QString& grupo) const;

    // ================= public methods =================
    void LoadKvDBGrid();
    QString EquiCampo(const QString& Campo, bool Equivalencia) const { return mapaAlias_.EquiCampo(Campo, Equivalencia); }
    void Inicializa();
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarColumnas();
    void CargarPaginas();
    void CargarCampos();

    // ================= child controls' state =================
    struct Lista {
        QStringList items;
        int indice = -1;  // ListIndex
        QString texto;    // Text
    };
    const Lista& cboPagSelect() const { return cboPagSelect_; }
    const Lista& CboFiltroCampo() const { return cboFiltroCampo_; }
    const Lista& CboRegistros() const { return cboRegistros_; }
    QString lblPaginas() const { return lblPaginas_; }
    QString txtBuscar() const { return txtBuscar_; }
    int progreso() const { return progreso_; }            // Pbar, 0..100
    bool cancelarVisible() const { return cmdCancelVisible_; }
    bool columnasVisible() const { return cmdColumnasVisible_; }
    bool ordenVisible() const { return ordenVisible_; }   // Toolbar2 and the three ordering images
    QStringList menuBuscar() const { return menuBuscar_; }  // Toolbar1 "BUSCAR" drop-down, 2 entries
    QStringList menuOrden() const { return menuOrden_; }    // Toolbar2 "Orden" drop-down, 2 entries
    QString textoEstado() const { return textoEstado_; }  // StatusBar1 panel 1
    bool habilitado() const { return habilitado_; }
    bool ocupado() const { return ocupado_; }              // hourglass pointer
    QString txtEditTexto() const { return txtEditTexto_; }
    bool txtEditVisible() const { return txtEditVisible_; }
    // Bars above or below the grid and the sizes of the last resize.
    bool comandosArriba() const { return alignCommandBar_ == 1; }
    bool filtrosAbajo() const { return alignFilterBar_ == 2; }
    kvgrid::Disposicion redimensionar(const kvgrid::Medidas& medidas) const;

    // ================= user actions (forwarded by the widget) =================
    void firstPage();      // cmdPrimero
    void previousPage();   // cmdAnterior
    void nextPage();       // cmdSiguiente
    void lastPage();       // cmdUltimo
    void choosePage(int indice);  // the user picked item `indice` of cboPagSelect
    // Page-size box: keys other than digits are refused (returns false).
    bool pageSizeKeyPress(QChar tecla) const;
    void setPageSizeText(const QString& texto);
    void pageSizeEnter();               // Enter: check, count, focus the grid
    // Leaving the box (Tab): a typed size other than the current one is
    // checked and applied as with Enter; the focus goes where the operator sent it.
    void pageSizeLeave();
    void choosePageSize(int indice);    // the user picked an item of CboRegistros
    void chooseSearchField(int indice); // CboFiltroCampo
    void setSearchText(const QString& texto);
    void searchKeyDown(int keyCode);    // 13 searches
    void toolbarButton(const QString& clave);  // "BUSCAR", "ACTUALIZAR", "AJUSTACOL", "Excel" (any case)
    // Drop-down menus: button "BUSCAR" or "Orden", entry 1 or 2.
    void menuEntry(const QString& boton, int entrada);
    void imgOrdenN();                   // ImgOrdenN click (ImgOrdenAsc/Desc: the public methods)
    void columnsButton();               // cmdColumnas
    void cancelButton();                // CmdCancel
    // A key on the grid: raises MSFlexGridKeyDown first, then pages with the
    // (possibly changed) key: 33 / 34 Page Up / Down, the second Up on the
    // first row and the second Down on the last row.
    void keyDown(int keyCode, int shift);
    void search();                      // the search of the filter bar

    // ---- relays of the inner controls' events (raise the events below) ----
    void flexGridClick() { emit MsFlexGridClick(); }
    void flexGridDblClick() { emit MsFlexGridDblClick(); }
    void flexGridGotFocus() { emit MsFlexGridGotFocus(); }
    void flexGridLostFocus() { emit MsFlexGridLostFocus(); }
    void flexGridEnterCell() { emit MsFlexGridEnterCell(); }
    int flexGridKeyPress(int keyAscii);  // returns the key the handlers left
    void flexGridLeaveCell() { emit MSFlexGridLeaveCell(); }
    void flexGridMouseDown(int button, int shift, float x, float y);
    void flexGridRowColChange() { emit MSFlexGridRowColChange(); }
    int flexGridKeyUp(int keyCode, int shift);
    void editChange(const QString& texto);
    void editClick() { emit txtEditClick(); }
    void editDblClick() { emit txtEditDblClick(); }
    void editGotFocus() { emit txtEditGotFocus(); }
    void editLostFocus() { emit txtEditLostFocus(); }
    int editKeyDown(int keyCode, int shift);
    int editKeyPress(int keyAscii);
    void editMouseMove(int button, int shift, float x, float y);

    // ================= what the host or a test may replace =================
    // TextWidth of the control: twips of `texto` in the control's font.
    std::function<long(const QString&)> TextWidth;
    // Shows the column chooser modally over its logic (the dialog widget);
    // returns when it closes. Without it the chooser counts as cancelled.
    std::function<void(FrmCamposLogic&)> mostrarSelectorColumnas;
    // The spreadsheet export of the "Excel" button.
    std::function<void(const GrillaExportable&, bool vistaPrevia)> exportarGrilla;
    // The pause of the chooser's press-and-hold.
    std::function<void(int milisegundos)> pausa;

    // The 21 events by position (hosts that bind by position use these numbers).
    enum Evento {
        evCargarPagina = 1, evAjustarColumnas, evMsFlexGridClick, evMsFlexGridDblClick, evMsFlexGridGotFocus,
        evMsFlexGridLostFocus, evMsFlexGridEnterCell, evMSFlexGridKeyDown, evMSFlexGridKeyPress, evMSFlexGridLeaveCell,
        evMSFlexGridMouseDown, evMSFlexGridRowColChange, evMSFlexGridKeyUp, evtxtEditChange, evtxtEditClick,
        evtxtEditDblClick, evtxtEditGotFocus, evtxtEditLostFocus, evtxtEditKeyDown, evtxtEditKeyPress,
        evtxtEditMouseDown
    };
    // Their names, in that order.
    static QStringList nombresEventos();

signals:
    // ---- the control's 21 events, in their order ----
    void CargarPagina(short& PageNumber);                             // 1
    void AjustarColumnasEvento();  // 2 "AjustarColumnas" (the public method has that name)
    void MsFlexGridClick();                                           // 3
    void MsFlexGridDblClick();                                        // 4
    void MsFlexGridGotFocus();                                        // 5
    void MsFlexGridLostFocus();                                       // 6
    void MsFlexGridEnterCell();                                       // 7
    void MSFlexGridKeyDown(short& KeyCode, short& Shift);             // 8
    void MSFlexGridKeyPress(short& KeyAscii);                         // 9
    void MSFlexGridLeaveCell();                                       // 10
    void MSFlexGridMouseDown(short& Button, short& Shift, float& X, float& Y);  // 11
    void MSFlexGridRowColChange();                                    // 12
    void MSFlexGridKeyUp(short& KeyCode, short& Shift);               // 13
    void txtEditChange();                                             // 14
    void txtEditClick();                                              // 15
    void txtEditDblClick();                                           // 16
    void txtEditGotFocus();                                           // 17
    void txtEditLostFocus();                                          // 18
    void txtEditKeyDown(short& KeyCode, short& Shift);                // 19
    void txtEditKeyPress(short& KeyAscii);                            // 20
    void txtEditMouseDown(short& Button, short& Shift, float& X, float& Y);  // 21, from MouseMove

    // ---- state of the children, for the widget ----
    void paginasCambiadas();        // cboPagSelect items or selection
    void etiquetaCambiada(const QString& texto);  // lblPaginas
    void camposFiltroCambiados();   // CboFiltroCampo
    void registrosCambiados();      // CboRegistros
    void textoBuscarCambiado(const QString& texto);
    void progresoCambiado(int valor);
    void cancelarVisibleCambiado(bool visible);
    void columnasVisibleCambiado(bool visible);
    void ordenVisibleCambiado(bool visible);
    void menusCambiados();
    void estadoCambiado(const QString& texto);
    void avisoCambiado(const QString& texto);  // avisoBusqueda
    void habilitadoCambiado(bool habilitado);
    void ocupadoCambiado(bool ocupado);
    void txtEditCambiado();
    void barrasCambiadas();         // AlignCommandBar / AlignFilterBar
    void focoGrillaPedido();        // the grid takes the focus
    // A property was written (the designer's change mark).
    void propiedadCambiada(const QString& nombre);

private:
    friend class KvDbGridPrueba;

    // steps of the load (KvDbGridCarga.cpp)
    void construirPaginas(long paginas);
    void mostrarSoloEncabezados(ado::Recordset& rs, bool fijarColumnas);
    void alinearBarras();
    void mostrarEtiqueta();
    long numeroPaginaElegida() const;
    int manejarError(const ado::AdoError& e);
    bool oracle() const;  // the connection's engine, decided by the database object
    long contar(const QString& filtro, ado::Recordset& rs);
    void setAvisoBusqueda(const QString& texto);
    void aplicarTamanoPagina();
    // ordering and search (KvDbGridBusqueda.cpp)
    void construirOrden();
    void pintarEncontrada();
    // menus (KvDbGrid.cpp)
    void marcarMenu(QStringList& menu, int valor);
    bool elegirMenu(QStringList& menu, int entrada);
    // children
    void seleccionarPagina(int indice);  // ListIndex of cboPagSelect; the choice runs when it changes
    void alElegirPagina();               // cboPagSelect Click
    void seleccionarRegistros(int indice);
    void alElegirRegistros();            // CboRegistros Click
    void setProgreso(int valor);
    void setCancelarVisible(bool v);
    void setOcupado(bool v);
    void setHabilitado(bool v);
    void setTextoEstado(const QString& t);
    void procesarEventos();
    void marcar(const char* propiedad) { emit propiedadCambiada(QString::fromLatin1(propiedad)); }

    DB_Dll& db_;
    FlexGrid grilla_;

    // properties
    QString sql_;
    QString primaryKey_;
    int find_ = 0;
    int order_ = 0;
    long alignCommandBar_ = 0;
    long alignFilterBar_ = 0;
    long pageSize_ = 0;
    bool anchoColFijo_ = false;
    QString camposSel_;
    QString campos_;
    QString ordinalSel_;
    bool columnas_ = false;
    bool ocultarOrdenar_ = false;
    QString orderBy_;
    int ordenSent_ = 0;
    int formatDate_ = 0;
    long paginaActual_ = 1;
    long ultimaPagina_ = 0;

    // run-time state
    long totalRegistros_ = 0;
    QString filtroBusqueda_;
    QString clausulaWhere_;
    QString tablaConsulta_;
    QString camposFecha_;
    QString camposConsulta_;
    QString camposElegidos_;
    kvgrid::MapaAlias mapaAlias_;
    int columnaOrden_ = 0;
    bool cancelarCarga_ = false;
    bool sinRecarga_ = false;
    short contadorArriba_ = 0;
    short contadorAbajo_ = 0;
    QString ultimaSentencia_;
    QString avisoBusqueda_;

    // children
    Lista cboPagSelect_;
    Lista cboFiltroCampo_;
    Lista cboRegistros_;
    QString lblPaginas_;
    QString txtBuscar_;
    int progreso_ = 0;
    bool cmdCancelVisible_ = false;
    bool cmdColumnasVisible_ = false;
    bool ordenVisible_ = true;
    QStringList menuBuscar_;
    QStringList menuOrden_;
    QString textoEstado_;
    bool habilitado_ = true;
    bool ocupado_ = false;
    QString txtEditTexto_;
    bool txtEditVisible_ = true;
};
