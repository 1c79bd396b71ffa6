/*
 * Tests runSteps, which runs a list of callables in order and, when one throws, passes the
 * exception as an ado::AdoError to a handler whose answer decides what happens next. Answer 4
 * reruns the failing step, 5 skips to the next step, and any other value stops the run with false.
 * asAdoError does the conversion: AdoErrors keep their number, description and source, while
 * std::bad_alloc and other standard exceptions get fixed numbers, with what() kept as the
 * description.
 */
#include "suitelib/Steps.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace suite;

namespace {

// Three steps; the second fails `failures` times before it succeeds.
struct StepRun {
    // One run counter per step, indexed in step order.
    std::vector<int> runs = {0, 0, 0};
    std::vector<long> errorsSeen;
    bool result = false;
};

// `answers` is taken by value because the handler pops it as it goes. `left` counts how many more
// times the second step must fail.
StepRun runWith(int failures, std::deque<int> answers) {
    StepRun r;
    int left = failures;
    r.result = runSteps({[&] { ++r.runs[0]; },
                         [&] {
                             ++r.runs[1];
                             if (left > 0) {
                                 --left;
                                 throw ado::AdoError(3265, QStringLiteral("Item cannot be found in the collection."));
                             }
                         },
                         [&] { ++r.runs[2]; }},
                        [&](const ado::AdoError& e) {
                            r.errorsSeen.push_back(e.Number());
                            // When the scripted answers run out, the handler answers 3, which
                            // stops the run, so a step that keeps failing cannot loop forever.
                            const int a = answers.empty() ? 3 : answers.front();
                            if (!answers.empty())
                                answers.pop_front();
                            return a;
                        });
    return r;
}

}  // namespace

// Trace for "retry then ignore": step 2 fails, the answer 4 reruns it, it fails again, the answer
// 5 moves on, and step 3 runs, giving {1,2,1} and true. In "retry then abort", the answer 3 after
// the rerun leaves step 3 unrun and returns false.
TEST(RunSteps, RetryRepeatsIgnoreContinuesAnythingElseLeaves) {
    struct Case {
        const char* name;
        int failures;
        std::deque<int> answers;
        std::vector<int> runs;
        bool result;
    } cases[] = {
        {"no failure", 0, {}, {1, 1, 1}, true},
        {"retry then success", 1, {4}, {1, 2, 1}, true},
        {"retry twice then success", 2, {4, 4}, {1, 3, 1}, true},
        {"ignore goes on", 1, {5}, {1, 1, 1}, true},
        {"retry then ignore", 5, {4, 5}, {1, 2, 1}, true},
        {"abort leaves", 1, {3}, {1, 1, 0}, false},
        {"cancel leaves", 1, {2}, {1, 1, 0}, false},
        {"ok leaves", 1, {1}, {1, 1, 0}, false},
        {"zero leaves", 1, {0}, {1, 1, 0}, false},
        {"retry then abort", 3, {4, 3}, {1, 2, 0}, false},
    };
    for (const Case& c : cases) {
        const StepRun r = runWith(c.failures, c.answers);
        EXPECT_EQ(r.runs, c.runs) << c.name;
        EXPECT_EQ(r.result, c.result) << c.name;
        // Every error the handler saw must be the 3265 thrown by the second step.
        for (long n : r.errorsSeen)
            EXPECT_EQ(n, 3265) << c.name;
    }
}

TEST(RunSteps, OtherExceptionsReachTheHandlerAsAdoErrors) {
    long number = 0;
    QString description;
    // A std::runtime_error arrives numbered ado::errInvalidCall with what() as its description.
    // Answering 5 skips the failing step, so the run still reports true.
    const bool ok = runSteps({[] { throw std::runtime_error("disco lleno"); }},
                             [&](const ado::AdoError& e) {
                                 number = e.Number();
                                 description = e.Description();
                                 return 5;
                             });
    EXPECT_TRUE(ok);
    EXPECT_EQ(number, ado::errInvalidCall);
    EXPECT_EQ(description, QStringLiteral("disco lleno"));
}

TEST(AsAdoError, KeepsAdoErrorsAndNumbersTheRest) {
    const ado::AdoError original(ado::hrIntegrity, QStringLiteral("duplicada"), QStringLiteral("Microsoft OLE DB"));
    const ado::AdoError same = asAdoError(original);
    EXPECT_EQ(same.Number(), ado::hrIntegrity);
    EXPECT_EQ(same.Description(), QStringLiteral("duplicada"));
    EXPECT_EQ(same.Source(), QStringLiteral("Microsoft OLE DB"));

    // std::bad_alloc is numbered 7, and other standard exceptions such as out_of_range are
    // numbered 5.
    EXPECT_EQ(asAdoError(std::bad_alloc()).Number(), 7);
    const ado::AdoError other = asAdoError(std::out_of_range("fuera de rango"));
    EXPECT_EQ(other.Number(), 5);
    EXPECT_EQ(other.Description(), QStringLiteral("fuera de rango"));
}
