#pragma once

// Handles pending events and repaints, without taking the user's input: a command
// that yields mid-run must not have another command started under it.
namespace rb {

void DoEvents();

}  // namespace rb
