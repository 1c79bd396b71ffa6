// What only a PostgreSQL server shows: its own statements rewritten, names
// spelt as created, text compared without regard to case, locks held by
// another session.
#include "AdoFixture.h"

#include "ado/AdoError.h"
#include "support/QtPrinters.h"

namespace adotest {
namespace {

TEST_P(BothDrivers, ServerIsThere) {
    EXPECT_EQ(cnn.engine(), ado::Engine::Postgres);
}

}  // namespace
}  // namespace adotest
