/*
 * Reads a style's button bits into its answers, and its default-button bits into one of those
 * answers.
 */
#include "suitelib/Interaction.h"

namespace suite {

std::vector<int> answersOf(int style) {
    switch (buttonsOf(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int defaultAnswer(int style) {
    const std::vector<int> answers = answersOf(style);
    // vbYesNo + vbDefaultButton2 = 260: 0x100 >> 8 gives index 1, so vbNo; index 2 on a two-button
    // set falls back to the first answer.
    const auto index = static_cast<std::size_t>(defaultButtonOf(style) >> 8);
    return index < answers.size() ? answers[index] : answers.front();
}

}  // namespace suite
