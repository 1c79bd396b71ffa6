#pragma once
// Lib_FrmCons3Tree: the tree lookup dialog's logic, without widgets. The rows
// of its statement (code first, description second) become a hierarchy by
// code prefixes under the root "Consulta..."; the user picks one node or
// checks several, and accepting turns the codes into the values the caller
// asked for. The Qt window (DialogoFrmCons3Tree) mirrors this state.
//
// All text comparisons ignore letter case.
#include "lookup/Coleccion.h"
#include "suitelib/SuiteLib.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class DB_Dll;

// One node of TreeV; nodes are kept in index order (the root first).
struct NodoConsulta {
    QString Key;
    QString Text;
    int Parent = -1;
    std::vector<int> hijos;
    bool Checked = false;
    bool Expanded = false;
};

class Lib_FrmCons3Tree : public QObject {
    Q_OBJECT
public:
    // Design-time size of the window (twips, outer size); it does not resize.
    static constexpr double kAnchoVentana = 6600;
    static constexpr double kAltoVentana = 7800;

    explicit Lib_FrmCons3Tree(DB_Dll& db, QObject* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // ================= public fields =================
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

    // ================= the window =================
    QString Caption = QStringLiteral("Consulta...");
    bool oculto() const { return oculto_; }
    // Hidden by a cancel, or by an aborted load, rather than by an accept.
    bool cancelado() const { return cancelado_; }
    void Form_Load();
    void Form_Unload();

    // ================= TreeV =================
    const std::vector<NodoConsulta>& nodos() const { return nodos_; }
    bool treeCheckboxes() const { return treeCheckboxes_; }
    int seleccionado() const { return seleccionado_; }  // -1: none
    void seleccionar(int nodo);
    // The user checked or unchecked a node: its subtree follows, six levels down.
    void TreeV_NodeCheck(int nodo, bool marcado);
    // A node's code: its key without the first character.
    QString codigoDe(int nodo) const;
    // Index of the node with this key; -1 when none.
    int indiceDe(const QString& key) const;
    // False when the operator chose to abort: the lookup is then left.
    bool ArmarTreeVAutomatico();

    // ================= CmbSearch =================
    const QString& textoCaja() const { return textoCaja_; }
    const QString& campoCaja() const { return campoCaja_; }
    void CmbSearch_GotFocus() { cajaActual_ = 0; }
    void CmbSearch_Change(const QString& texto);  // the incremental search
    bool CmbSearch_KeyDown(int KeyCode);          // true when consumed
    void Filtrar();                               // F5: the database filter

    // ================= buttons =================
    void CmdAceptar_Click();  // also a double click on the tree
    void CmdCancelar_Click();
    void CmdNueva_Click();

    const QString& sentenciaBase() const { return base_; }
    const QString& cola() const { return cola_; }

signals:
    void recargado();
    void nodosCambiados();  // checks changed
    void seleccionCambiada(int nodo);
    void cajaCambiada();
    void focoAlArbol();
    void ocultar();

private:
    struct Repetidos {
        int cuantos = 0;
        QString primero;  // the first repeated code
    };
    void armar(Repetidos& repetidos);
    // False when a node with that code is already in the tree.
    bool agregarNodo(const QString& codigo, const QString& descripcion);
    void marcarHijos(int nodo, int nivel);
    QVariant buscarValor(const QString& tabla, const QString& codigo, const QString& campo, bool& hallado);
    void aceptar();
    void ocultarse();

    DB_Dll& db_;
    suite::LibUtilidades util_;
    bool oculto_ = false;
    bool cancelado_ = false;
    std::vector<NodoConsulta> nodos_;
    QHash<QString, int> porClave_;  // case-folded key -> index
    bool treeCheckboxes_ = false;
    int seleccionado_ = -1;
    QString textoCaja_;
    QString campoCaja_;
    int cajaActual_ = 0;
    QString base_;
    QString cola_;
};
