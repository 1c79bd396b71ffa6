// KvDbGrid: the design-time settings in the host's property store.
#include "grid/KvDbGrid.h"

#include <QHash>
#include <QSettings>
#include <limits>
#include <optional>

namespace {

// The host's store under its group, keys found without regard to case.
class Almacen {
public:
    // grupo_ records whether a group was begun, so the destructor ends exactly that one; an empty
    // group name works at the store's top level. claves_ is a snapshot mapping lower-case names to
    // the stored spelling, so leer("PageSize") finds a stored "pagesize".
    Almacen(QSettings& s, const QString& grupo) : s_(s), grupo_(!grupo.isEmpty()) {
        if (grupo_) s_.beginGroup(grupo);
        for (const QString& k : s_.childKeys()) claves_.insert(k.toLower(), k);
    }
    ~Almacen() {
        if (grupo_) s_.endGroup();
    }

    // Lookups use the snapshot from construction, so keys written later through this object are
    // not seen. restaurarAjustes only reads, so this does not affect it.
    std::optional<QVariant> leer(const QString& clave) const {
        const auto it = claves_.constFind(clave.toLower());
        if (it == claves_.constEnd()) return std::nullopt;
        return s_.value(*it);
    }
    void escribir(const QString& clave, const QVariant& valor) {
        // Every case variant is removed first, so the store ends up with the one spelling given
        // here. For example, an older "sql" key is replaced by "SQL".
        borrar(clave);
        s_.setValue(clave, valor);
    }
    void borrar(const QString& clave) {
        // This scans the current keys on each call rather than the snapshot, and removes every key
        // that differs from clave only in case.
        for (const QString& k : s_.childKeys())
            if (k.compare(clave, Qt::CaseInsensitive) == 0) s_.remove(k);
    }

private:
    QSettings& s_;
    bool grupo_;
    QHash<QString, QString> claves_;
};

std::optional<QString> comoTexto(const QVariant& v) {
    // A stored text containing commas can come back as a string list; joining it with commas
    // rebuilds the text.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    if (!v.canConvert<QString>()) return std::nullopt;
    return v.toString();
}

// A whole number within [minimo, maximo]; nullopt when the value is not one.
std::optional<long> comoEntero(const QVariant& v, long minimo, long maximo) {
    const std::optional<QString> t = comoTexto(v);
    if (!t) return std::nullopt;
    bool ok = false;
    // The value is trimmed, parsed as a 64-bit integer and then range-checked. " 500 " gives 500,
    // while "5.0" is rejected, and so is "40000" against a 16-bit range.
    const qlonglong n = t->trimmed().toLongLong(&ok);
    if (!ok || n < minimo || n > maximo) return std::nullopt;
    return static_cast<long>(n);
}

std::optional<bool> comoBooleano(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const std::optional<QString> t = comoTexto(v);
    if (!t) return std::nullopt;
    const QString s = t->trimmed().toLower();
    // The true spellings are "true", "-1" and "1"; the false spellings are "false" and "0", in any
    // case. Anything else, such as "yes", gives nullopt, so the key is skipped.
    if (s == QLatin1String("true") || s == QLatin1String("-1") || s == QLatin1String("1")) return true;
    if (s == QLatin1String("false") || s == QLatin1String("0")) return false;
    return std::nullopt;
}

constexpr long kMin16 = std::numeric_limits<short>::min();
constexpr long kMax16 = std::numeric_limits<short>::max();
constexpr long kMin32 = std::numeric_limits<int>::min();
constexpr long kMax32 = std::numeric_limits<int>::max();

}  // namespace

