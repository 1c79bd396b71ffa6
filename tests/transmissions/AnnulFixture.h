#pragma once
// A SQLite file with the tables the annulment walks, each keyed by its
// catalogue keys, holding records of transmission 7 (the one annulled), of
// transmission 8 and unsent ones; and a session connected to it through a
// connection that records the statements it runs and can make some fail.
#include "ado/Connection.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suitelib/ScriptedInteraction.h"
#include "support/CatalogoClaves.h"
#include "support/QtPrinters.h"
#include "support/TempDb.h"

#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <vector>

namespace prueba {

// The key catalogue's answer for each table the annulment walks.
using ClavesEsperadas = testsupport::ClavesTabla;
inline const std::vector<ClavesEsperadas>& catalogoEsperado() { return testsupport::catalogoClaves(); }

// A real SQLite connection that records what it runs and fails on demand.
class ConexionEspia : public ado::Connection {
public:
    QStringList sentencias;  // Execute texts, and "BeginTrans", "CommitTrans", "RollbackTrans"
    // When it answers an error for a statement, the statement fails with it.
    std::function<std::optional<ado::Error>(const QString&)> fallar;
    // When true for a call, the commit is refused (the transaction stays open).
    std::function<bool()> rechazarCommit;

    std::unique_ptr<ado::Recordset> Execute(const QString& text, long* recordsAffected, long options) override {
        sentencias << text;
        if (fallar)
            if (auto e = fallar(text)) throw fail(*e);
        return ado::Connection::Execute(text, recordsAffected, options);
    }
    // Statements sent with their values apart: the text in `sentencias`, the
    // values here under the same text.
    std::vector<std::pair<QString, QVariantList>> conValores;
    void ExecuteWithParameters(const QString& text, const QVariantList& values, long* recordsAffected) override {
        sentencias << text;
        conValores.emplace_back(text, values);
        if (fallar)
            if (auto e = fallar(text)) throw fail(*e);
        ado::Connection::ExecuteWithParameters(text, values, recordsAffected);
    }
    void OpenRecordset(ado::Recordset& rs, const QString& source, long cursorType, long lockType) override {
        sentencias << QStringLiteral("Abrir ") + source;
        ado::Connection::OpenRecordset(rs, source, cursorType, lockType);
    }
    long BeginTrans() override {
        sentencias << QStringLiteral("BeginTrans");
        return ado::Connection::BeginTrans();
    }
    void CommitTrans() override {
        sentencias << QStringLiteral("CommitTrans");
        if (rechazarCommit && rechazarCommit())
            throw fail(ado::Error{QStringLiteral("HY000"), ado::hrUnspecified, QStringLiteral("commit rechazado"), 5, {}});
        ado::Connection::CommitTrans();
    }
    void RollbackTrans() override {
        sentencias << QStringLiteral("RollbackTrans");
        ado::Connection::RollbackTrans();
    }
    // The statements that contain `texto`.
    QStringList con(const QString& texto) const { return sentencias.filter(texto, Qt::CaseInsensitive); }
};

// The SQL type a key column gets in the fixture.
inline QString tipoColumna(const QString& clave) {
    static const QStringList enteros = {"SECUENCIA", "SUCURSAL", "NUMERO",  "[NUMERO ASIENTO]", "MES_OPERATIVO",
                                        "IDLISTA",   "PERIODO",  "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA",
                                        "idvendedor", "ID"};
    if (clave == QLatin1String("FECHAHORA")) return QStringLiteral("DATETIME");
    if (clave == QLatin1String("CANTIDAD") || clave == QLatin1String("HORAS")) return QStringLiteral("DECIMAL(18,2)");
    return enteros.contains(clave, Qt::CaseInsensitive) ? QStringLiteral("INTEGER") : QStringLiteral("VARCHAR(30)");
}

// A value of a key column for record `n` (1, 2, 3...).
inline QString valorColumna(const QString& clave, int n) {
    const QString tipo = tipoColumna(clave);
    if (tipo == QLatin1String("DATETIME")) return QStringLiteral("'2026-03-0%1 10:%2:00'").arg(n % 9 + 1).arg(n % 60, 2, 10, QChar('0'));
    if (tipo == QLatin1String("INTEGER")) return QString::number(n);
    if (tipo.startsWith(QLatin1String("DECIMAL"))) return QStringLiteral("%1.5").arg(n);
    return QStringLiteral("'c%1'").arg(n);
}

// Records per table: 1-3 of transmission 7, 4 of transmission 8, 5 unsent.
struct BaseAnulacion : ::testing::Test {
    testsupport::TempDb base;
    QTemporaryDir carpeta;
    suite::ScriptedInteraction ui;
    Sesion sesion{ui};
    ConexionEspia* cnn = nullptr;

