#pragma once
// The connection's Errors collection: one entry per diagnostic record of the
// last failing provider call, kept until cleared or until the next failure.
#include <QString>
#include <vector>

namespace ado {

struct Error {
    QString SQLState;     // five-character SQLSTATE ("23000"), or the Jet-style state ("3024")
    long Number = 0;      // HRESULT-style number (hrIntegrity, hrNoSuchTable, ...)
    QString Description;
    long NativeError = 0; // engine's own code: 2627 duplicate key, 515 NOT NULL, 207 column, 208 table
    QString Source;
};

class Errors {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const Error& Item(int i) const { return items_.at(static_cast<size_t>(i)); }
    void Clear() { items_.clear(); }
    void Add(Error e) { items_.push_back(std::move(e)); }

private:
    std::vector<Error> items_;
};

}  // namespace ado
