#include "suitelib/Steps.h"

#include <new>

namespace suite {

ado::AdoError asAdoError(const std::exception& e) {
    if (const auto* ado = dynamic_cast<const ado::AdoError*>(&e))
        return *ado;
    // The numbers the suite's runtime gives these failures: 7 out of memory,
    // 5 invalid procedure call for any other failure of our own code.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return ado::AdoError(7, QStringLiteral("Memoria insuficiente"), QStringLiteral("Cendral"));
    return ado::AdoError(ado::errInvalidCall, QString::fromLocal8Bit(e.what()), QStringLiteral("Cendral"));
}

bool runSteps(std::initializer_list<Step> steps, const ErrorHandler& onError) {
    for (const Step& step : steps) {
        for (;;) {
            int answer = 0;
            try {
                step();
                break;
            } catch (const ado::AdoError& e) {
                answer = onError(e);
            } catch (const std::exception& e) {
                answer = onError(asAdoError(e));
            }
            if (answer == 4)
                continue;  // the same step again
            if (answer == 5)
                break;  // on with the next step
            return false;
        }
    }
    return true;
}

}  // namespace suite
