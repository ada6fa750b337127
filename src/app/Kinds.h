#pragma once

#include <QString>

#include <vector>

namespace rb {

// The kinds of files the 拡張子設定 menu offers, one row each in the menu's order: its item
// (a separator before it where it starts a group), the name the settings store keeps for
// it, the pattern of all three file lists, and the extension renamed files get (empty:
// each keeps its own as written). A new kind is a row here.
struct Kind {
  QString caption;
  QString stored;
  QString pattern;
  QString extension;
  bool startsGroup = false;
};

const std::vector<Kind> &Kinds();

}  // namespace rb
