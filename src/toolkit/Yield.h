#pragma once

// Handles pending events and repaints. Outside a long run it leaves the user's input
// queued: a command that yields must not have another command started under it. During
// a run (RunGuard) it hands the input out, so the run's own windows answer it and the
// guarded window drops it.
namespace rb {

void DoEvents();

}  // namespace rb
