// Every allocation through operator new in the program, counted. The counting operator
// new is linked once into each test program and the benchmarks (the object library
// pelora_allocation_counter), so drawing code can be shown to allocate nothing.
#pragma once

// Allocations made so far by this program.
long AllocationCount();