// A missing key yields its read default. A key that is present but cannot be converted yields
// nullopt, so the field keeps its current value. Find, Order, Columnas, OrderBy, OrdenSent and
// FormatDate go through their setters and raise change marks (Find and Order also move their menu
// markers); the other fields are assigned silently.
void KvDbGrid::restaurarAjustes(QSettings& almacen, const QString& grupo) {
    const Almacen a(almacen, grupo);
    // Each key with its read default; a value that cannot be converted is skipped.
    auto texto = [&](const char* clave, const QString& porDefecto) -> std::optional<QString> {
        const auto v = a.leer(QString::fromLatin1(clave));
        return v ? comoTexto(*v) : std::optional<QString>(porDefecto);
    };
    auto entero = [&](const char* clave, long porDefecto, long minimo, long maximo) -> std::optional<long> {
        const auto v = a.leer(QString::fromLatin1(clave));
        return v ? comoEntero(*v, minimo, maximo) : std::optional<long>(porDefecto);
    };
    auto booleano = [&](const char* clave, bool porDefecto) -> std::optional<bool> {
        const auto v = a.leer(QString::fromLatin1(clave));
        return v ? comoBooleano(*v) : std::optional<bool>(porDefecto);
    };

    if (auto v = texto("SQL", QString())) sql_ = *v;
    if (auto v = texto("PrimaryKey", QStringLiteral("ID"))) primaryKey_ = *v;
    // A stored Find outside 1..2 is skipped, leaving the current value and menu marker as they
    // are.
    if (auto v = entero("Find", 2, 1, 2)) setFind(static_cast<int>(*v));
    if (auto v = entero("Order", 1, 1, 2)) setOrder(static_cast<int>(*v));
    if (auto v = entero("AlignCommandBar", 2, kMin32, kMax32)) alignCommandBar_ = *v;
    if (auto v = entero("AlignFilterBar", 1, kMin32, kMax32)) alignFilterBar_ = *v;
    if (auto v = entero("PageSize", 5, kMin32, kMax32)) pageSize_ = *v;
    // A store without this key gives true.
    if (auto v = booleano("AnchoColFijo", true)) anchoColFijo_ = *v;
    if (auto v = texto("CamposSel", QString())) camposSel_ = *v;
    if (auto v = texto("Campos", QString())) campos_ = *v;
    if (auto v = texto("OrdinalSel", QString())) ordinalSel_ = *v;
    if (auto v = booleano("Columnas", false)) setColumnas(*v);
    if (auto v = booleano("OcultarOrdenar", false)) ocultarOrdenar_ = *v;
    if (auto v = texto("OrderBy", QString())) setOrderBy(*v);
    // Only values within the 16-bit range are accepted; a stored 40000 is skipped.
    if (auto v = entero("OrdenSent", 0, kMin16, kMax16)) setOrdenSent(static_cast<int>(*v));
    if (auto v = entero("FormatDate", 103, kMin16, kMax16)) setFormatDate(static_cast<int>(*v));
    // Sent once at the end because the two bar alignments were assigned without their setters.
    emit barrasCambiadas();
}

void KvDbGrid::guardarAjustes(QSettings& almacen, const QString& grupo) const {
    Almacen a(almacen, grupo);
    // Only these four have write defaults: a default value is not stored.
    auto conDefecto = [&](const char* clave, long valor, long porDefecto, bool corto) {
        const QString k = QString::fromLatin1(clave);
        if (valor == porDefecto)
            a.borrar(k);
        else
            a.escribir(k, corto ? QVariant(static_cast<int>(static_cast<short>(valor))) : QVariant(static_cast<int>(valor)));
    };
    a.escribir(QStringLiteral("SQL"), sql_);
    a.escribir(QStringLiteral("PrimaryKey"), primaryKey_);
    conDefecto("Find", find_, 2, true);
    conDefecto("Order", order_, 1, true);
    conDefecto("AlignCommandBar", alignCommandBar_, 2, false);
    conDefecto("AlignFilterBar", alignFilterBar_, 1, false);
    // PageSize is always written, so a stored size of 5 stays in the store as well.
    a.escribir(QStringLiteral("PageSize"), static_cast<int>(pageSize_));
    a.escribir(QStringLiteral("AnchoColFijo"), anchoColFijo_);
    a.escribir(QStringLiteral("CamposSel"), camposSel_);
    a.escribir(QStringLiteral("Campos"), campos_);
    a.escribir(QStringLiteral("OrdinalSel"), ordinalSel_);
    a.escribir(QStringLiteral("Columnas"), columnas_);
    a.escribir(QStringLiteral("OcultarOrdenar"), ocultarOrdenar_);
    a.escribir(QStringLiteral("OrderBy"), orderBy_);
    // The value is narrowed to 16 bits, so 70000 is stored as 4464 (70000 − 65536).
    a.escribir(QStringLiteral("OrdenSent"), static_cast<int>(static_cast<short>(ordenSent_)));
    a.escribir(QStringLiteral("FormatDate"), static_cast<int>(static_cast<short>(formatDate_)));
}
