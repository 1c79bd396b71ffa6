#include "ado/SqliteStatementCache.h"

#include "ado/ErrorMapping.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteDialect.h"

#include <sqlite3.h>

namespace ado::detail {

namespace {

using sql::Kind;

// Beyond this many literals a statement is seldom repeated (a long INSERT):
// not worth a place in the cache.
constexpr qsizetype kMaxValues = 200;

// Markers far from anything the rewrite writes itself. A number stays a
// number; a string stays a string of the same class for the rewrite: text,
// or text that reads as a number (which "+" keeps as an addition).
constexpr qlonglong kMarkerBase = 900000000000LL;
QString numberMarker(qsizetype i) { return QString::number(kMarkerBase + i); }
QString numericStringMarker(qsizetype i) { return u'\'' + numberMarker(i) + u'\''; }
QString textMarker(qsizetype i) { return QStringLiteral("'~p%1~'").arg(i); }

bool isMarker(const QString& text, qsizetype& index) {
    QStringView digits(text);
    if (digits.startsWith(u"'~p") && digits.endsWith(u"~'")) {
        bool ok = false;
        index = digits.mid(3, digits.size() - 5).toLongLong(&ok);
        return ok;
    }
    if (digits.startsWith(u'\'') && digits.endsWith(u'\'') && digits.size() > 2) digits = digits.mid(1, digits.size() - 2);
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    if (!ok || n < kMarkerBase || n >= kMarkerBase + kMaxValues) return false;
    index = n - kMarkerBase;
    return true;
}

// The rewrite turns a day-month-year text into ISO: any text that might be one
// (a digit first, then a slash or a dash somewhere) is left to the plain way.
bool mayBeDate(const QString& content) {
    const QString t = content.trimmed();
    return !t.isEmpty() && t.front().isDigit() && (t.contains(u'/') || t.contains(u'-'));
}

bool readsAsNumber(const QString& content) {
    bool ok = false;
    content.trimmed().toDouble(&ok);
    return ok;
}

std::optional<QVariant> numberValue(const QString& text) {
    bool ok = false;
    if (text.contains(u'.') || text.contains(u'e') || text.contains(u'E')) {
        const double d = text.toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    const qlonglong n = text.toLongLong(&ok);  // beyond 64 bits SQLite reads a real: left to it
    return ok ? std::optional<QVariant>(n) : std::nullopt;
}

bool isBlank(const char* tail) {
    for (; tail && *tail; ++tail)
        if (!QChar::isSpace(static_cast<unsigned char>(*tail))) return false;
    return true;
}

}  // namespace

std::optional<StatementShape> dmlShape(const QString& sqlServerText) {
    const QList<sql::Token> tokens = sql::tokenize(sqlServerText);
    StatementShape shape;
    shape.key.reserve(sqlServerText.size() + 32);
    bool first = true;
    for (const sql::Token& t : tokens) {
        switch (t.kind) {
        case Kind::Space:
        case Kind::Comment:
            shape.key += t.text;
            continue;
        case Kind::Word:
            if (first && t.text.compare(u"UPDATE", Qt::CaseInsensitive) != 0 &&
                t.text.compare(u"DELETE", Qt::CaseInsensitive) != 0 &&
                t.text.compare(u"INSERT", Qt::CaseInsensitive) != 0)
                return std::nullopt;
            // The numbers of TOP and CONVERT shape their rewrite.
            if (t.text.compare(u"TOP", Qt::CaseInsensitive) == 0 || t.text.compare(u"CONVERT", Qt::CaseInsensitive) == 0)
                return std::nullopt;
            shape.key += t.text;
            break;
        case Kind::String: {
            if (first) return std::nullopt;
            const QString content = sql::stringContent(t.text);
            if (sql::stringLiteral(content) != t.text || mayBeDate(content)) return std::nullopt;  // unclosed, or a date
            shape.key += readsAsNumber(content) ? numericStringMarker(shape.values.size()) : textMarker(shape.values.size());
            shape.values.append(content);
            break;
        }
        case Kind::Number: {
            if (first) return std::nullopt;
            const auto value = numberValue(t.text);
            if (!value) return std::nullopt;
            shape.key += numberMarker(shape.values.size());
            shape.values.append(*value);
            break;
        }
        case Kind::Name:
        case Kind::Punct:
            if (first) return std::nullopt;
            if (t.kind == Kind::Punct && t.text == u"?") return std::nullopt;  // a parameter of its own
            shape.key += t.text;
            break;
        }
        first = false;
        if (shape.values.size() > kMaxValues) return std::nullopt;
    }
    if (first) return std::nullopt;
    return shape;
}

QString sqliteTextOfShape(const QString& key) {
    const QString rewritten = toSqliteDialect(key);
    QString out;
    out.reserve(rewritten.size());
    for (const sql::Token& t : sql::tokenize(rewritten)) {
        qsizetype index = 0;
        if ((t.kind == Kind::String || t.kind == Kind::Number) && isMarker(t.text, index))
            out += u'?' + QString::number(index + 1);
        else
            out += t.text;
    }
    return out;
}

void SqliteStatementCache::clear() {
    for (Entry& e : lru_) sqlite3_finalize(e.stmt);
    lru_.clear();
    byKey_.clear();
    db_ = nullptr;
}

void SqliteStatementCache::drop(const QString& key) {
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return;
    sqlite3_finalize((*it)->stmt);
    lru_.erase(*it);
    byKey_.erase(it);
}

sqlite3_stmt* SqliteStatementCache::statementFor(sqlite3* db, const QString& key) {
    if (db != db_) {
        clear();
        db_ = db;
    }
    if (const auto it = byKey_.constFind(key); it != byKey_.cend()) {
        lru_.splice(lru_.begin(), lru_, *it);
        return lru_.front().stmt;
    }
    const QByteArray text = sqliteTextOfShape(key).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Whatever fails to prepare, or returns rows, goes the plain way, which
    // reports its failure as it always has.
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, &tail) != SQLITE_OK || !stmt ||
        !isBlank(tail) || sqlite3_column_count(stmt) != 0) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    lru_.push_front(Entry{key, stmt});
    byKey_.insert(key, lru_.begin());
    while (static_cast<int>(lru_.size()) > capacity_) {
        sqlite3_finalize(lru_.back().stmt);
        byKey_.remove(lru_.back().key);
        lru_.pop_back();
    }
    return stmt;
}

