// The value boxes and information panels of the VFR screens: volts and CO values with
// their highlights, the heading box, the labelled TAS, GS and density-altitude values,
// the time panel and the OAT/volts panel of the lower left. Each takes its place from the
// layout that draws it (the panels their fixed rows 165..270 at x 0 and 115).
#pragma once

#include <cstdint>

void DrawVoltsValue(uint16_t x, uint16_t y);
void DrawCoValue(uint16_t x, uint16_t y);
void DrawHeadingBox(uint16_t x, uint16_t y);
void DrawTasBox(uint16_t x, uint16_t y);
void DrawGsBox(uint16_t x, uint16_t y);
void DrawDensityAltBox(uint16_t x, uint16_t y);
void DrawTimePanel();
void DrawOatVoltsPanel();

// Panel rows: labels light grey at x 0, values white at x 115, both size 8.
constexpr uint16_t PanelValueX = 115;
void DrawPanelLabel(uint16_t y, const char* text);
void DrawPanelValue(uint16_t y, const char* text);
