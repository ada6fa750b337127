// The parts of the folder handle that every platform layer shares.
#include "FolderHandle.h"

namespace rb::platform {

bool FolderHandle::isOpen() const { return d != nullptr; }

const QString &FolderHandle::path() const { return m_path; }

NameRules fatFamilyRules(VolumeKind kind) {
  NameRules rules;
  rules.kind = kind;
  rules.maxLength = 255;
  rules.lengthInUtf16 = true;
  rules.caseInsensitive = true;
  rules.refusedCharacters = QStringLiteral("\"*:<>?\\|");
  // Adds the control characters 1 to 31; NUL and "/" are left out, as NameRules leaves them to be
  // understood.
  for (char16_t c = 1; c < 0x20; ++c) rules.refusedCharacters += QChar(c);
  return rules;
}

// FAT32 keeps its type text further on, at 82 instead of 54. A sector cut short yields shorter
// pieces that match nothing, hence Other.
VolumeKind volumeKindOfBootSector(const QByteArray &sector) {
  if (sector.mid(3, 8) == "EXFAT   ") return VolumeKind::ExFat;
  if (sector.mid(54, 5) == "FAT12" || sector.mid(54, 5) == "FAT16" || sector.mid(82, 5) == "FAT32")
    return VolumeKind::Fat;
  return VolumeKind::Other;
}

}  // namespace rb::platform
