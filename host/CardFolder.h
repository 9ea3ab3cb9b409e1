// What the programs around the card folder set up before the first card write.
#pragma once

// A write that meets the process's file-size limit fails with an error, so the page shows
// FILE ERROR and the file keeps its old bytes, instead of the signal ending the program in
// the middle of an append. Called first thing by the window and by the headless driver.
void IgnoreFileSizeSignal();
