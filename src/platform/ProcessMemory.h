#pragma once

// How the program's own memory is kept. Planning a run of 30,000 files builds some tens of
// megabytes of names and tables, frees them, and builds them again at the next preview or
// run; handed back to the system at each free, every page of them is faulted in and
// cleared again the next time, which costs as much as forming the names themselves.
namespace rb::platform {

// Asks the allocator to keep what it frees, up to a bound, for the program's next long
// plan instead of handing it back at once. Called first thing at start, before any thread.
void KeepFreedMemory();

}  // namespace rb::platform
