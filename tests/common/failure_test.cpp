/*
 * Tests the three failure styles: eachStep runs a list of callables and lets a throw end only its
 * own step, untilFailure runs one callable and returns its first failure or nothing, and
 * trapWithMessage returns true on success and false on failure, reporting the failure as a
 * message. setMessageSink redirects shown messages into a vector, so no dialog appears; the sink
 * is shared state, so each test that sets it resets it to nullptr at the end.
 */
#include "common/failure.h"
#include "common/message_box.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Throws ProgramError carrying the number and the text "step failed", which the trap test later
// expects as the shown message.
[[noreturn]] void fail(int number) {
    throw ProgramError(number, "step failed");
}
} // namespace

TEST(FailureStyles, EachStepSkipsOnlyTheFailingStep) {
    std::vector<int> ran;
    eachStep({[&] { ran.push_back(1); }, [&] { fail(5); }, [&] { ran.push_back(3); }});
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(FailureStyles, UntilFailureStopsAtTheFirstFailure) {
    std::vector<int> ran;
    auto failure = untilFailure([&] {
        ran.push_back(1);
        // The throw skips pushing 2, so only 1 is recorded.
        fail(53);
        ran.push_back(2);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Number(), 53);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_FALSE(untilFailure([] {}).has_value());
}

// Every kind of exception, under each of the three styles: ours, standard
// ones and values that are not exceptions at all end only the work they broke.
TEST(FailureStyles, EveryKindOfExceptionIsMapped) {
    // A plain type thrown by value, to cover throws outside std::exception.
    struct NotAnException {};
    // Each case pairs a thrown kind with its expected number: out_of_range from vector::at gives
    // SubscriptOutOfRange, bad_alloc gives 7, other standard exceptions give InvalidProcedureCall,
    // and non-exceptions give GeneralFailure.
    const struct {
        const char* kind;
        std::function<void()> raise;
        int number;
    } cases[] = {
        {"ours", [] { fail(53); }, 53},
        {"out of range", [] { (void)std::vector<int>().at(3); }, ErrorNumber::SubscriptOutOfRange},
        {"out of memory", [] { throw std::bad_alloc(); }, 7},
        {"standard", [] { throw std::runtime_error("broken"); }, ErrorNumber::InvalidProcedureCall},
        {"a number", [] { throw 42; }, ErrorNumber::GeneralFailure},
        {"a struct", [] { throw NotAnException{}; }, ErrorNumber::GeneralFailure},
        {"a text", [] { throw "text"; }, ErrorNumber::GeneralFailure},
    };
    std::vector<ShownMessage> shown;
    setMessageSink([&](const ShownMessage& m) { shown.push_back(m); });
    for (const auto& c : cases) {
        int ran = 0;
        eachStep({c.raise, [&] { ++ran; }});
        EXPECT_EQ(ran, 1) << c.kind;

        auto failure = untilFailure(c.raise);
        ASSERT_TRUE(failure) << c.kind;
        EXPECT_EQ(failure->Number(), c.number) << c.kind;
        EXPECT_FALSE(failure->Description().isEmpty()) << c.kind;

        // Cleared for each case, so the count covers only this trap.
        shown.clear();
        EXPECT_FALSE(trapWithMessage(nullptr, "Error", QMessageBox::Information, c.raise));
        ASSERT_EQ(shown.size(), 1u) << c.kind;
        EXPECT_EQ(shown[0].text, failure->Description()) << c.kind;
    }
    setMessageSink(nullptr);
}

TEST(FailureStyles, TrapShowsTheFailureButNeverACancel) {
    int argc = 1;
    char name[] = "t";
    char* argv[] = {name};
    // The application name is set so that the empty title given below falls back to it.
    QApplication application(argc, argv);
    application.setApplicationName("Kinetra");
    std::vector<ShownMessage> shown;
    setMessageSink([&](const ShownMessage& m) { shown.push_back(m); });

    EXPECT_TRUE(trapWithMessage(nullptr, "Error", QMessageBox::Information, [] {}));
    // CancelError makes the trap fail without showing anything.
    EXPECT_FALSE(trapWithMessage(nullptr, "Error", QMessageBox::Information,
                                 [] { fail(ErrorNumber::CancelError); }));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(trapWithMessage(nullptr, "", QMessageBox::Critical, [] { fail(62); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Kinetra");
    EXPECT_EQ(shown[0].text, "step failed");
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    setMessageSink(nullptr);
}
