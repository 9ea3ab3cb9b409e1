// Every allocation through operator new in the program, counted, in each of its forms
// (array, nothrow, aligned). The counting operators are linked once into each test
// program and the benchmarks (the object library pelora_allocation_counter), so drawing
// code can be shown to allocate nothing.
#pragma once

// Allocations made so far by this program.
long AllocationCount();
