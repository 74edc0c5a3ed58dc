// SPDX-License-Identifier: MIT
// The three screens in the program's one window: each is created on its first reference
// (running its Load) and destroyed when left. Exactly one is shown between events.
#pragma once

#include <functional>

class QWidget;
class Screen;
class ScreenWindow;
class MenuScreen;
class QuestionScreen;
class ResultsScreen;

// The screen, created and loaded if it is not loaded now.
MenuScreen &menuScreen();
QuestionScreen &questionScreen();
ResultsScreen &resultsScreen();

// The screen if it is loaded, else nullptr; never creates it.
MenuScreen *LoadedMenuScreen();
QuestionScreen *LoadedQuestionScreen();
ResultsScreen *LoadedResultsScreen();

// The program's window, created (hidden) on first use.
ScreenWindow &TheWindow();
// The screen the window shows, or nullptr.
Screen *ShownScreen();
// The window while it is on the screen, else nullptr: the owner of the boxes.
QWidget *ShownWindow();

// Switches the window to `screen` (at its place) and shows the window if it is hidden.
void ShowScreen(Screen &screen);

// Takes the screen out of the window and destroys it once control returns to the event loop,
// so a handler running inside it (a clock tick) can still return through it safely. While a
// box is open the destruction waits until it closes.
void Unload(Screen &screen);

// Moves from one screen to the next: `to` takes the place of `from` (recorded in savedTop and
// savedLeft), `fill` fills it, the window shows it, and `from` is unloaded.
void HandOver(Screen &from, Screen &to, const std::function<void()> &fill = {});

// Records `from`'s place in savedTop and savedLeft, then gives it to `to`.
void TakePlace(Screen &from, Screen &to);

// Forgets every screen and the window and destroys them, loaded or waiting to be destroyed:
// now, or as soon as the last open box closes. A clean slate for the next test.
void UnloadAll();
