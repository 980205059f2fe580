// The two screens the menus open besides the records and slots: the scrolling credits and the
// level-code entry.
#pragma once

// Scrolls data/credit_<Lang>.txt over the menu scene until a key or a click.
void creditsScreen();
// Lets the player type a five-letter level code; the level index found (LangLevel left on the
// set that holds it), or -1 (the previous set restored) when none holds it or Escape was pressed.
int codeEntryScreen();
// The code entry's typing rules: `unicode` 'a'..'z' or 'A'..'Z' stores the capital in `cell`,
// which then advances unless it is the last. true when the letter was taken.
bool typeCodeLetter(char code[5], int& cell, int unicode);
