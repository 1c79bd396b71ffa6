// The error dialog of the class and its log line.
#include "DbPrueba.h"

#include <QDir>
#include <QFile>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a log that was never
// written compares as empty instead of failing the read.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Fixture for TratamientoErrores: the log goes to the temporary folder set by DbPrueba, and the
// clock is pinned.
class Tratamiento : public DbPrueba {
protected:
    // The clock is fixed so the timestamp that opens each log line is the same in every test and
    // lines can be compared byte for byte.
    Tratamiento() { db.clock = [] { return QDateTime(QDate(2026, 12, 8), QTime(10, 5, 0)); }; }
    // Default log name inside carpetaPrograma, which the DbPrueba constructor pointed at the
    // temporary folder.
    QString log() const { return carpeta.filePath("KVERR.LOG"); }
};

// The routine name given as third argument appears after "Rutina: - " in the log line and after "
// - " in the title. The answer scripted in `ui` is what TratamientoErrores returns, and its word
// closes the line with CRLF.
TEST_F(Tratamiento, LaLineaDelEjemploByteAByte) {
    // Answers are handed out one per message box, in order.
    ui.messageAnswers = {suite::vbRetry};
    const ado::AdoError e(3265, "Item cannot be found in the collection.", "ADODB.Fields");
    EXPECT_EQ(db.TratamientoErrores(e, std::nullopt, QString("VerificaCampos")), suite::vbRetry);
    EXPECT_EQ(leer(log()), QByteArray("12-08-2026 10:05:00 Rutina: - VerificaCampos Mensaje Ha ocurrido el Siguiente "
                                      "Error (3265) Item cannot be found in the collection. Respondi\xf3 : Reintentar\r\n"));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "Ha ocurrido el Siguiente Error (3265) Item cannot be found in the collection.");
    EXPECT_EQ(ui.messages()[0].title, "ADODB.Fields - VerificaCampos Aviso al operador!!! ");
    EXPECT_EQ(ui.messages()[0].style, 18);
}

// Every call appends a line to the same log and none truncates it. The description's surrounding
// spaces are trimmed. With no routine the line reads "Rutina:  Mensaje" with two spaces, and the
// OK answer has an empty word.
TEST_F(Tratamiento, CadaRespuestaConSuPalabraYSeAgregaSinBorrar) {
    struct Caso {
        int estilo, respuesta;
        QByteArray palabra;
    };
    const Caso casos[] = {
        {suite::vbAbortRetryIgnore, suite::vbAbort, "Abortar"},  {suite::vbAbortRetryIgnore, suite::vbIgnore, "Ignorar"},
        {suite::vbOKCancel, suite::vbCancel, "Cancelar"},        {suite::vbYesNo, suite::vbYes, "S\xed"},
        {suite::vbYesNo, suite::vbNo, "No"},                     {suite::vbOKOnly, suite::vbOK, ""},
    };
    for (const Caso& c : casos) {
        ui.messageAnswers = {c.respuesta};
        // The style is passed explicitly here and reaches the message box unchanged. Without a
        // routine, the title is the source followed by the fixed notice, with no " - " part.
        EXPECT_EQ(db.TratamientoErrores(ado::AdoError(-2147217865, "  Tabla no encontrada  ", "Proveedor"), c.estilo),
                  c.respuesta);
        EXPECT_EQ(ui.messages().back().style, c.estilo);
        EXPECT_EQ(ui.messages().back().title, "Proveedor Aviso al operador!!! ");
    }
    // Six lines each ending in "\r\n" split on '\n' into seven pieces: six lines that keep their
    // '\r' and an empty tail.
    const QList<QByteArray> lineas = leer(log()).split('\n');
    ASSERT_EQ(lineas.size(), 7);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lineas[int(i)], "12-08-2026 10:05:00 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147217865) "
                                  "Tabla no encontrada Respondi\xf3 : " + casos[i].palabra + "\r");
    }
}

// Error number 0 counts as no error: it returns 0, shows nothing and does not even create the log
// file.
TEST_F(Tratamiento, SinErrorNoMuestraNiAnota) {
    EXPECT_EQ(db.TratamientoErrores(ado::AdoError(0, "")), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(QFile::exists(log()));
}

TEST_F(Tratamiento, RutaDelLog) {
    // A folder given with its separator gets no second one.
    db.carpetaPrograma = carpeta.path() + "/";
    // With a trailing separator the log still lands at the plain folder path plus KVERR.LOG.
    db.TratamientoErrores(ado::AdoError(5, "x"));
    EXPECT_TRUE(QFile::exists(log()));

    // ArchivoErrores names another file.
    db.SetArchivoErrores(carpeta.filePath("otro.log"));
    // The getter returns what SetArchivoErrores stored, and later errors are appended there
    // instead of to KVERR.LOG.
    EXPECT_EQ(db.ArchivoErrores().toString(), carpeta.filePath("otro.log"));
    db.TratamientoErrores(ado::AdoError(5, "x"));
    EXPECT_TRUE(leer(carpeta.filePath("otro.log")).contains("(5) x"));

    // A log that cannot be written: the answer still comes back.
    db.gLogErr = carpeta.filePath("no/existe/KVERR.LOG");
    ui.messageAnswers = {suite::vbIgnore};
    // The folder does not exist, so the write fails. The message box is still shown and its answer
    // returned, and no exception escapes.
    EXPECT_EQ(db.TratamientoErrores(ado::AdoError(5, "x")), suite::vbIgnore);
    EXPECT_FALSE(QFile::exists(db.gLogErr));
}

// Key values inside a connection string quoted in the description are masked in both the dialog
// text and the log line.
TEST_F(Tratamiento, NingunaContrasenaLlegaAlMensajeNiAlLog) {
    db.TratamientoErrores(ado::AdoError(-2147467259, "Login failed: PROVIDER=SQLOLEDB;Server=S;UId=sa;Pwd=Secreta1;"
                                                     " Jet OLEDB:Database Password=Otra2;"));
    EXPECT_FALSE(ui.messages()[0].text.contains("Secreta1"));
    EXPECT_FALSE(ui.messages()[0].text.contains("Otra2"));
    const QByteArray linea = leer(log());
    EXPECT_FALSE(linea.contains("Secreta1"));
    EXPECT_FALSE(linea.contains("Otra2"));
    // The key and its separator stay; only the value is replaced by four asterisks.
    EXPECT_TRUE(linea.contains("Pwd=****;"));
}

// Only values after a password key and '=' are masked, up to ';' or the end. Case and spaces
// around '=' do not matter, and an empty value stays empty. A word that merely starts like a key,
// with no '=', is left alone.
TEST(OcultarPassword, SoloLosValoresDeClave) {
    const std::pair<QString, QString> casos[] = {
        {"UId=sa;Pwd=x1;", "UId=sa;Pwd=****;"},
        {"UId=sa;Pwd=;", "UId=sa;Pwd=;"},
        {"User Id=a;Password=b c;Data Source=x", "User Id=a;Password=****;Data Source=x"},
        {"PWD = abc", "PWD = ****"},
        {"Jet OLEDB:Database Password=z;", "Jet OLEDB:Database Password=****;"},
        {"Passwords are fine", "Passwords are fine"},
    };
    for (const auto& [entrada, salida] : casos) EXPECT_EQ(DB_Dll::ocultarPassword(entrada), salida);
}
