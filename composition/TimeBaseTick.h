// The 100 ms tick of the time base, the firmware's only timer: it runs from window creation
// on, whether the instrument is powered or not.
#pragma once

// One tick: the tick counters, and on every tenth tick the one-second step (pop-up
// countdowns, the engine scan of the screen shown, the slow blink, the altitude sentence,
// the user timer, the compass timeout, the hour meters). `serialLine` takes the altitude
// encoder's sentence of each step while SERIAL OUTPUT is on (the host's communications
// window stands for that line).
void TickTimeBase(void (*serialLine)(const char* sentence));
