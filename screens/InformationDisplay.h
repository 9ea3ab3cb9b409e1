// Home screen 8: the picture or the checklist last chosen from the card, or its title.
// The document browser (navigation/Documents) fills what it shows.
#pragma once

#include <cstdint>

constexpr int ChecklistMaxLines = 30;
constexpr int ChecklistLineLength = 60;

// A line shorter than 60 characters ends with a NUL; a full line has none.
extern char ChecklistLines[ChecklistMaxLines][ChecklistLineLength];
extern uint8_t ChecklistLineCount; // complete lines read, 0..30
extern uint8_t ChecklistCursor;    // selected line, moved by the home page's rotary keys
extern uint8_t InfoDisplayContent; // 0 the title, 1 the picture, 2 the checklist
// Program start: the title, no checklist read.
void ResetInformationDisplay();

void DrawInformationDisplay();
// The screen's own keys on the home page: "+" and "-" move the checklist cursor, within
// the lines read.
void InformationScreenKeys(uint8_t key);
void DrawChecklistText();
