/*
 * Turns the text of a mount table into entries. Each line is split at its spaces first and the
 * escapes are undone field by field afterwards, so a space inside a mount point cannot shift the
 * fields behind it.
 */
#include "MountInfo.h"

namespace rb::platform {

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

QByteArray unescapedMountField(const QByteArray &field) {
  if (!field.contains('\\')) return field;
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
        isOctal(field[i + 3])) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. "\777" gives 511, which is no byte, so its
      // backslash is kept and the digits follow as plain text.
      const int code = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      if (code < 256) {
        out += char(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

QList<MountEntry> parseMountTable(const QByteArray &table) {
  QList<MountEntry> mounts;
  for (const QByteArray &line : table.split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    // The optional fields end at the first "-" after the six fixed ones.
    qsizetype dash = -1;
    for (qsizetype i = 6; i < f.size() && dash < 0; ++i)
      if (f[i] == "-") dash = i;
    // The type and the source must follow the dash: with the dash at index 7, a line needs at
    // least ten fields.
    if (dash < 0 || dash + 2 >= f.size()) continue;
    const QList<QByteArray> device = f[2].split(':');
    bool majorOk = false, minorOk = false;
    MountEntry e;
    if (device.size() == 2) {
      e.major = device[0].toUInt(&majorOk);
      e.minor = device[1].toUInt(&minorOk);
    }
    if (!majorOk || !minorOk) continue;
    e.mountPoint = unescapedMountField(f[4]);
    e.fsType = unescapedMountField(f[dash + 1]);
    e.source = unescapedMountField(f[dash + 2]);
    if (dash + 3 < f.size()) e.superOptions = unescapedMountField(f[dash + 3]);
    mounts.push_back(std::move(e));
  }
  return mounts;
}

}  // namespace rb::platform
