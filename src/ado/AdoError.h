#pragma once
// The one run-time error type of the program: what a failing ADO call, or any
// routine that mirrors the suite's run-time errors, throws. Handlers read its
// number, description and source exactly as the suite's handlers read Err.
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace ado {

// Run-time error numbers the suite tests for.
enum ErrorNumber : long {
    errInvalidCall = 5,              // invalid procedure call (a text cut with a negative length)
    errTypeMismatch = 13,
    errInvalidUseOfNull = 94,
    errItemNotFound = 3265,          // no field of that name in the collection
    errObjectClosed = 3704,          // operation not allowed when the object is closed
    errObjectOpen = 3705,            // operation not allowed when the object is open
    errNoCurrentRecord = 3021,       // BOF or EOF is true
    errConversion = 3421,            // value of the wrong type for the operation
    errArguments = 3001,             // arguments of the wrong type, out of range or in conflict
    errProviderNotFound = 3706,      // the connection string names no provider we can reach
    errNotCapable = 3251,            // the object or provider cannot do the requested operation
};

// HRESULT-style numbers of provider failures, negative as ADO reports them in Err.Number.
constexpr long hrUnspecified = static_cast<long>(static_cast<std::int32_t>(0x80004005u));     // E_FAIL, anything else
constexpr long hrIntegrity = static_cast<long>(static_cast<std::int32_t>(0x80040E2Fu));       // integrity violation (duplicate key, NOT NULL)
constexpr long hrNoSuchTable = static_cast<long>(static_cast<std::int32_t>(0x80040E37u));     // table does not exist
constexpr long hrCommandText = static_cast<long>(static_cast<std::int32_t>(0x80040E14u));     // error in the command text
constexpr long hrNoTransaction = static_cast<long>(static_cast<std::int32_t>(0x8004D00Eu));   // commit or rollback without a transaction
constexpr long hrTransactionExists = static_cast<long>(static_cast<std::int32_t>(0x8004D013u)); // a second BeginTrans on the same connection
constexpr long hrTimeout = static_cast<long>(static_cast<std::int32_t>(0x80040E31u));         // the command time-out expired

class AdoError : public std::runtime_error {
public:
    AdoError(long number, QString description, QString source = QStringLiteral("ADODB"))
        : std::runtime_error(description.toStdString()), number_(number),
          description_(std::move(description)), source_(std::move(source)) {}

    long Number() const { return number_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }

private:
    long number_;
    QString description_;
    QString source_;
};

}  // namespace ado
