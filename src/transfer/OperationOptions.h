#pragma once

namespace rb::transfer {

// How an operation behaves, beside what it is asked to do: the standard commands and
// quick mode's pass are two sets of these over one engine.
struct OperationOptions {
  // A copy or move onto a name that is taken.
  enum class Clash {
    Ask,      // the replace question (上書き, スキップ, 両方残す, キャンセル); a copy onto
              // itself gets a copy's name, a move onto itself is left and told
    Replace,  // replaced without a question; what cannot be replaced (a folder, the
              // source itself) is refused before any file is touched
    Refuse,   // the file fails as under Errors
  };
  // A file that cannot be done.
  enum class Errors {
    Ask,   // スキップ or キャンセル, with "apply to all"; what was skipped untold is told at the end
    Stop,  // the run stops there; the result's stop says which file, why and how many were done
  };
  // Where a delete puts the files, each way after its question.
  enum class Removal { Trash, ForGood };
  // How the run shows itself.
  enum class Progress {
    Window,  // the progress window after half a second; its キャンセル, Esc and close box stop
    Bar,     // the caller's bar counts the files (and within a large one, its bytes); Esc stops
  };

  Clash clash = Clash::Ask;
  Errors errors = Errors::Ask;
  Removal removal = Removal::Trash;
  Progress progress = Progress::Window;

  // The standard commands, the drops of other programs' files and view mode's delete.
  static OperationOptions Standard() { return {}; }
  // Quick mode's pass: no questions, the first failure stops it, the bar.
  static OperationOptions Quick() { return {Clash::Replace, Errors::Stop, Removal::Trash, Progress::Bar}; }
};

}  // namespace rb::transfer
