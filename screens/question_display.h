// SPDX-License-Identifier: MIT
// The routines that fill the question screen from the quiz state. Each sets every control
// it concerns, in a fixed order, whatever the screen showed before.
#pragma once

#include <QtGlobal>

// The set-up state of the course in mode. Sets no focus, so it may run before the window shows the screen.
void ResetQuestionScreen();

// The question at position, ready to be answered.
void ShowQuestion();

// Judges the answer at position and shows the verdict, the correct mark and the explanation;
// ends by processing pending window events, so a tick or click may run inside it.
void ShowAnswer();

// One item of the review list: position is the place in the list of `scope`.
void ShowReviewItem(qint16 scope);

// Shows the results of the quiz on the results screen (created, not yet shown).
void ShowResults();
