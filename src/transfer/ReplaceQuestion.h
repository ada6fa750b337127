#pragma once

#include "FileCard.h"
#include "toolkit/Question.h"

namespace rb::transfer {

// The question for a name that is taken in the target folder: both files side by side
// (name, size, time, a small picture or the icon), "同じ内容です" when the bytes are the
// same; 上書き, スキップ, 両方残す, キャンセル (Esc), and "apply to all". Where a folder
// holds the name there is nothing to overwrite: スキップ, 両方残す, キャンセル.
Question MakeReplaceQuestion(const QString &verb, const QString &targetFolder, const FileCard &incoming,
                             const FileCard &existing, bool sameContents, bool existingIsFolder);

}  // namespace rb::transfer