SqliteStatementCache::Outcome SqliteStatementCache::run(sqlite3* db, const QString& sqlServerText, long& affected,
                                                         std::vector<Error>& errors) {
    if (!db || capacity_ <= 0) return Outcome::NotTaken;
    const std::optional<StatementShape> shape = dmlShape(sqlServerText);
    if (!shape) return Outcome::NotTaken;
    sqlite3_stmt* stmt = statementFor(db, shape->key);
    if (!stmt) return Outcome::NotTaken;

    const int parameters = sqlite3_bind_parameter_count(stmt);
    for (int i = 0; i < parameters && i < shape->values.size(); ++i) {
        const QVariant& v = shape->values[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        } else {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        }
    }

    const long long changesBefore = sqlite3_total_changes64(db);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        // sqlite3_changes keeps the count of the last DML statement when this one changed nothing
        affected = sqlite3_total_changes64(db) != changesBefore ? sqlite3_changes(db) : 0;
        return Outcome::Done;
    }

    // The failure as Qt's SQLite driver reports it: after a reset for a
    // generic error or a constraint (the reset names it), before one otherwise.
    int code = rc;
    QString message;
    if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT) {
        code = sqlite3_reset(stmt);
        message = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    if (message.isEmpty() || message == u"not an error") message = QStringLiteral("Unable to fetch row");
    errors = {sqliteError(message, code, sourceOf(Engine::Sqlite))};
    drop(shape->key);
    return Outcome::Failed;
}

}  // namespace ado::detail
