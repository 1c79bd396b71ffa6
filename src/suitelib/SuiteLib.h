#pragma once
// The contract of the suite's helper library: LibUtilidades, LibCampos,
// LibProgreso, LibDialogoArchivo and LibEntorno. Each object is created on
// first use by the session and released at close-down.
#include "ado/AdoError.h"
#include "suitelib/Interaction.h"

#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace suite {

class LibUtilidades {
public:
    explicit LibUtilidades(Interaction& ui) : ui_(ui) {}

    QString NormalizarCarpeta(const QString& folder) const;           // ends with a separator
    QVariant NullSafe(const QVariant& value) const;                   // NULL -> empty text
    // The text without c1, c2 and c3 (those given; QChar(0) is a character too).
    QString QuitarCaracteres(const QString& text, QChar c1, std::optional<QChar> c2 = std::nullopt,
                             std::optional<QChar> c3 = std::nullopt) const;
    QString Reemplazar(const QString& text, const QString& find, const QString& repl) const;
    QString Reemplazar2(const QString& text, const QString& find, const QString& repl) const;
    double TextoAImporte(const QString& text) const;                  // currency amount (4 decimals)
    long long TextoAEntero(const QString& text) const;
    int CantidadPalabras(const QString& text) const;                  // blank-separated words
    QString TextoDisplay(const QVariant& value, int length = -1) const;
    // Shows the run-time error with Abort/Retry/Ignore; returns 4, 5 or 3.
    int DialogoError(const ado::AdoError& error, const QString& extra = {}, const QString& routine = {}) const;
    void ConfigurarFormulario(QWidget* window, int flag) const;       // no visible effect relied on
    void Reset(int value) const;
    // Date prompt; returns the picked date as text or empty.
    QString PedirFecha(QString& text) const;

private:
    Interaction& ui_;
};

class LibCampos {
public:
    void InicializarCampos(QWidget* window) const;
    void CampoKeyDown(int keyCode) const;
    // Returns the character to keep, possibly changed, or 0 to discard it.
    QChar FiltroTecla(QWidget* field, QChar typed) const;
};

class LibProgreso {
public:
    explicit LibProgreso(Interaction& ui) : ui_(ui) {}
    void Abrir(const QString& caption, bool flag = false);
    // `cancel` comes back true when the user asked to stop.
    void Actualizar(bool& cancel, const QString& line1, const QString& line2 = {}, const QString& line3 = {});
    void Cerrar();
    bool abierto() const { return open_; }

private:
    Interaction& ui_;
    bool open_ = false;
};

class LibDialogoArchivo {
public:
    explicit LibDialogoArchivo(Interaction& ui) : ui_(ui) {}
    void SetTitulo(const QString& t) { title_ = t; }
    void SetFiltro(const QString& f) { filter_ = f; }
    void Mostrar();
    QString NombreArchivo() const { return fileName_; }
    bool Cancelado() const { return cancelled_; }

private:
    Interaction& ui_;
    QString title_, filter_, fileName_;
    bool cancelled_ = false;
};

class LibEntorno {
public:
    void SetCarpetaPrograma(const QString& folder) { folder_ = folder; }
    QString CarpetaPrograma() const { return folder_; }

private:
    QString folder_;
};

}  // namespace suite
