#pragma once
// The retry / ignore / leave convention of the suite's error handlers, once.
// A routine lists its steps; on a failing step the handler is asked for an
// answer: 4 repeats the step, 5 goes on with the next, anything else leaves.
#include "ado/AdoError.h"

#include <functional>
#include <initializer_list>

namespace suite {

using Step = std::function<void()>;
using ErrorHandler = std::function<int(const ado::AdoError&)>;

// Returns true when every step ran (ignored ones included), false when left.
bool runSteps(std::initializer_list<Step> steps, const ErrorHandler& onError);

// Converts non-ADO exceptions (std::exception) into AdoError so handlers see one type.
ado::AdoError asAdoError(const std::exception& e);

}  // namespace suite
