// The attitude indicator: sky and ground split by the horizon, the pitch ladder, the bank
// scale with its pointer, the aircraft reference symbol, the slip ball and the turn-rate
// bar. The attitude centre is (cx, 136); the window is x 0..ClipRight - 1, y 0..271.
#pragma once

#include <cstdint>

// The attitude inputs: written by the firmware loop (the simulated attitude) or the GPS
// flight path, read here.
extern int16_t Pitch;    // degrees; positive moves the horizon down
extern int16_t Bank;     // degrees; positive turns the picture clockwise
extern int16_t Slip;     // slip/skid reading
extern int16_t TurnRate; // turn-rate reading

constexpr int RasterPointCapacity = 1000;
// The point lists of RasteriseLineToPoints, allocated once (AllocateRasterPoints).
extern uint16_t* RasterX;
extern uint16_t* RasterY;
extern uint16_t RasterPointCount;

// Allocates the point lists when they are not allocated yet (power-on calls it; the
// horizon calls it too, so it also works before the first power-on).
void AllocateRasterPoints();

void RotatePoint(int16_t x, int16_t y, float cos, float sin, uint16_t* outX, uint16_t* outY);
void RasteriseLineToPoints(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

void DrawHorizon(uint16_t cx, uint16_t xMax);
void DrawPitchLadder(uint16_t cx);
void DrawBankScaleFixed(uint16_t cx);
void DrawBankScaleMoving(uint16_t cx);
void DrawAircraftReference(uint16_t cx);
void DrawSlipBall(uint16_t cx);
void DrawTurnRateBar(uint16_t cx, uint16_t y);

// Power-on: level attitude, and the point lists allocated (once; later power-ons reuse
// them).
void PowerOnAttitudeIndicator();
// Program start: level, no slip or turn, no points. Allocated point lists stay allocated,
// emptied.
void ResetAttitudeIndicator();
