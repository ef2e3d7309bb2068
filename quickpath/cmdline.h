// TMX's command line: one option per run, checked before the program directory is looked
// for and run after the configuration section is read, on TRAILMAP's actions and screens. An
// error always ends the run with ErrorLevel 3: TMX has no menus to fall through to.
#pragma once

namespace lb::quickpath {

// True when c may begin an option: + - ? C D H P S.
bool IsQuickOptionLetter(char c);
// True for the options that work on the stored paths: D, P, S.
bool OptionUsesPathStore(char c);

// The early check: the usage for "?" and "H"; no option or an invalid one is reported and
// ends the run.
void CheckQuickOption();
// Runs the option and ends the run.
[[noreturn]] void RunQuickOption();

// The usage lines, then the end of the run as UsageShown.
[[noreturn]] void ShowQuickSyntax();
// The set-up screen without the question on the menus after a command-line error.
void EditQuickSetup();

}  // namespace lb::quickpath
