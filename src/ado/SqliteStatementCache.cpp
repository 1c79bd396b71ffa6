#include "ado/SqliteStatementCache.h"

#include "ado/ErrorMapping.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteDialect.h"

#include <QVarLengthArray>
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
struct Markers {
    QStringList number, numericString, text;
    Markers() {
        for (qsizetype i = 0; i <= kMaxValues; ++i) {
            number << QString::number(kMarkerBase + i);
            numericString << u'\'' + number.last() + u'\'';
            text << QStringLiteral("'~p%1~'").arg(i);
        }
    }
};
const Markers& markers() {
    static const Markers m;
    return m;
}
const QString& numberMarker(qsizetype i) { return markers().number.at(i); }
const QString& numericStringMarker(qsizetype i) { return markers().numericString.at(i); }
const QString& textMarker(qsizetype i) { return markers().text.at(i); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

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
    if (!ok || n < kMarkerBase || n > kMarkerBase + kMaxValues) return false;
    index = n - kMarkerBase;
    return true;
}

// The rewrite turns a day-month-year text into ISO: any text that might be one
// (one or two digits, then a slash or a dash) is left to the plain way. ISO
// text, which starts with four digits, stays as it is and may be bound.
bool mayBeDate(QStringView content) {
    const QStringView t = content.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && digits < 3 && t[digits].isDigit()) ++digits;
    return (digits == 1 || digits == 2) && digits < t.size() && (t[digits] == u'/' || t[digits] == u'-');
}

bool readsAsNumber(QStringView content) {
    // Most keys are plain text: spare them the conversion.
    const QStringView t = content.trimmed();
    if (t.isEmpty()) return false;
    const char16_t c = t.front().unicode();
    if (!(isDigit(t.front()) || c == u'.' || c == u'+' || c == u'-' || c == u'i' || c == u'I' || c == u'n' || c == u'N'))
        return false;
    bool ok = false;
    static_cast<void>(t.toDouble(&ok));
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
    // One pass over the text that reads it as sql::tokenize does (the
    // rewrite reads the shape with it), without building a list of tokens:
    // this runs for every statement.
    const QChar* s = sqlServerText.constData();
    const qsizetype size = sqlServerText.size();
    StatementShape shape;
    shape.values.reserve(16);
    // The key is put together here and made a QString once.
    QVarLengthArray<QChar, 1024> key;
    bool first = true;
    qsizetype i = 0;
    qsizetype copied = 0;  // the text before this is in the key
    const auto literal = [&](const QString& marker, qsizetype end) {
        key.append(s + copied, i - copied);
        key.append(marker.constData(), marker.size());
        copied = end;
    };
    while (i < size) {
        const QChar c = s[i];
        const QChar next = i + 1 < size ? s[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c.isSpace()) {
            while (end < size && s[end].isSpace()) ++end;
        } else if (c == u'-' && next == u'-') {
            end = sqlServerText.indexOf(u'\n', i);
            if (end < 0) end = size;
        } else if (c == u'/' && next == u'*') {
            end = sqlServerText.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? size : end + 2;
        } else if (c == u'\'' || c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            bool closed = false;
            bool doubled = false;
            while (end < size) {
                if (s[end] == close) {
                    if (end + 1 < size && s[end + 1] == close) {
                        end += 2;
                        doubled = true;
                        continue;
                    }
                    ++end;
                    closed = true;
                    break;
                }
                ++end;
            }
            if (c == u'\'') {
                if (first || !closed) return std::nullopt;
                QString content(s + i + 1, end - i - 2);
                if (doubled) content.replace(QStringLiteral("''"), QStringLiteral("'"));
                if (mayBeDate(content)) return std::nullopt;
                literal(readsAsNumber(content) ? numericStringMarker(shape.values.size())
                                               : textMarker(shape.values.size()),
                        end);
                shape.values.append(content);
                if (shape.values.size() > kMaxValues) return std::nullopt;
                i = end;
                continue;
            }
            if (first) return std::nullopt;
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            if (first) return std::nullopt;
            while (end < size && (isDigit(s[end]) || s[end] == u'.')) ++end;
            if (end < size && (s[end] == u'e' || s[end] == u'E')) {
                qsizetype j = end + 1;
                if (j < size && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < size && isDigit(s[j])) {
                    end = j;
                    while (end < size && isDigit(s[end])) ++end;
                }
            }
            // Plain whole numbers, nearly all of them, read here; the rest as text.
            qlonglong whole = 0;
            bool plain = end - i <= 18;
            for (qsizetype k = i; plain && k < end; ++k) {
                plain = isDigit(s[k]);
                whole = whole * 10 + (s[k].unicode() - u'0');
            }
            std::optional<QVariant> value;
            if (plain)
                value = QVariant(whole);
            else
                value = numberValue(QString(s + i, end - i));
            if (!value) return std::nullopt;
            literal(numberMarker(shape.values.size()), end);
            shape.values.append(std::move(*value));
            if (shape.values.size() > kMaxValues) return std::nullopt;
            i = end;
            continue;
        } else if (c.isLetter() || c == u'_' || c == u'@' || c == u'#') {
            while (end < size && (s[end].isLetterOrNumber() || s[end] == u'_' || s[end] == u'@' || s[end] == u'#' ||
                                  s[end] == u'$'))
                ++end;
            const QStringView word(s + i, end - i);
            if (first && word.compare(u"UPDATE", Qt::CaseInsensitive) != 0 &&
                word.compare(u"DELETE", Qt::CaseInsensitive) != 0 && word.compare(u"INSERT", Qt::CaseInsensitive) != 0)
                return std::nullopt;
            // The numbers of TOP and CONVERT shape their rewrite.
            const char16_t w0 = word.front().unicode() | 0x20;  // lower case, for ASCII letters
            if ((word.size() == 3 && w0 == u't' && word.compare(u"TOP", Qt::CaseInsensitive) == 0) ||
                (word.size() == 7 && w0 == u'c' && word.compare(u"CONVERT", Qt::CaseInsensitive) == 0))
                return std::nullopt;
            first = false;
        } else {
            if (first || c == u'?') return std::nullopt;  // a statement that starts oddly, or a parameter of its own
        }
        i = end;
    }
    if (first) return std::nullopt;
    key.append(s + copied, size - copied);
    shape.key = QString(key.constData(), key.size());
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