    static QStringList esquema() {
        QStringList s = {
            "CREATE TABLE MV_TRANSMISIONES (Tipo VARCHAR(1) NOT NULL, transmision INTEGER NOT NULL, Fecha DATE, "
            "Hora VARCHAR(8), registros_enviados INTEGER, registros_recibidos INTEGER, responsable_envio NVARCHAR(50), "
            "responsable_recepcion NVARCHAR(50), Log NVARCHAR(2000), ANULADO SMALLINT, PRIMARY KEY (Tipo, transmision))",
            // The window shows the selected exchange's log after a deletion.
            "CREATE TABLE MV_TRANSMISIONESLOG (ID INTEGER PRIMARY KEY, Nro INTEGER, NroRecep INTEGER, TIPO VARCHAR(1), "
            "Tabla VARCHAR(50), TC VARCHAR(4), Fecha DATE, Registros INTEGER, Importe DECIMAL(18,2), "
            "RegistrosEnviados INTEGER, ImporteEnviado DECIMAL(18,2))",
            "CREATE TABLE AUX_MV_APLICACION_TR (TRANSMISION INTEGER NOT NULL, IDAPLICACION INTEGER NOT NULL, "
            "PRIMARY KEY (TRANSMISION, IDAPLICACION))",
            "CREATE TABLE MV_APLICACION (IDAPLICACION INTEGER NOT NULL PRIMARY KEY, IMPORTE DECIMAL(18,2), "
            "TRANSMISION INTEGER NOT NULL DEFAULT 0)",
        };
        for (const ClavesEsperadas& t : catalogoEsperado()) {
            QStringList columnas, pk;
            std::vector<QString> claves(t.claves.begin(), t.claves.end());
            if (claves.empty()) claves.push_back(QStringLiteral("ID"));
            for (const QString& k : claves) {
                QString nombre = k;
                nombre.replace('[', '"').replace(']', '"');
                columnas << nombre + ' ' + tipoColumna(k);
                pk << nombre;
            }
            columnas << "DATO VARCHAR(20)" << "TRANSMISION INTEGER NOT NULL DEFAULT 0";
            s << QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (%3))")
                     .arg(QString::fromLatin1(t.tabla), columnas.join(", "), pk.join(", "));
        }
        return s;
    }

    static QStringList filas() {
        QStringList s = {
            "INSERT INTO MV_TRANSMISIONES VALUES ('T', 7, '2026-03-02', '08:00:00', 10, NULL, 'Marta', NULL, '', 0)",
            "INSERT INTO MV_TRANSMISIONES VALUES ('T', 8, '2026-03-03', '08:00:00', 10, NULL, 'Marta', NULL, '', 0)",
            "INSERT INTO MV_TRANSMISIONES VALUES ('E', 7, '2026-03-04', '09:00:00', NULL, 5, NULL, 'Lucas', '', 0)",
            "INSERT INTO MV_TRANSMISIONES VALUES ('R', 9, '2026-03-05', '09:00:00', 3, NULL, 'Marta', NULL, '', 0)",
            "INSERT INTO AUX_MV_APLICACION_TR VALUES (7, 100)",
            "INSERT INTO AUX_MV_APLICACION_TR VALUES (7, 101)",
            "INSERT INTO AUX_MV_APLICACION_TR VALUES (8, 100)",
            "INSERT INTO MV_APLICACION VALUES (100, 1.5, 7)",
            "INSERT INTO MV_APLICACION VALUES (101, 2.5, 7)",
            "INSERT INTO MV_APLICACION VALUES (102, 3.5, 8)",
        };
        for (const ClavesEsperadas& t : catalogoEsperado()) {
            std::vector<QString> claves(t.claves.begin(), t.claves.end());
            if (claves.empty()) claves.push_back(QStringLiteral("ID"));
            const int marcas[] = {7, 7, 7, 8, 0};
            for (int n = 1; n <= 5; ++n) {
                QStringList valores;
                for (const QString& k : claves) valores << valorColumna(k, n);
                valores << QStringLiteral("'r%1'").arg(n) << QString::number(marcas[n - 1]);
                s << QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QString::fromLatin1(t.tabla), valores.join(", "));
            }
        }
        return s;
    }

    void SetUp() override {
        // One transaction: a commit per row would make the fixture slow.
        base.exec(QStringList{"BEGIN"} + esquema() + filas() + QStringList{"COMMIT"});
        conectar();
    }
    QString parametros() const { return "@Server=sqlite;@DbName=" + base.path() + ";"; }

    // The session's connection becomes a spy; `abrir` opens it as start-up does.
    void conectar(bool abrir = true) {
        sesion.carpetaPrograma = carpeta.path();
        auto espia = std::make_unique<ConexionEspia>();
        cnn = espia.get();
        sesion.db().setConnection(std::move(espia));
        if (!abrir) return;
        QString conexion;
        ASSERT_EQ(IniciarSesion(sesion, parametros(), conexion, ado::adUseClient), ResultadoInicio::Conectado);
        cnn->sentencias.clear();
    }

    // Records of `tabla` that carry `transmision`.
    int marcados(const QString& tabla, int transmision) const {
        return base.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRANSMISION = %2").arg(tabla).arg(transmision)).toInt();
    }
    QString anulado(const QString& tipo, int numero) const {
        return base.scalar(
            QStringLiteral("SELECT ANULADO FROM MV_TRANSMISIONES WHERE Tipo = '%1' AND transmision = %2").arg(tipo).arg(numero));
    }
    // Progress updates shown, as "line1|line2|line3".
    QStringList progreso() const {
        QStringList p;
        for (const suite::Shown& s : ui.shown)
            if (s.kind == suite::Shown::ProgressUpdate) p << s.text + '|' + s.title + '|' + s.extra;
        return p;
    }
};

}  // namespace prueba
