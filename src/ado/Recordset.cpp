/*
 * Keeps a fetched result in memory and walks it with a cursor position, raising ADO's errors for
 * calls made in the wrong state. Open checks its own state and hands the work to the connection,
 * which returns the fields and rows through Assign; Close drops them. pos_ runs from -1 (BOF) to
 * the row count (EOF), so an empty result is at BOF and EOF at once.
 */
#include "ado/Recordset.h"

#include "ado/AdoError.h"
#include "ado/Connection.h"

namespace ado {

namespace {

const QString kOpenText = QStringLiteral("Operation is not allowed when the object is open.");
const QString kClosedText = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kNoCurrentText = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
const QString kNotFoundText = QStringLiteral("Item cannot be found in the collection.");
const QString kArgumentsText = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

}  // namespace

// The options argument is ignored; source_ is set before the connection runs, so it is kept even
// when the connection throws.
void Recordset::Open(const QString& source, Connection* cnn, long cursorType, long lockType, long) {
    if (open_) throw AdoError(errObjectOpen, kOpenText);
    if (!cnn) throw AdoError(errArguments, kArgumentsText);
    source_ = source;
    cnn->OpenRecordset(*this, source, cursorType, lockType);
}

void Recordset::Close() {
    requireOpen();
    open_ = false;
    fields_.clear();
    rows_.clear();
    pos_ = 0;
}

void Recordset::requireOpen() const {
    if (!open_) throw AdoError(errObjectClosed, kClosedText);
}

bool Recordset::Eof() const {
    requireOpen();
    // With 3 rows, MoveNext from the third row leaves pos_ at 3, which is EOF.
    return pos_ >= static_cast<long>(rows_.size());
}

bool Recordset::Bof() const {
    requireOpen();
    // pos_ drops below zero only through MovePrevious from the first row.
    return pos_ < 0 || rows_.empty();
}

long Recordset::RecordCount() const {
    return open_ ? static_cast<long>(rows_.size()) : -1;
}

long Recordset::AbsolutePosition() const {
    requireOpen();
    if (rows_.empty()) return adPosUnknown;
    if (pos_ < 0) return adPosBOF;
    if (pos_ >= static_cast<long>(rows_.size())) return adPosEOF;
    return pos_ + 1;
}

void Recordset::SetAbsolutePosition(long position) {
    requireOpen();
    // With 5 rows, position 3 sets pos_ to 2; 0 or 6 throws.
    if (position < 1 || position > static_cast<long>(rows_.size())) throw AdoError(errArguments, kArgumentsText);
    pos_ = position - 1;
}

void Recordset::MoveFirst() {
    requireOpen();
    pos_ = 0;
}

void Recordset::MoveNext() {
    if (Eof()) throw AdoError(errNoCurrentRecord, kNoCurrentText);
    ++pos_;
}

void Recordset::MovePrevious() {
    if (Bof()) throw AdoError(errNoCurrentRecord, kNoCurrentText);
    --pos_;
}

void Recordset::MoveLast() {
    requireOpen();
    // On no rows pos_ stays 0, which Eof and Bof both report as true.
    pos_ = rows_.empty() ? 0 : static_cast<long>(rows_.size()) - 1;
}

Field Recordset::Fields(int index) const {
    const FieldInfo& info = FieldInfoAt(index);
    // A bad index throws item-not-found from FieldInfoAt before the current-row check is reached.
    if (Bof() || Eof()) throw AdoError(errNoCurrentRecord, kNoCurrentText);
    // The Field is built from addresses inside fields_ and rows_, which Close and Assign replace.
    return Field(&info, &rows_[static_cast<size_t>(pos_)][static_cast<size_t>(index)]);
}

Field Recordset::Fields(const QString& name) const {
    requireOpen();
    const int index = indexOf(name);
    if (index < 0) throw AdoError(errItemNotFound, kNotFoundText);
    return Fields(index);
}

const FieldInfo& Recordset::FieldInfoAt(int index) const {
    requireOpen();
    if (index < 0 || index >= FieldCount()) throw AdoError(errItemNotFound, kNotFoundText);
    return fields_[static_cast<size_t>(index)];
}

int Recordset::indexOf(const QString& name) const {
    // The first match wins when two field names differ only in case.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

void Recordset::Assign(const QString& source, std::vector<FieldInfo> fields, std::vector<std::vector<QVariant>> rows,
                       long cursorType, long lockType) {
    source_ = source;
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    cursorType_ = cursorType;
    lockType_ = lockType;
    // A new result starts on its first row, or at BOF and EOF when it is empty.
    pos_ = 0;
    open_ = true;
}

}  // namespace ado
