// Home screen 8: the picture or the checklist last chosen from the card, or its title.
#pragma once

void DrawInformationDisplay();
void DrawChecklistText();
