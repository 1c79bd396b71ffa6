#pragma once
// An ADO-shaped recordset. Rows are fetched whole when it opens (the program
// always uses client-side cursors), so counts and positions are known, it can
// move back, and no engine statement stays alive after Open returns.
#include "ado/Field.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace ado {

class Connection;

enum CursorType : long { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType : long { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectState : long { adStateClosed = 0, adStateOpen = 1 };
enum PositionEnum : long { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

class Recordset {
public:
    Recordset() = default;

    // Runs `source` on `cnn` (rewritten for the engine) and fetches its rows.
    // Throws AdoError 3705 when already open; provider failures fill
    // cnn->Errors() and throw AdoError with the provider's number.
    void Open(const QString& source, Connection* cnn, long cursorType = adOpenUnspecified,
              long lockType = adLockUnspecified, long options = -1);
    void Close();  // throws 3704 when not open

    long State() const { return open_ ? adStateOpen : adStateClosed; }
    bool Eof() const;
    bool Bof() const;
    long RecordCount() const;       // -1 when closed
    // 1-based; adPosBOF / adPosEOF outside the rows, adPosUnknown when there are none.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long position);  // throws 3001 outside 1..RecordCount
    void MoveFirst();  // on no rows: stays at BOF and EOF, no error
    void MoveNext();   // throws 3021 at EOF
    void MovePrevious();  // throws 3021 at BOF
    void MoveLast();

    long CursorType() const { return cursorType_; }
    long LockType() const { return lockType_; }
    void SetCursorType(long t) { cursorType_ = t; }
    void SetLockType(long t) { lockType_ = t; }
    const QString& Source() const { return source_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // Field of the current row. By position (0-based) or by name, case-insensitive;
    // a missing name throws 3265, no current row throws 3021.
    Field Fields(int index) const;
    Field Fields(const QString& name) const;
    const FieldInfo& FieldInfoAt(int index) const;  // no current row needed

    // Used by Connection to hand over a fetched result.
    void Assign(const QString& source, std::vector<FieldInfo> fields, std::vector<std::vector<QVariant>> rows,
                long cursorType, long lockType);

private:
    int indexOf(const QString& name) const;
    void requireOpen() const;

    bool open_ = false;
    QString source_;
    long cursorType_ = adOpenForwardOnly;
    long lockType_ = adLockReadOnly;
    std::vector<FieldInfo> fields_;
    std::vector<std::vector<QVariant>> rows_;
    long pos_ = 0;  // 0-based index into rows_; -1 BOF, rows_.size() EOF
};

}  // namespace ado
